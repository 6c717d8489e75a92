/*
 * Two dialogs, each a grid over a recordset whose current row serves as the selection. The chooser
 * returns the number of the current operator; the account dialog lists the operators of one
 * account and calls the chooser to find whom to add. Its changes go to the database as soon as a
 * button is pressed, after which the list is queried again and placed near the operator concerned.
 */
#include "authorization/formy/frmWybierzOperatora.h"

#include "authorization/formy/FormyAutoryzacji.h"
#include "authorization/OperatorzyRachunku.h"
#include "common/base/ObslugaBledu.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/Modalne.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmWybierzOperatora::frmWybierzOperatora(db::Polaczenie& p, QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmWybierzOperatora"));
    setWindowTitle(QStringLiteral("Wybierz operatora"));
    rs_ = std::make_unique<db::Recordset>(QStringLiteral("datOperatorzy"));
    rs_->Open(p, QStringLiteral("SELECT Numer, Operator, Opis FROM Hasla ORDER BY Numer"), {}, true);
    // The model works on *rs_, so the recordset has to outlive it. The header declares rs_ before
    // model_, and members are destroyed in reverse order, which gives just that; keep the order.
    model_ = std::make_unique<db::RecordsetModel>(*rs_, this);
    model_->ustawKolumny({{QStringLiteral("Numer"), QStringLiteral("Nr")}, {QStringLiteral("Operator"), QStringLiteral("Operator")},
                          {QStringLiteral("Opis"), QStringLiteral("Opis")}});
    auto* siatka = formy::UtworzSiatke(this, *model_);
    auto* ok = przycisk(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "CancelButton", QStringLiteral("Anuluj"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(siatka, 1);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmWybierzOperatora::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    siatka->setFocus();
}

// Defined here and not in the header, where Recordset and RecordsetModel are only declared:
// unique_ptr needs the complete types to delete them.
frmWybierzOperatora::~frmWybierzOperatora() = default;

void frmWybierzOperatora::accept() {
    // With no current row wybrany_ stays empty although the dialog closes as accepted, so
    // WybierzOperatora returns nullopt then as well as after a cancel.
    if (rs_->RecordCount() > 0 && !rs_->Bof() && !rs_->Eof()) wybrany_ = static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
    QDialog::accept();
}

std::optional<int> WybierzOperatora(QWidget* rodzic, db::Polaczenie& p) {
    frmWybierzOperatora okno(p, rodzic);
    if (formy::PokazModalnie(okno) != QDialog::Accepted) return std::nullopt;
    return okno.wybrany();
}

frmOperatorzyRachunku::frmOperatorzyRachunku(db::Polaczenie& p, qint64 nrRach, const QString& rachunek, QWidget* rodzic)
    : QDialog(rodzic), p_(p), nrRach_(nrRach), rachunek_(rachunek) {
    setObjectName(QStringLiteral("frmOperatorzyRachunku"));
    setWindowTitle(QStringLiteral("Rachunek dostępny dla operatorów"));
    rs_ = std::make_unique<db::Recordset>(QStringLiteral("datOperatorzyRachunku"));
    // The subquery gives a row of Hasla once even if RachunkiDostepne repeats the operator for
    // this account; a plain join would repeat it.
    rs_->Open(p_, QStringLiteral("SELECT h.Numer AS Numer, h.Operator AS Operator, h.Prawo1 AS Prawo1 FROM Hasla h "
                                 "WHERE h.Numer IN (SELECT Numer FROM RachunkiDostepne WHERE NrRach = ?) ORDER BY h.Numer"),
              {nrRach_}, true);
    model_ = std::make_unique<db::RecordsetModel>(*rs_, this);
    model_->ustawKolumny({{QStringLiteral("Numer"), QStringLiteral("Lp.")}, {QStringLiteral("Operator"), QStringLiteral("Operator")},
                          {QStringLiteral("Prawo1"), QStringLiteral("Admin")}});
    siatka_ = formy::UtworzSiatke(this, *model_);
    auto* ok = przycisk(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* dodaj = przycisk(this, "cmdDodaj", QStringLiteral("Dodaj"));
    auto* usun = przycisk(this, "cmdUsuń", QStringLiteral("&Usuń"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(siatka_, 1);
    uklad->addLayout(wierszPrzyciskow({ok, dodaj, usun}));
    // OK merely closes the window. Additions and removals are already done by then, so there is no
    // button to take them back.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(dodaj, &QPushButton::clicked, this, &frmOperatorzyRachunku::cmdDodaj_Click);
    connect(usun, &QPushButton::clicked, this, &frmOperatorzyRachunku::cmdUsun_Click);
}

frmOperatorzyRachunku::~frmOperatorzyRachunku() = default;

// Rereads the list and makes operator `numer` current. After a removal that row is gone and the
// last one is taken: with 2, 5 and 9 listed, removing 5 ends on 9. An empty list has no row to
// move to.
void frmOperatorzyRachunku::OdswiezOperatorow(int numer) {
    rs_->Requery();
    if (!rs_->Find(QStringLiteral("Numer = ?"), {numer}) && rs_->RecordCount() > 0) rs_->MoveLast();
    formy::PokazBiezacyWiersz(*siatka_, *model_);
}

void frmOperatorzyRachunku::cmdDodaj_Click() {
    const std::optional<int> numer = WybierzOperatora(this, p_);
    if (!numer) return;
    // The refresh is in the same block as the addition, so an exception from the addition skips it
    // and the list keeps its rows and position.
    zObsluga(windowTitle(), [&] {
        DodajOperatoraRachunku(p_, *numer, nrRach_, rachunek_);
        OdswiezOperatorow(*numer);
    });
}

void frmOperatorzyRachunku::cmdUsun_Click() {
    // Without a current row there is no number to read, so the click does nothing.
    if (rs_->RecordCount() == 0 || rs_->Bof() || rs_->Eof()) return;
    const int numer = static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
    zObsluga(windowTitle() + QStringLiteral(" cmdUsuń_Click"), [&] {
        // The number was copied out before this call because the refresh rereads the recordset.
        // When the removal returns false, the list is left alone.
        if (UsunOperatoraRachunku(p_, numer, nrRach_, rachunek_)) OdswiezOperatorow(numer);
    });
}

} // namespace klient::autoryzacja
