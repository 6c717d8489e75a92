/*
 * Lets the operator pick the person who will sign the mail. The constructor opens a recordset,
 * puts it under a grid through a model and ties OK to a check of the recordset's current row.
 * WybierzOsobePoczty runs the dialog modally and returns the number, which stays 0 unless that
 * check passed.
 */
#include "mail/formy/frmAutoryzujPoczte.h"

#include "common/base/Dialogs.h"
#include "common/base/Kursor.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "common/formy/Uklad.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::poczta {

frmAutoryzujPoczte::frmAutoryzujPoczte(db::Polaczenie& p, QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmAutoryzujPoczte"));
    setWindowTitle(QStringLiteral("Autoryzuj pocztę"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    rs_ = std::make_unique<db::Recordset>(QStringLiteral("datAutoryzacje"));
    // Typx has no column in the grid; it is fetched because OK refuses a person whose Typx is
    // empty.
    rs_->Open(p, QStringLiteral("SELECT Numer, Nazwa, Typx FROM Autoryzacje WHERE NrRach = 0 ORDER BY Numer"), {}, true);
    model_ = std::make_unique<db::RecordsetModel>(*rs_, this);
    model_->ustawKolumny({{QStringLiteral("Numer"), QStringLiteral("Nr.")}, {QStringLiteral("Nazwa"), QStringLiteral("Osoba")}});
    auto* siatka = formy::UtworzSiatke(this, *model_);
    siatka->setObjectName(QStringLiteral("DataGrid1"));
    const formy::OkAnuluj przyciski = formy::wierszOkAnuluj(this);
    // Links from OK to this dialog are dropped first, so that cmdOK_Click alone decides whether
    // the click closes it.
    disconnect(przyciski.ok, nullptr, this, nullptr);
    connect(przyciski.ok, &QPushButton::clicked, this, &frmAutoryzujPoczte::cmdOK_Click);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(siatka, 1);
    uklad->addLayout(przyciski.wiersz);
    formy::PokazBiezacyWiersz(*siatka, *model_);
    siatka->setFocus();
    KursorNormalny();
}

frmAutoryzujPoczte::~frmAutoryzujPoczte() = default;

void frmAutoryzujPoczte::cmdOK_Click() {
    // The row tests come first: the field reads after them need a current row, and || stops before
    // them on an empty list. A name of spaces only counts as missing.
    if (rs_->RecordCount() == 0 || rs_->Bof() || rs_->Eof() || rs_->tekst(QStringLiteral("Nazwa")).trimmed().isEmpty() ||
        rs_->tekst(QStringLiteral("Typx")).isEmpty()) {
        MsgBox(QStringLiteral("Zły numer osoby autoryzującej"), Przyciski::OK, Ikona::Stop);
        return;
    }
    wybrany_ = static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
    accept();
}

int WybierzOsobePoczty(QWidget* rodzic, db::Polaczenie& p) {
    frmAutoryzujPoczte okno(p, rodzic);
    formy::PokazModalnie(okno);
    return okno.wybrany();
}

} // namespace klient::poczta
