/*
 * Shows the orders of one query in a grid and runs commands on the row that the shared result set
 * rs_ stands on. Grid, detail boxes and printouts work from that same set, so a command that moves
 * rs_ has to bring the grid and the boxes after it. Menu items, toolbar buttons and keys end in
 * the same handlers, and adding, editing, deleting and signing finish with mnuRefresh_Click, which
 * reruns the query. The query has to be run before the window is built; closing the window closes
 * the result sets.
 */
#include "orders/formy/frmListaZlecen.h"

#include "authorization/formy/frmAutoryzujPrzelewy.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/PodgladKlawiszy.h"
#include "common/formy/Siatka.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "orders/ZlecenieDewizowePodpis.h"
#include "orders/ZlecenieDewizoweWydruk.h"
#include "orders/ZlecenieDewizoweZapis.h"
#include "orders/formy/frmZlecenieDewizowe.h"
#include "transfers/Blokada.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {

const QString Polecenie = QStringLiteral("datZlecenia");

// This table, PorzadekKolumn and NaglowkiSortu run in step: index 4 gives Kwota, "ORDER BY kwota "
// and the caption "Kwota". Moving a column means moving it in each of them, in the constructor's
// captions and in the masks of kolumnySiatki.
const char* const KolumnySiatki[6] = {"Wyslij", "Data_wyslania", "Autoryzacje", "Nazwa_odbiorcy_1", "Kwota", "Waluta"};
const char* const PorzadekKolumn[6] = {"ORDER BY wyslij ",           "ORDER BY data_wyslania ", "ORDER BY autoryzacje ",
                                       "ORDER BY nazwa_odbiorcy_1 ", "ORDER BY kwota ",         "ORDER BY waluta "};
const char* const NaglowkiSortu[6] = {"Wyslij", "Data", "Auto", "Odbiorca", "Kwota", "Wal"};

// The grid's columns under the captions: the mark as "Tak" or blanks, the amount in groups.
std::vector<db::RecordsetModel::Kolumna> kolumnySiatki(const std::array<QString, 6>& naglowki) {
    std::vector<db::RecordsetModel::Kolumna> kolumny;
    for (int i = 0; i < 6; ++i) kolumny.push_back({QLatin1String(KolumnySiatki[i]), naglowki[i]});
    kolumny[0].maska = [](const QString& t) { return t == QLatin1String("Tak") ? t : QStringLiteral("   "); };
    kolumny[4].maska = [](const QString& t) {
        const std::optional<Kwota> k = Kwota::zTekstu(t);
        return k ? FormatujWzorcem(*k, QStringLiteral("### ### ### ##0.00 ")) : t;
    };
    kolumny[4].wzor = QStringLiteral("999 999 999 999.99 ");
    kolumny[3].ustepuje = true;   // the recipient's name gives way to the amount and its currency
    return kolumny;
}

} // namespace

// Wires the list to the program's real windows and printouts. An empty function in OknaListyZlecen
// is allowed: the handlers test each one before calling it and then skip just that step.
OknaListyZlecen OknaListyZlecenProgramu() {
    OknaListyZlecen o;
    o.edytor = [](QWidget* lista, db::Recordset& rs) { PokazZlecenie(lista, db::Env().dbBaza(), rs); };
    o.podpis = [](QWidget* lista, db::Recordset& rs, int slot) {
        db::Polaczenie& p = db::Env().dbBaza();
        autoryzacja::PodpiszListe(lista, p, rs, slot, false,
                                  [&p](db::Recordset& r, int osoba) { return DajAutoryzacjeZlecenia(p, r, osoba); },
                                  KolumnyKoduZlecenia);
    };
    o.drukujZlecenie = [](const db::Recordset& rs) { DrukujZlecenieZagraniczne(rs); };
    o.drukujListe = [](db::Recordset& rs, const QString& tytul) { DrukujListeZlecen(rs, tytul); };
    return o;
}

// Builds the model on rsdatZlecenia as it finds it and runs no order query itself. p_ and rs_ are
// references into db::Env(), so the window owns neither, though Form_Unload closes the result set.
frmListaZlecen::frmListaZlecen(QWidget* rodzic, OknaListyZlecen okna)
    : QDialog(rodzic), p_(db::Env().dbBaza()), rs_(db::Env().rsdatZlecenia()), okna_(std::move(okna)) {
    Globalne& g = G();
    setObjectName(QStringLiteral("frmListaZlecen"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    g.TrybPrzelewow = false;
    KursorNormalny();
    setWindowTitle(g.TytulDialogu);

    model_ = std::make_unique<db::RecordsetModel>(rs_);
    const char* const etykiety[6] = {"Wyslij", "Data", "Auto.", "Odbiorca", "Kwota", "Wal."};
    for (int i = 0; i < 6; ++i) naglowki_[i] = QString::fromUtf8(etykiety[i]);
    model_->ustawKolumny(kolumnySiatki(naglowki_));

    auto* uklad = new QVBoxLayout(this);
    // The three build steps append to one vertical layout, so their order is the order on screen:
    // toolbar, grid, details. The layout has to exist before budujMenu, which reaches it through
    // layout().
    budujMenu();
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);
    uklad->addWidget(grdDataGrid_);
    connect(grdDataGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmListaZlecen::grdDataGrid_HeadClick);
    formy::DzialanieSiatki(*grdDataGrid_, [this] { mnuEdit_Click(); });
    // The connection belongs to the grid's present selection model. QTableView makes a new one
    // when it is given another model, and the boxes would then stop following the row.
    connect(grdDataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { pokazBiezace(); });
    budujSzczegoly();

    // The sort state is a signed, one-based column number: 0 for no header clicked yet, 5 for
    // Kwota ascending, -5 for Kwota descending. Counting from one lets the first column carry a
    // sign too.
    KolumnaSortowania_ = 0;
    g.EdycjaAnulowana = false;
    // The query text is copied at opening, and each header click appends its ORDER BY to this copy
    // rather than to the last sorted text. WarunekListy must therefore end where an ORDER BY
    // clause can follow.
    ZapytanieBazowe_ = g.ZapytanieListy + QLatin1Char(' ') + g.WarunekListy;
    db::Recordset& k = db::Env().rsdatKontrahenci();
    if (k.otwarty()) k.Close();
    db::Env().datKontrahenci(QStringLiteral("2"));
    UstawPrzyciski();
    formy::PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawisz(e); });
    pokazBiezace();
    grdDataGrid_->setFocus();
}

frmListaZlecen::~frmListaZlecen() { Form_Unload(); }

// Menu items and toolbar buttons are separate QAction objects connected to the same handlers.
// UstawPrzyciski finds them by object name, so renaming one here needs the same change there.
void frmListaZlecen::budujMenu() {
    auto* pasek = new QMenuBar(this);
    pasek->setObjectName(QStringLiteral("menuBar"));
    layout()->setMenuBar(pasek);
    QMenu* m = pasek->addMenu(QStringLiteral("&Zlecenia"));
    m->setObjectName(QStringLiteral("mnuZlecenia"));
    auto dodaj = [this](QMenu* gdzie, const char* nazwa, const QString& tekst, void (frmListaZlecen::*f)(),
                        const QKeySequence& skrot = {}) {
        QAction* a = gdzie->addAction(tekst);
        a->setObjectName(QLatin1String(nazwa));
        if (!skrot.isEmpty()) {
            a->setShortcut(skrot);
            a->setShortcutContext(Qt::WidgetShortcut);   // the key preview handles the keys
        }
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    dodaj(m, "mnuAdd", QStringLiteral("Dod&aj"), &frmListaZlecen::mnuAdd_Click);
    dodaj(m, "mnuEdit", QStringLiteral("&Edytuj"), &frmListaZlecen::mnuEdit_Click);
    dodaj(m, "mnuDel", QStringLiteral("&Usuń"), &frmListaZlecen::mnuDel_Click);
    m->addSeparator();
    QMenu* d = m->addMenu(QStringLiteral("&Drukuj"));
    d->setObjectName(QStringLiteral("mnuDrukuj"));
    dodaj(d, "mnuDrukuj1Zlecenie", QStringLiteral("Drukuj &zlecenie"), &frmListaZlecen::mnuDrukuj1Zlecenie_Click);
    dodaj(d, "mnuDrukujListe", QStringLiteral("Drukuj &listę zleceń"), &frmListaZlecen::mnuDrukujListe_Click);
    dodaj(d, "mnuDrukujWszystkie", QStringLiteral("Drukuj &wszystkie zlecenia"), &frmListaZlecen::mnuDrukujWszystkie_Click);
    m->addSeparator();
    dodaj(m, "mnuMark", QStringLiteral("&Zaznacz do wysłania"), &frmListaZlecen::mnuMark_Click);
    dodaj(m, "mnuAutor1", QStringLiteral("Autoryzuj osoba &pierwsza"), &frmListaZlecen::mnuAutor1_Click, QKeySequence(Qt::Key_F8));
    dodaj(m, "mnuAutor2", QStringLiteral("Autoryzuj osoba d&ruga"), &frmListaZlecen::mnuAutor2_Click, QKeySequence(Qt::Key_F9));
    m->addSeparator();
    dodaj(m, "mnuPrzeniesDoKolejki", QStringLiteral("Przenieś do kolejki zleceń"), &frmListaZlecen::mnuPrzeniesDoKolejki_Click);
    QAction* odswiez = pasek->addAction(QStringLiteral("&Odśwież"));
    odswiez->setObjectName(QStringLiteral("mnuRefresh"));
    connect(odswiez, &QAction::triggered, this, &frmListaZlecen::mnuRefresh_Click);

    auto* tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("tbToolBar"));
    struct P {
        const char* tekst;
        const char* klucz;
        const char* podpowiedz;
        void (frmListaZlecen::*f)();
    };
    const P przyciski[] = {{"Nowe", "New", "Dopisz nowy przelew", &frmListaZlecen::mnuAdd_Click},
                           {"Edycja", "Edit", "Edytuj przelew", &frmListaZlecen::mnuEdit_Click},
                           {"Usuń", "Del", "Usuń przelew", &frmListaZlecen::mnuDel_Click},
                           {"Zaznacz", "Mark", "Zaznacz przelew do wysłania", &frmListaZlecen::mnuMark_Click},
                           {"Autoryzuj 1", "Autoryzuj1", "Autoryzacja osoba pierwsza", &frmListaZlecen::mnuAutor1_Click},
                           {"Autoryzuj 2", "Autoryzuj2", "Autoryzacja osoba druga", &frmListaZlecen::mnuAutor2_Click}};
    for (const P& p : przyciski) {
        QAction* a = tb->addAction(QString::fromUtf8(p.tekst));
        a->setObjectName(QLatin1String(p.klucz));
        a->setToolTip(QString::fromUtf8(p.podpowiedz));
        connect(a, &QAction::triggered, this, p.f);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(tb);
}

void frmListaZlecen::budujSzczegoly() {
    auto* dol = new QHBoxLayout;
    // Creates a disabled box and records it with its column in txtFields_, which is all
    // pokazBiezace needs to fill it. For the column Kraj the object name becomes "txtFields_Kraj";
    // the column must exist in the list's query.
    auto box = [this](QWidget* rodzic, const QString& kolumna) {
        auto* t = formy::pole(rodzic, QStringLiteral("txtFields_") + kolumna);
        t->setEnabled(false);
        txtFields_.push_back({t, kolumna});
        return t;
    };
    auto* rSz = formy::ramka(this, QStringLiteral("Szczególy płatności"), QStringLiteral("fraSzczegoly"));
    for (int i = 1; i <= 3; ++i) formy::wstaw(rSz, box(rSz, QStringLiteral("Szczegoly_platnosci_%1").arg(i)));
    formy::wstaw(rSz, formy::wierszZEtykieta(QStringLiteral("Kraj:"), box(rSz, QStringLiteral("Kraj"))));
    auto* rBen = formy::ramka(this, QStringLiteral("Beneficjent"), QStringLiteral("fraBeneficjent"));
    for (int i = 1; i <= 4; ++i) formy::wstaw(rBen, box(rBen, QStringLiteral("Nazwa_odbiorcy_%1").arg(i)));
    auto* rInne = formy::ramka(this, QString(), QStringLiteral("fraZlecenie"));
    formy::wstaw(rInne, formy::wierszZEtykieta(QStringLiteral("Nr. zlecenia:"), box(rInne, QStringLiteral("Numer_przelewu"))));
    formy::wstaw(rInne, formy::wierszZEtykieta(QStringLiteral("Operator:"), box(rInne, QStringLiteral("Operator"))));
    formy::wstaw(rInne, formy::wierszZEtykieta(QStringLiteral("Data:"), box(rInne, QStringLiteral("Data_wyslania"))));
    formy::wstaw(rInne, box(rInne, QStringLiteral("Czas")));
    formy::wstaw(rInne, formy::wierszZEtykieta(QStringLiteral("Z rachunku:"), box(rInne, QStringLiteral("Rachunek_nadawcy"))));
    formy::wstaw(rInne, box(rInne, QStringLiteral("Numer_transmisji")));
    formy::wstaw(rInne, box(rInne, QStringLiteral("Numer_transmisji_2")));
    formy::wstaw(rInne, formy::wierszZEtykieta(QStringLiteral("Przygotowany:"), box(rInne, QStringLiteral("Data_przygotowania"))));
    Text1_ = formy::pole(rInne, QStringLiteral("Text1"));
    Text1_->setEnabled(false);
    formy::wstaw(rInne, formy::wierszZEtykieta(QStringLiteral("Uwagi:"), Text1_));
    dol->addWidget(rSz);
    dol->addWidget(rBen);
    dol->addWidget(rInne);
    static_cast<QVBoxLayout*>(layout())->addLayout(dol);
}

QString frmListaZlecen::etykieta(const char* procedura) const {
    return windowTitle() + QLatin1Char(' ') + QLatin1String(procedura) + QLatin1Char(' ');
}

bool frmListaZlecen::jestBiezace() const { return rs_.otwarty() && !rs_.Bof() && !rs_.Eof(); }

QString frmListaZlecen::naglowek(int c) const { return model_->headerData(c, Qt::Horizontal).toString(); }

void frmListaZlecen::pokazBiezace() {
    const bool jest = jestBiezace();
    for (auto& [t, kolumna] : txtFields_) t->setText(jest ? rs_.tekst(kolumna) : QString());
    Text1_->setText(jest ? rs_.tekst(QStringLiteral("Opis")) : QString());
}

// Switches the changing commands on for the queue (ListaDoWyslania) and the copy into the queue on
// for other views. Keys call the handlers without passing through these actions, so mnuAdd_Click,
// mnuDel_Click and mnuMark_Click test ListaDoWyslania again themselves.
void frmListaZlecen::UstawPrzyciski() {
    const bool l = G().ListaDoWyslania;
    for (const char* n : {"Del", "New", "Mark", "Autoryzuj1", "Autoryzuj2", "mnuDel", "mnuAdd", "mnuMark", "mnuAutor1", "mnuAutor2"})
        formy::kontrolka<QAction>(*this, QLatin1String(n)).setEnabled(l);
    formy::kontrolka<QAction>(*this, QStringLiteral("mnuPrzeniesDoKolejki")).setEnabled(!l);
}

// Starts from the plain captions each time, which removes the mark of the earlier sort, and marks
// column k, counted from one: k = 5 with malejaco = true gives "Kwota>".
void frmListaZlecen::UstawNaglowki(int k, bool malejaco) {
    for (int i = 0; i < 6; ++i) {
        naglowki_[i] = QString::fromUtf8(NaglowkiSortu[i]);
        if (i == k - 1) naglowki_[i] += malejaco ? QStringLiteral(">") : QStringLiteral("<");
    }
    model_->ustawKolumny(kolumnySiatki(naglowki_));
}

// Sorts by rerunning the query, not by reordering rows in memory. Clicks on one header alternate:
// the first on Kwota turns KolumnaSortowania_ from 0 to 5, the second to -5, the third back to 5.
// Without a current row nothing happens.
void frmListaZlecen::grdDataGrid_HeadClick(int c) {
    if (c < 0 || c > 5 || !jestBiezace()) return;
    try {
        const int k = c + 1;
        QString term = QLatin1String(PorzadekKolumn[c]);
        // Must run before KolumnaSortowania_ changes: the comparison asks whether the column was
        // ascending until now and is about to turn descending.
        UstawNaglowki(k, KolumnaSortowania_ == k);
        KolumnaSortowania_ = KolumnaSortowania_ == k ? -k : k;
        if (KolumnaSortowania_ < 0) term += QStringLiteral(" DESC");
        // Puts orders with equal values in sequence by number. DESC applies to the chosen column
        // alone, so a second click on Kwota sorts amounts downwards but equal amounts by ascending
        // number.
        term += QStringLiteral(" , Numer_przelewu");
        if (rs_.otwarty()) rs_.Close();
        // The new text stays in the command, so later refreshes keep this sort. The parameters are
        // read from G() at each click and must still fit the base query copied at opening.
        db::Env().ustawTekstPolecenia(Polecenie, ZapytanieBazowe_ + QLatin1Char(' ') + term, G().ParametryListy);
        db::Env().wykonaj(Polecenie);
        if (rs_.RecordCount() > 0) rs_.MoveFirst();
        mnuRefresh_Click();
        if (rs_.RecordCount() > 0) rs_.MoveFirst();
        formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
        pokazBiezace();
    } catch (...) {
        ObslugaBledu(etykieta("grdDataGrid_HeadClick"), std::current_exception());
    }
}

// Reruns the command and looks for the former order by its number, which has to be read before rs_
// is closed. Clearing NowyRekord here also ends the add state after Edycja.
void frmListaZlecen::mnuRefresh_Click() {
    Globalne& g = G();
    try {
        g.EdycjaRekordu = false;
        g.NowyRekord = false;
        qint64 n = 0;
        if (jestBiezace()) n = rs_.liczba(QStringLiteral("Numer_przelewu"));
        if (rs_.otwarty()) rs_.Close();
        db::Env().wykonaj(Polecenie);
        if (rs_.RecordCount() > 0) {
            rs_.MoveFirst();
            // Looks for a number of at least n, so a vanished order needs no exact match: with n =
            // 12 and rows 10, 11, 15 the search stops at 15. Without an earlier current row n is
            // 0.
            rs_.Find(QStringLiteral("Numer_przelewu >= ?"), {n});
        }
        model_->odswiez();
        formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
        pokazBiezace();
        g.EdycjaAnulowana = false;
        grdDataGrid_->setFocus();
    } catch (...) {
        ObslugaBledu(etykieta("mnuRefresh_Click"), std::current_exception());
    }
}

bool frmListaZlecen::klawisz(QKeyEvent* e) {
    // True for Ctrl without Shift or Alt: Ctrl+Down goes to the last row, Ctrl+Shift+Down moves by
    // one. The keypad modifier is outside the mask and makes no difference.
    const bool ctrl = (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F8: mnuAutor1_Click(); return true;
    case Qt::Key_F9: mnuAutor2_Click(); return true;
    case Qt::Key_Delete: mnuDel_Click(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: mnuEdit_Click(); return true;
    case Qt::Key_Space: mnuMark_Click(); return true;
    case Qt::Key_Insert: mnuAdd_Click(); return true;
    case Qt::Key_Escape: done(QDialog::Rejected); return true;
    case Qt::Key_End: cmdLast_Click(); return true;
    case Qt::Key_Home: cmdFirst_Click(); return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp: ctrl ? cmdFirst_Click() : cmdPrevious_Click(); return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown: ctrl ? cmdLast_Click() : cmdNext_Click(); return true;
    default: return false;
    }
}

void frmListaZlecen::cmdFirst_Click() {
    if (!rs_.otwarty()) return;
    if (!rs_.Bof() && rs_.RecordCount() > 0) rs_.MoveFirst();
    else Beep();
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    pokazBiezace();
}

void frmListaZlecen::cmdLast_Click() {
    if (!rs_.otwarty()) return;
    if (!rs_.Eof() && rs_.RecordCount() > 0) rs_.MoveLast();
    else Beep();
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    pokazBiezace();
}

// Steps past the end and then back: from the last of three rows MoveNext reaches Eof, the beep
// sounds and MoveLast returns to row three. An empty set gives no beep, because RecordCount is 0.
void frmListaZlecen::cmdNext_Click() {
    if (!rs_.otwarty()) return;
    if (!rs_.Eof()) rs_.MoveNext();
    if (rs_.Eof() && rs_.RecordCount() > 0) {
        Beep();
        rs_.MoveLast();
    }
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    pokazBiezace();
}

void frmListaZlecen::cmdPrevious_Click() {
    if (!rs_.otwarty()) return;
    if (!rs_.Bof()) rs_.MovePrevious();
    if (rs_.Bof() && rs_.RecordCount() > 0) {
        Beep();
        rs_.MoveFirst();
    }
    formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    pokazBiezace();
}

// Opens the editor on rs_; the caller has already set NowyRekord to tell an add from an edit. The
// refresh stands outside the try block, so it also runs after an exception from the editor.
void frmListaZlecen::Edycja() {
    try {
        if (okna_.edytor) okna_.edytor(this, rs_);
        db::Recordset& r = db::Env().rsdatRachunki();
        if (r.otwarty()) r.Close();
    } catch (...) {
        ObslugaBledu(etykieta("Edycja"), std::current_exception());
    }
    mnuRefresh_Click();
}

void frmListaZlecen::mnuAdd_Click() {
    Globalne& g = G();
    try {
        db::Recordset& k = db::Env().rsdatKontrahenci();
        if (k.otwarty()) k.Close();
        db::Env().datKontrahenci(QStringLiteral("2"));
        g.NowyRekord = true;
        g.EdycjaRekordu = false;
        g.EdycjaAnulowana = false;
        if (Mamprawo(6, true) && g.ListaDoWyslania) Edycja();
    } catch (...) {
        ObslugaBledu(etykieta("mnuAdd_Click"), std::current_exception());
    }
}

void frmListaZlecen::mnuEdit_Click() {
    Globalne& g = G();
    g.EdycjaRekordu = false;
    g.NowyRekord = false;
    g.EdycjaAnulowana = false;
    KursorNormalny();
    if (jestBiezace()) Edycja();
    else MsgBox(QStringLiteral("Brak przelewu do edycji"), Przyciski::OK, Ikona::Stop);
}

void frmListaZlecen::mnuDel_Click() {
    if (!Mamprawo(6, true)) return;
    if (!G().ListaDoWyslania || !jestBiezace()) return;
    try {
        // JestTransmisja is asked only for an order whose Numer_transmisji is -1. If it returns
        // true, the order is left alone before any question is put.
        if (rs_.liczba(QStringLiteral("Numer_transmisji")) == -1 && przelewy::JestTransmisja(true, false)) return;
        if (MsgBox(QStringLiteral("Usunąć przelew ?"), Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga")) == Odpowiedz::Tak) {
            rs_.Delete();
            rs_.UpdateBatch(db::adAffectCurrent);
            // Leaves the deleted row so that the refresh reads the number of a live one. After the
            // last row is deleted, MoveLast picks the new last; when nothing is left, the refresh
            // uses 0.
            rs_.MoveNext();
            if (rs_.Eof() && !rs_.Bof() && rs_.RecordCount() > 0) rs_.MoveLast();
        }
    } catch (...) {
        ObslugaBledu(etykieta("mnuDel_Click"), std::current_exception());
    }
    mnuRefresh_Click();
}

// Toggles the sending mark. Setting it takes effect at once; removing it first passes the same
// transmission test as mnuDel_Click and then a question.
void frmListaZlecen::mnuMark_Click() {
    if (!Mamprawo(12, true)) return;
    if (!G().ListaDoWyslania || !jestBiezace()) return;
    try {
        if (!rs_.flaga(QStringLiteral("Wyslij"))) {
            rs_.setValue(QStringLiteral("Wyslij"), true);
            rs_.UpdateBatch(db::adAffectCurrent);
        } else {
            if (rs_.liczba(QStringLiteral("Numer_transmisji")) == -1 && przelewy::JestTransmisja(true, false)) return;
            if (MsgBox(QStringLiteral("Usunąć zaznaczenie przelewu do wysłania"), Przyciski::TakNie, Ikona::Pytanie,
                       QStringLiteral("Uwaga")) == Odpowiedz::Tak) {
                rs_.setValue(QStringLiteral("Wyslij"), false);
                rs_.UpdateBatch(db::adAffectCurrent);
            }
        }
        // Updates the view without rerunning the query, so in a list sorted by Wyslij the order
        // keeps its place until the next refresh.
        model_->odswiez();
        formy::PokazBiezacyWiersz(*grdDataGrid_, *model_);
    } catch (...) {
        ObslugaBledu(etykieta("mnuMark_Click"), std::current_exception());
    }
}

// Common part of both signing commands, with slot 1 or 2 for the first or second person. It opens
// nothing when TypAutoryzacji is 0 or while TrwaAutoryzacja is set.
void frmListaZlecen::autoryzuj(int slot) {
    Globalne& g = G();
    if (g.TypAutoryzacji == 0 || !jestBiezace()) return;
    g.TrybOkna = slot;
    if (g.TrwaAutoryzacja) return;
    try {
        if (okna_.podpis) okna_.podpis(this, rs_, slot);
    } catch (...) {
        ObslugaBledu(etykieta(slot == 1 ? "mnuAutor1_Click" : "mnuAutor2_Click"), std::current_exception());
    }
    mnuRefresh_Click();
}

// Has no test of the view: UstawPrzyciski enables its menu item only outside the queue, and
// klawisz has no key for it.
void frmListaZlecen::mnuPrzeniesDoKolejki_Click() {
    if (!Mamprawo(6, true)) return;
    if (!jestBiezace()) return;
    try {
        KopiujDoKolejki(p_, rs_);
    } catch (...) {
        ObslugaBledu(etykieta("mnuPrzeniesDoKolejki_Click"), std::current_exception());
    }
}

void frmListaZlecen::mnuDrukuj1Zlecenie_Click() {
    if (MsgBox(QStringLiteral("Drukować zlecenie ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    try {
        if (okna_.drukujZlecenie) okna_.drukujZlecenie(rs_);
    } catch (...) {
        ObslugaBledu(etykieta("mnuDrukuj1Zlecenie_Click"), std::current_exception());
    }
}

void frmListaZlecen::mnuDrukujListe_Click() {
    if (!jestBiezace()) return;
    if (MsgBox(QStringLiteral("Drukować listę zleceń ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    try {
        if (okna_.drukujListe) okna_.drukujListe(rs_, G().TytulDialogu);
    } catch (...) {
        ObslugaBledu(etykieta("mnuDrukujListe_Click"), std::current_exception());
    }
}

// Asks once and calls the print function directly, since mnuDrukuj1Zlecenie_Click would ask for
// every order. The loop runs the shared rs_ to Eof; powrot, built beforehand, is there to bring
// the row back.
void frmListaZlecen::mnuDrukujWszystkie_Click() {
    if (!jestBiezace()) return;
    const db::PowrotDoWiersza powrot(rs_);
    try {
        if (MsgBox(QStringLiteral("Drukować wszystkie zlecenia ?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak) {
            for (rs_.MoveFirst(); !rs_.Eof(); rs_.MoveNext())
                if (okna_.drukujZlecenie) okna_.drukujZlecenie(rs_);
        }
    } catch (...) {
        ObslugaBledu(etykieta("mnuDrukujWszystkie_Click"), std::current_exception());
    }
}

void frmListaZlecen::done(int r) {
    Form_Unload();
    QDialog::done(r);
}

// Runs once, whether done() or the destructor comes first; the destructor covers a window
// destroyed without done(). The row count has to be read while rs_ is open, so the sets are closed
// last.
void frmListaZlecen::Form_Unload() {
    if (zamkniete_) return;
    zamkniete_ = true;
    KursorNormalny();
    try {
        if (G().ListaDoWyslania && rs_.otwarty()) {
            const bool sa = rs_.RecordCount() > 0;
            const QVariant teraz = p_.wartosc(QStringLiteral("SELECT SaZlecenia FROM Skrypt"));
            // Writes only on a difference: a stored 0 with three orders in the queue gives an
            // UPDATE to true, a stored 1 gives none. An invalid value from the SELECT also means
            // no write.
            if (teraz.isValid() && (teraz.toLongLong() != 0) != sa)
                p_.wykonaj(QStringLiteral("UPDATE Skrypt SET SaZlecenia = ?"), {sa});
        }
    } catch (...) {
        ObslugaBledu(etykieta("Form_Unload"), std::current_exception());
    }
    db::EnvTQ& env = db::Env();
    for (db::Recordset* r : {&rs_, &env.rsdatRachunki(), &env.rsdatZus(), &env.rsdatKontrahenci()})
        if (r->otwarty()) r->Close();
}

void PokazListeZlecen(QWidget* rodzic, OknaListyZlecen okna) {
    frmListaZlecen okno(rodzic, std::move(okna));
    formy::PokazModalnie(okno);
}

} // namespace klient::zlecenia
