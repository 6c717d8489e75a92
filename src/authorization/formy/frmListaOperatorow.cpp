/*
 * Shows the operators in a grid and opens the editor or deletes for the row the user stands on.
 * The result set rs_ is the shared state: the model and grid display it, and the handlers read the
 * operator's number from its current row. After an editor closes or a row is deleted, odswiez()
 * queries again and finds a row by number, because the old position means nothing in the new
 * result. The work of each button runs inside zObsluga.
 */
#include "authorization/formy/frmListaOperatorow.h"

#include "authorization/Operatorzy.h"
#include "authorization/formy/frmDaneOperatora.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/Modalne.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmListaOperatorow::frmListaOperatorow(db::Polaczenie& p, QWidget* rodzic) : QDialog(rodzic), p_(p) {
    setObjectName(QStringLiteral("frmListaOperatorow"));
    setWindowTitle(QStringLiteral("Lista użytkowników programu"));
    rs_ = std::make_unique<db::Recordset>(QStringLiteral("datOperatorzy"));
    rs_->Open(p_, QStringLiteral("SELECT Numer, Operator, Opis FROM Hasla ORDER BY Numer"), {}, true);
    model_ = std::make_unique<db::RecordsetModel>(*rs_, this);
    model_->ustawKolumny({{QStringLiteral("Numer"), QStringLiteral("Numer")},
                          {QStringLiteral("Operator"), QStringLiteral("Operator")},
                          {QStringLiteral("Opis"), QStringLiteral("Opis")}});
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    // A button without a handler (f null) closes the dialog with accept().
    struct P { const char* nazwa; const char* tekst; void (frmListaOperatorow::*f)(); };
    for (const P& b : {P{"cmdAdd", "&Dodaj", &frmListaOperatorow::cmdAdd_Click}, P{"cmdEdit", "&Edycja", &frmListaOperatorow::cmdEdit_Click},
                       P{"cmdDelete", "&Usuń", &frmListaOperatorow::cmdDelete_Click}, P{"cmdClose", "&OK", nullptr}}) {
        auto* k = new QPushButton(QString::fromUtf8(b.tekst), this);
        k->setObjectName(QLatin1String(b.nazwa));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in
        // the grid could then click one of them.
        k->setAutoDefault(false);
        przyciski->addWidget(k);
        if (b.f) connect(k, &QPushButton::clicked, this, b.f);
        else connect(k, &QPushButton::clicked, this, &QDialog::accept);
    }
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grdDataGrid_, 1);
    uklad->addLayout(przyciski);
    // The grid's own action does the same as the Edycja button.
    formy::DzialanieSiatki(*grdDataGrid_, [this] { cmdEdit_Click(); });
    KursorNormalny();
    grdDataGrid_->setFocus();
}

// Defined here, where Recordset and RecordsetModel are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
frmListaOperatorow::~frmListaOperatorow() = default;

// Reads the list again and stands on the operator `numer`. If that number is gone the last row is
// taken, and an empty list is left without a move.
void frmListaOperatorow::odswiez(int numer) {
    rs_->Requery();
    if (!rs_->Find(QStringLiteral("Numer = ?"), {numer}) && rs_->RecordCount() > 0) rs_->MoveLast();
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
}

void frmListaOperatorow::cmdAdd_Click() {
    zObsluga(windowTitle(), [&] {
        // The editor sets this back to 0 once the new operator is stored.
        G().TrybOkna = 1;
        frmDaneOperatora edytor(p_, std::nullopt, this);
        formy::PokazModalnie(edytor);
        // A saved operator becomes the current row; after a cancelled one the list goes to its
        // first row. MoveFirst comes after odswiez() has shown its row, so the grid must be told
        // of the position once more.
        odswiez(edytor.zapisano() ? edytor.numer() : 1);
        if (!edytor.zapisano()) rs_->MoveFirst();
        formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    });
    grdDataGrid_->setFocus();
}

void frmListaOperatorow::cmdEdit_Click() {
    // Reading the number needs a current row, so an empty list or a position before the first or
    // past the last row does nothing.
    if (rs_->RecordCount() == 0 || rs_->Bof() || rs_->Eof()) return;
    zObsluga(windowTitle(), [&] {
        G().TrybOkna = 0;
        const int numer = static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
        frmDaneOperatora edytor(p_, numer, this);
        formy::PokazModalnie(edytor);
        // Done whether or not the editor saved. The number cannot be changed in the editor, so it
        // finds the same operator again.
        odswiez(numer);
    });
}

void frmListaOperatorow::cmdDelete_Click() {
    if (rs_->RecordCount() == 0 || rs_->Bof() || rs_->Eof()) return;
    zObsluga(windowTitle(), [&] {
        const int numer = static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
        // Operator 1 is never deleted; the request ends without a message.
        if (numer == 1) return;
        if (MsgBox(QStringLiteral("Usunąć operatora \r") + rs_->tekst(QStringLiteral("Operator")).trimmed() + QLatin1Char('\r') +
                       rs_->tekst(QStringLiteral("Opis")).trimmed(),
                   Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
            return;
        // The neighbour's number is read before the deletion, while the row still has one. With
        // operators 1, 4 and 7, deleting 4 moves to 7; deleting 7 runs past the end, so -1 is
        // passed, is not found, and odswiez() falls back to the last row, 4.
        rs_->MoveNext();
        const int nastepny = rs_->Eof() ? -1 : static_cast<int>(rs_->liczba(QStringLiteral("Numer")));
        UsunOperatora(p_, numer);
        odswiez(nastepny);
    });
}

void frmListaOperatorow::keyPressEvent(QKeyEvent* e) {
    // Home and End move the result set itself and then bring the grid to its current row; an empty
    // list is left alone.
    auto idz = [&](bool doPoczatku) {
        if (rs_->RecordCount() == 0) return;
        doPoczatku ? rs_->MoveFirst() : rs_->MoveLast();
        formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    };
    switch (e->key()) {
    // Closes with the same result as OK, where QDialog would reject.
    case Qt::Key_Escape: accept(); return;
    case Qt::Key_Home: idz(true); return;
    case Qt::Key_End: idz(false); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klient::autoryzacja
