/*
 * Drives a list window over a result set that it refers to but does not own. Moves, searches and
 * edits change the set's current row, then pokazBiezacy brings the grid into line and calls the
 * derived window's poZmianieWiersza. While no edit runs, key presses pass through the event filter
 * to klawisz before the focused control gets them. A derived constructor has to create siatka_ and
 * its controls before it calls podgladKlawiszy.
 */
#include "counterparties/formy/ListaOkno.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "counterparties/EdycjaKontrahenta.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/Szukanie.h"
#include "common/formy/Siatka.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "transfers/formy/frmDomyslnyTytulPrzelewu.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace klient::kontrahenci {

ListaOkno::ListaOkno(db::Recordset& rs, QWidget* rodzic) : QDialog(rodzic), rs_(rs) {
    // Read once here, so the caller must set the global flag before it builds the window; a later
    // change has no effect on this one.
    trybWyboru_ = G().TrybWyboru;
    model_ = new db::RecordsetModel(rs_, this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

ListaOkno::~ListaOkno() = default;

bool ListaOkno::pusta() const { return !rs_.otwarty() || rs_.RecordCount() == 0; }

void ListaOkno::cmdAnulujWybierz_Click() {
    G().WybranoKontrahenta = false;
    // The base method is called by name: in a chooser the override would come straight back here
    // and recurse.
    QDialog::reject();
}

void ListaOkno::reject() {
    if (edycja()) anulujEdycje();
    else if (trybWyboru_) cmdAnulujWybierz_Click();
    else QDialog::reject();
}

void ListaOkno::wybierz(bool przecinki, bool zPustej) {
    if (!naWierszu() && !zPustej) return;
    // If cleaning the row fails, the window stays open and the choice flag is not set.
    if (trybWyboru_ && naWierszu()
        && !zObsluga(windowTitle() + QStringLiteral(" cmdWybierz_Click"), [&] { OczyscWybrany(rs_, przecinki); }))
        return;
    G().WybranoKontrahenta = true;
    QDialog::accept();
}

bool ListaOkno::naWierszu() const { return !pusta() && !rs_.Bof() && !rs_.Eof(); }

void ListaOkno::domyslnyTytul() {
    if (!naWierszu()) return;
    Globalne& g = G();
    // The four global title lines carry the text both ways: filled from Tytul_1 to Tytul_4 before
    // the dialog, read back after it.
    QString* linie[4] = {&g.TytulPrzelewu1, &g.TytulPrzelewu2, &g.TytulPrzelewu3, &g.TytulPrzelewu4};
    for (int i = 0; i < 4; ++i) *linie[i] = rs_.tekst(QStringLiteral("Tytul_%1").arg(i + 1));
    przelewy::frmDomyslnyTytulPrzelewu okno(this);
    formy::PokazModalnie(okno);
    if (g.TytulPrzelewu1.isEmpty()) return;
    const QString t[4] = {g.TytulPrzelewu1, g.TytulPrzelewu2, g.TytulPrzelewu3, g.TytulPrzelewu4};
    ZapiszTytul(rs_, t);
    pokazBiezacy();
}

void ListaOkno::szukajPytaniem(const QString& pytanie, bool czysc, const QString& brak,
                               const std::function<bool(const db::Recordset&, const QString&)>& test) {
    if (!naWierszu()) return;
    Globalne& g = G();
    g.TytulDialogu = pytanie;
    if (czysc) g.TekstDialogu.clear();
    // Taken before the search, because a search without a match leaves the set past its end.
    const db::Zakladka byla = rs_.Bookmark();
    formy::frmPytanie okno(this);
    formy::PokazModalnie(okno);
    const QString odp = g.TekstDialogu;
    // An empty answer skips the search, so the row stays where it was and no message appears.
    if (!odp.isEmpty() && !ZnajdzOdPoczatku(rs_, [&](const db::Recordset& r) { return test(r, odp); })) {
        Beep();
        MsgBox(brak + QLatin1Char('\n') + odp, Przyciski::OK, Ikona::Informacja);
        rs_.setBookmark(byla);
    }
    pokazBiezacy();
    if (siatka_) siatka_->setFocus();
}

void ListaOkno::pokazBiezacy() {
    if (siatka_) formy::PokazBiezacyWiersz(*siatka_, *model_);
    poZmianieWiersza();
}

void ListaOkno::odswiezListe() {
    if (rs_.otwarty()) rs_.Requery();
    pokazBiezacy();
    if (siatka_) siatka_->setFocus();
}

void ListaOkno::cmdFirst_Click() {
    zObsluga(windowTitle(), [&] {
        if (!pusta()) rs_.MoveFirst();
        pokazBiezacy();
    });
}

void ListaOkno::cmdLast_Click() {
    zObsluga(windowTitle(), [&] {
        if (!pusta()) rs_.MoveLast();
        pokazBiezacy();
    });
}

void ListaOkno::cmdNext_Click() {
    zObsluga(windowTitle(), [&] {
        if (pusta() || rs_.Eof()) return;
        rs_.MoveNext();
        // Stepping past the last row is taken back at once, so the window keeps a current row to
        // show.
        if (rs_.Eof()) {
            Beep();
            rs_.MoveLast();
        }
        pokazBiezacy();
    });
}

void ListaOkno::cmdPrevious_Click() {
    zObsluga(windowTitle(), [&] {
        if (pusta() || rs_.Bof()) return;
        rs_.MovePrevious();
        if (rs_.Bof()) {
            Beep();
            rs_.MoveFirst();
        }
        pokazBiezacy();
    });
}

bool ListaOkno::klawisz(QKeyEvent* e) {
    // Equality, not a bit test: Ctrl+Shift+Down counts as a plain Down and moves one row.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Home: cmdFirst_Click(); return true;
    case Qt::Key_End: cmdLast_Click(); return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp: ctrl ? cmdFirst_Click() : cmdPrevious_Click(); return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown: ctrl ? cmdLast_Click() : cmdNext_Click(); return true;
    default: return false;
    }
}

void ListaOkno::wlaczSiatke(bool przegladanie) {
    siatka_->setEnabled(przegladanie);
    if (przegladanie && isVisible()) siatka_->setFocus();
}

void ListaOkno::podgladKlawiszy() {
    // Reaches the controls that exist now; one created later would keep its keys from klawisz.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    if (siatka_) {
        connect(siatka_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { poZmianieWiersza(); });
        pokazBiezacy();
        siatka_->setFocus();
    }
}

void ListaOkno::ustawDomyslny(bool przegladanie, const char* zapisz) {
    auto* wybor = findChild<QPushButton*>(QStringLiteral("cmdWybierz"));
    auto* zapis = findChild<QPushButton*>(QLatin1String(zapisz));
    // Browsing a chooser makes cmdWybierz the default and editing makes the save button the
    // default; browsing in plain mode leaves neither. The button losing the role is cleared before
    // the other one gets it.
    const bool w = przegladanie && trybWyboru();
    wybor->setAutoDefault(trybWyboru());
    (w ? zapis : wybor)->setDefault(false);
    wybor->setDefault(w);
    zapis->setDefault(!przegladanie);
}

bool ListaOkno::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && !edycja()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Esc is passed on to the dialog, so that reject decides what it ends.
        if (k->key() != Qt::Key_Escape && klawisz(k)) return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace klient::kontrahenci
