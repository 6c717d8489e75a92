/*
 * Keeps the domestic counterparty list: browsing, choosing, editing, searching, import and export.
 * pokazPola copies the current row into the boxes and UstawTryb switches between browsing and
 * editing. cmdAdd_Click or cmdEdit_Click starts an edit, cmdUpdate_Click or cmdCancel_Click ends
 * it, and meanwhile poOpuszczeniu checks certain boxes as the focus leaves them. Imports work on
 * the database directly, so RefreshK then runs the query again. A row is found again after such a
 * reload by its Numer_kontrahenta.
 */
#include "counterparties/formy/frmKontrahenci.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/OdczytPliku.h"
#include "counterparties/EdycjaKontrahenta.h"
#include "counterparties/Informacja.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikDbf.h"
#include "counterparties/PlikTekstowy.h"
#include "counterparties/PlikXml.h"
#include "counterparties/PlikiKontrahentow.h"
#include "counterparties/Szukanie.h"
#include "counterparties/formy/frmCSV.h"
#include "counterparties/formy/frmSzukajKontrahenta.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/PolaKolejne.h"
#include "common/formy/Siatka.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "common/formy/MenuPrzycisku.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::kontrahenci {
namespace {

const QString kTytul = QStringLiteral("Baza kontrahentów");

db::Polaczenie& baza() { return db::Env().dbBaza(); }

// Boxes and the column each shows.
struct Pole {
    const char* nazwa;
    // Null for a box that shows just a part of the account; pokazPola skips it and UstawTryb fills
    // it.
    const char* kolumna;
    // 0 sets no limit of its own.
    int maks;
};
// This table creates the boxes, fills them and disables them. Its order is also their tab order,
// since Qt follows the order of creation. A new box must be placed in the layout by zbuduj too,
// and listed below if it can be edited.
const Pole kPola[] = {{"txtIdentyfikator", "Bank_2", 35}, {"txtCalyRachunek", "Rachunek", 34},
                      {"txtLk", nullptr, 2},                {"txtNumerBanku", "Bank_otrzymujacy", 8},
                      {"txtRachunek", nullptr, 25},         {"txtNIP", "NIP", 10},
                      {"txtPESEL", "PESEL", 11},            {"txtBank_1", "Bank_1", 35},
                      {"Text1", "Numer_kontrahenta", 0},    {"Text3", "Data", 0},
                      {"txtAutor", "Uzytkownik", 50},       {"txtNazwa1", "Nazwa_1", 35},
                      {"txtNazwa2", "Nazwa_2", 35},         {"txtNazwa3", "Nazwa_3", 35},
                      {"txtNazwa4", "Nazwa_4", 35},         {"txtKraj", "Kraj", 23},
                      {"txtZrodlo", "zrodlo", 50},          {"Text2", "Tytul_1", 35}};

// The boxes enabled while editing.
const char* const kEdytowalne[] = {"txtNazwa1", "txtNazwa2", "txtNazwa3", "txtNazwa4", "Text2",
                                   "txtPESEL",  "txtIdentyfikator", "txtNIP", "txtZrodlo"};

} // namespace

// The controls are built first, because UstawTryb looks them up by name and podgladKlawiszy
// reaches those that exist by then.
frmKontrahenci::frmKontrahenci(QWidget* rodzic, const QString& nazwaOdbiorcy)
    : ListaOkno(db::Env().rsdatKontrahenci(), rodzic) {
    setObjectName(QStringLiteral("frmKontrahenci"));
    setWindowTitle(kTytul);
    zbuduj();
    zObsluga(kTytul + QStringLiteral(" Form_Load "), [&] {
        // Only a chooser moves the set; in plain mode the window opens on the row where the set
        // already stands.
        if (trybWyboru() && rs().otwarty() && !pusta()) {
            rs().MoveFirst();
            if (!nazwaOdbiorcy.isEmpty()
                && !ZnajdzDalej(rs(), [&](const db::Recordset& r) { return r.tekst(QStringLiteral("Nazwa_1")) == nazwaOdbiorcy; }))
                rs().MoveFirst();
        }
        G().WybranoKontrahenta = false;
        UstawTryb(true);
    });
    podgladKlawiszy();
}

// Gives null for an unknown name, and the callers use the result without a test, so a renamed box
// must be renamed at each use.
QLineEdit* frmKontrahenci::txt(const char* n) const { return findChild<QLineEdit*>(QLatin1String(n)); }
QPushButton* frmKontrahenci::cmd(const char* n) const { return findChild<QPushButton*>(QLatin1String(n)); }

void frmKontrahenci::zbuduj() {
    auto* uklad = new QVBoxLayout(this);
    // The name (a long free text) gives way to the account, the NIP and the identifier, which
    // tells the rows apart.
    model().ustawKolumny({{QStringLiteral("Nazwa_1"), QStringLiteral("Nazwa"), {}, true},
                          {QStringLiteral("Rachunek"), QStringLiteral("Rachunek")},
                          {QStringLiteral("NIP"), QStringLiteral("NIP"), NipDoPokazania, false, WzorNip},
                          {QStringLiteral("Bank_2"), QStringLiteral("Identyfikator")}});
    // The base class works through this member, so it has to be set before UstawTryb and
    // podgladKlawiszy run.
    siatka_ = formy::UtworzSiatke(this, model());
    uklad->addWidget(siatka_, 1);
    // The same choice as for Enter in klawisz: a chooser picks the row, a plain list edits it.
    formy::DzialanieSiatki(*siatka_, [this] { trybWyboru() ? cmdWybierz_Click() : cmdEdit_Click(); });

    auto* pola = new QGridLayout;
    uklad->addLayout(pola);
    for (const Pole& p : kPola) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(p.nazwa));
        if (p.maks > 0) e->setMaxLength(p.maks);
    }
    // Digits only, though the box may be left empty. The account and PESEL boxes below are looser
    // and refuse just the comma.
    const auto cyfry = [this](const char* n) {
        txt(n)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txt(n)));
    };
    for (const char* n : {"txtLk", "txtNumerBanku", "txtNIP"}) cyfry(n);
    for (const char* n : {"txtRachunek", "txtPESEL"})
        txt(n)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), txt(n)));
    // Puts a label in column kol and its box in the next one, so kol = 2 makes the right-hand pair
    // in columns 2 and 3. The group boxes span all four columns.
    const auto wiersz = [&](int r, const QString& etykieta, QWidget* w, int kol = 0) {
        pola->addWidget(new QLabel(etykieta, this), r, kol);
        pola->addWidget(w, r, kol + 1);
    };
    wiersz(0, QStringLiteral("Identyfikator:"), txt("txtIdentyfikator"));
    auto* rachunek = new QGroupBox(QStringLiteral("Rachunek"), this);
    auto* ur = new QHBoxLayout(rachunek);
    // The whole account and its three parts share one row; UstawTryb shows either the one or the
    // other.
    for (const char* n : {"txtCalyRachunek", "txtLk", "txtNumerBanku", "txtRachunek"}) ur->addWidget(txt(n));
    formy::polaczPolaKolejno({txt("txtLk"), txt("txtNumerBanku"), txt("txtRachunek")});
    pola->addWidget(rachunek, 1, 0, 1, 4);
    wiersz(2, QStringLiteral(" NIP:"), txt("txtNIP"));
    wiersz(2, QStringLiteral("PESEL:"), txt("txtPESEL"), 2);
    wiersz(3, QStringLiteral("Nazwa banku:"), txt("txtBank_1"));
    wiersz(3, QStringLiteral("Nr kontrah.:"), txt("Text1"), 2);
    wiersz(4, QStringLiteral("Data założenia.:"), txt("Text3"));
    wiersz(4, QStringLiteral("Osoba rejestr.:"), txt("txtAutor"), 2);
    auto* nazwa = new QGroupBox(QStringLiteral("Nazwa kontrahenta"), this);
    auto* un = new QVBoxLayout(nazwa);
    for (const char* n : {"txtNazwa1", "txtNazwa2", "txtNazwa3", "txtNazwa4"}) un->addWidget(txt(n));
    pola->addWidget(nazwa, 5, 0, 1, 4);
    wiersz(6, QStringLiteral("Kraj:"), txt("txtKraj"));
    wiersz(6, QStringLiteral("Źródło danych:"), txt("txtZrodlo"), 2);
    chkSprzeciw_ = new QCheckBox(QStringLiteral("Sprzeciw przeciw wykorzystaniu danych w celach marketingowych"), this);
    chkSprzeciw_->setObjectName(QStringLiteral("chkSprzeciw"));
    pola->addWidget(chkSprzeciw_, 7, 0, 1, 4);
    // Made after the boxes, the check box is put back in its place in the tab order.
    setTabOrder(txt("txtZrodlo"), chkSprzeciw_);
    setTabOrder(chkSprzeciw_, txt("Text2"));
    auto* tytul = new QGroupBox(QStringLiteral("Pierwsza linia domyślnego tytułu"), this);
    (new QVBoxLayout(tytul))->addWidget(txt("Text2"));
    pola->addWidget(tytul, 8, 0, 1, 4);

    // Two rows of buttons: in one the window would be wider than a 1024-pixel screen.
    auto* przyciski = new QHBoxLayout;
    przyciski->setObjectName(QStringLiteral("picButtons"));
    uklad->addLayout(przyciski);
    // Takes the layout pointer by reference: once it is pointed at the second row, further buttons
    // land there. A null handler is for buttons that get a menu or their own connection below.
    const auto dodaj = [&](const char* n, const QString& tekst, void (frmKontrahenci::*f)()) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(QLatin1String(n));
        // Keeps Enter from going to whichever button has the focus; ustawDomyslny later decides
        // which one is the default.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
        if (f) connect(b, &QPushButton::clicked, this, f);
        return b;
    };
    dodaj("cmdFirst", QStringLiteral("|<"), &frmKontrahenci::cmdFirst_Click);
    dodaj("cmdPrevious", QStringLiteral("<"), &frmKontrahenci::cmdPrevious_Click);
    dodaj("cmdNext", QStringLiteral(">"), &frmKontrahenci::cmdNext_Click);
    dodaj("cmdLast", QStringLiteral(">|"), &frmKontrahenci::cmdLast_Click);
    dodaj("cmdSumuj", QStringLiteral("&Sumuj"), &frmKontrahenci::cmdSumuj_Click);
    dodaj("cmdPrzelew", QStringLiteral("Domyślny &tytuł"), &frmKontrahenci::cmdPrzelew_Click);
    przyciski->addStretch();
    // From here on dodaj fills the second row.
    przyciski = new QHBoxLayout;
    uklad->addLayout(przyciski);
    dodaj("cmdAdd", QStringLiteral("&Dodaj"), &frmKontrahenci::cmdAdd_Click);
    dodaj("cmdEdit", QStringLiteral("&Edytuj"), &frmKontrahenci::cmdEdit_Click);
    dodaj("cmdDelete", QStringLiteral("&Usuń"), &frmKontrahenci::cmdDelete_Click);
    auto* szukaj = dodaj("cmdSzukaj", QStringLiteral("Szukaj &kontrah."), nullptr);
    auto* inne = dodaj("cmdWczytaj", QStringLiteral("&Inne"), nullptr);
    dodaj("cmdUpdate", QStringLiteral("&Zapisz"), &frmKontrahenci::cmdUpdate_Click);
    dodaj("cmdCancel", QStringLiteral("&Anuluj"), &frmKontrahenci::cmdCancel_Click);
    dodaj("cmdWybierz", QStringLiteral("&Wybierz"), &frmKontrahenci::cmdWybierz_Click);
    dodaj("cmdAnulujWybierz", QStringLiteral("&Anuluj"), &frmKontrahenci::cmdAnulujWybierz_Click);
    dodaj("cmdClose", QStringLiteral("&OK"), nullptr);
    // Calls the base method directly. The button is visible only while browsing in plain mode,
    // where the override would end in the same call.
    connect(cmd("cmdClose"), &QPushButton::clicked, this, [this] { QDialog::reject(); });
    // Shows the running count of records during the dbf import.
    Label6_ = new QLabel(this);
    Label6_->setObjectName(QStringLiteral("Label6"));
    przyciski->addWidget(Label6_);
    przyciski->addStretch();

    mnuSzukaj_ = new QMenu(QStringLiteral("&Szukaj"), this);
    mnuSzukaj_->setObjectName(QStringLiteral("mnuSzukaj"));
    // The key name after the tab in an item's text is only displayed. The key itself works through
    // klawisz, so an item with a new key needs a case there as well.
    const auto pozycja = [&](QMenu* m, const char* n, const QString& t, std::function<void()> f) {
        QAction* a = m->addAction(t);
        a->setObjectName(QLatin1String(n));
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    pozycja(mnuSzukaj_, "mnuKontrahetna", QStringLiteral("&Kontrahenta\tF3"), [this] { szukajNazwy(); });
    pozycja(mnuSzukaj_, "mnuIdentyfikator", QStringLiteral("&Identyfikator kontrahenta\tF4"),
            [this] { szukajIdentyfikatora(); });
    pozycja(mnuSzukaj_, "mnuRachunek", QStringLiteral("&Rachunek\tF5"), [this] { szukajPola(Qt::Key_F5); });
    pozycja(mnuSzukaj_, "mnuPESEL", QStringLiteral("&PESEL\tF6"), [this] { szukajPola(Qt::Key_F6); });
    pozycja(mnuSzukaj_, "mnuNIP", QStringLiteral("&NIP\tF7"), [this] { szukajPola(Qt::Key_F7); });
    formy::menuPrzycisku(szukaj, mnuSzukaj_);

    mnuWczytaj_ = new QMenu(QStringLiteral("Wczytaj plik"), this);
    mnuWczytaj_->setObjectName(QStringLiteral("mnuWczytaj"));
    const QString txtFiltr = QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie (*)");
    pozycja(mnuWczytaj_, "mnuDBFKontrah", QStringLiteral("Import plik &kontrah.dbf"), [this] {
        import(kTytul + QStringLiteral(" mnuDbfKontrah "), [this](const QString& s) {
            return KomunikatImportu(ImportujDbf(baza(), s, [this](int n) { Label6_->setText(QString::number(n)); }));
        }, QStringLiteral("dBase III (*.dbf);;Wszystkie (*)"), QStringLiteral("kontrah.dbf"));
    });
    pozycja(mnuWczytaj_, "mnuXML", QStringLiteral("Import plik xml"), [this] {
        import(kTytul + QStringLiteral(" mnuXML "),
               [](const QString& s) { return KomunikatImportuXml(ImportujXml(baza(), s)); },
               QStringLiteral("Pliki tekstowe (*.xml);;Wszystkie (*)"), QStringLiteral("kontrah.xml"));
    });
    pozycja(mnuWczytaj_, "mnuPlikTxt", QStringLiteral("Import plik &tekstowy"), [this, txtFiltr] {
        import(kTytul + QStringLiteral(" mnuPlikTxt "),
               [](const QString& s) { return KomunikatImportu(ImportujKontrahentow(baza(), s)); }, txtFiltr,
               QStringLiteral("kontrah.txt"));
    });
    pozycja(mnuWczytaj_, "mnuCSV", QStringLiteral("Import plik tekstowy &definiowany"), [this] {
        // This window picks and imports its file on its own, so import() is not used. The list is
        // reloaded even after a cancelled window.
        frmCSV okno(this);
        formy::PokazModalnie(okno);
        zObsluga(kTytul + QStringLiteral(" RefreshK"), [this] { RefreshK(); });
    });
    mnuWczytaj_->addSeparator();
    // The menu items hold copies of this function, because they are triggered long after zbuduj
    // has returned and its local variables are gone.
    const auto eksportTxt = [this, txtFiltr](FormaEksportu f) {
        eksport(kTytul + QStringLiteral(" mnuExport "),
                [f](const QString& s) { EksportujKontrahentow(baza(), s, f); }, txtFiltr, QStringLiteral("kontrah.txt"));
    };
    pozycja(mnuWczytaj_, "mnuExport", QStringLiteral("&Eksport do pliku tekstowego"),
            [eksportTxt] { eksportTxt(FormaEksportu::Zwykla); });
    pozycja(mnuWczytaj_, "mnuEksportPesel", QStringLiteral("Eksport do pliku tekstowego z polem &PESEL"),
            [eksportTxt] { eksportTxt(FormaEksportu::ZPesel); });
    pozycja(mnuWczytaj_, "mnuEksportIdentyfikator",
            QStringLiteral("Eksport do pliku tekstowego z polem &identyfikator (IB)"),
            [eksportTxt] { eksportTxt(FormaEksportu::ZIdentyfikatorem); });
    pozycja(mnuWczytaj_, "mnuEksportDbf", QStringLiteral("Eksport do pliku d&bf"), [this] {
        eksport(kTytul + QStringLiteral(" mnuEksportDbf "), [](const QString& s) { EksportujDbf(baza(), s); },
                QStringLiteral("dBase III (*.dbf);;Wszystkie (*)"), QStringLiteral("kontrah.dbf"));
    });
    pozycja(mnuWczytaj_, "mnuEksportXml", QStringLiteral("Eksport do pliku &xml"), [this] {
        eksport(kTytul + QStringLiteral(" mnuEksportXml "), [](const QString& s) { EksportujXml(baza(), s); },
                QStringLiteral("Pliki xml (*.xml);;Wszystkie (*)"), QStringLiteral("kontrah.xml"));
    });
    mnuWczytaj_->addSeparator();
    pozycja(mnuWczytaj_, "mnuDrukujInfo", QStringLiteral("Drukuj informację o kontrahencie"), [this] {
        zObsluga(kTytul + QStringLiteral(" mnuDrukujInfo "), [this] {
            // Printing needs a current row; without one the item does nothing.
            if (!pusta() && !rs().Bof() && !rs().Eof()) DrukujInformacje(rs());
        });
    });
    formy::menuPrzycisku(inne, mnuWczytaj_);
    // podgladKlawiszy installs the same filter again later. Qt keeps a filter object once per
    // watched object, so a FocusOut is still handled a single time.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
}

void frmKontrahenci::pokazPola() {
    // Without a current row the boxes are emptied rather than left with the previous counterparty.
    const bool wiersz = rs().otwarty() && !rs().Bof() && !rs().Eof();
    for (const Pole& p : kPola) {
        if (!p.kolumna) continue;
        QString t = wiersz ? rs().tekst(QLatin1String(p.kolumna)) : QString();
        // The date is formatted here, so that its look does not depend on how the set turns it
        // into text.
        if (wiersz && QLatin1String(p.kolumna) == QLatin1String("Data"))
            t = rs().data(QStringLiteral("Data")).toString(QStringLiteral("yyyy-MM-dd"));
        if (QLatin1String(p.kolumna) == QLatin1String("NIP")) t = NipDoPokazania(t);
        txt(p.nazwa)->setText(t);
    }
    chkSprzeciw_->setChecked(wiersz && rs().flaga(QStringLiteral("sprzeciw")));
}

void frmKontrahenci::poZmianieWiersza() {
    // During an edit the boxes hold typed text that is not yet in the row, and a refresh would
    // overwrite it.
    if (!edycja()) pokazPola();
}

// True means browsing, false editing. It sets visibility, enabled state and the default button
// together, so a new control that depends on the mode belongs here.
void frmKontrahenci::UstawTryb(bool p) {
    const bool w = trybWyboru();
    wlaczSiatke(p);
    for (const char* n : {"cmdAdd", "cmdEdit", "cmdDelete", "cmdSumuj", "cmdPrzelew"}) cmd(n)->setVisible(p);
    for (const char* n : {"cmdUpdate", "cmdCancel"}) cmd(n)->setVisible(!p);
    // The plain list closes with cmdClose and offers the import and export menu. A chooser shows
    // the pair cmdWybierz and cmdAnulujWybierz instead.
    cmd("cmdClose")->setVisible(p && !w);
    cmd("cmdWczytaj")->setVisible(p && !w);
    for (const char* n : {"cmdWybierz", "cmdAnulujWybierz"}) cmd(n)->setVisible(p && w);
    for (const char* n : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}) cmd(n)->setEnabled(p);
    cmd("cmdSzukaj")->setVisible(p);
    cmd("cmdSzukaj")->setEnabled(p);
    // Everything is disabled first, then the editable boxes are enabled. The number, date, author,
    // country and bank name thus stay display only in both modes.
    for (const Pole& x : kPola) txt(x.nazwa)->setEnabled(false);
    for (const char* n : kEdytowalne) txt(n)->setEnabled(!p);
    chkSprzeciw_->setEnabled(!p);
    // Browsing shows the account as one text, editing shows the three boxes it is typed into.
    txt("txtCalyRachunek")->setVisible(p);
    for (const char* n : {"txtLk", "txtNumerBanku", "txtRachunek"}) txt(n)->setVisible(!p);
    txt("txtLk")->setEnabled(!p);
    txt("txtNumerBanku")->setEnabled(!p);
    txt("txtRachunek")->setEnabled(!p);
    if (!p) {
        // Only the first and last parts are set here; the middle one, the bank number, has its own
        // column and is filled by pokazPola. Both must therefore run when an edit starts.
        const bool wiersz = !rs().Bof() && !rs().Eof();
        const PodzialRachunku r = wiersz ? PodzielRachunek(rs().tekst(QStringLiteral("Rachunek")),
                                                           rs().tekst(QStringLiteral("Bank_otrzymujacy")))
                                         : PodzialRachunku{};
        txt("txtLk")->setText(r.lk);
        txt("txtRachunek")->setText(r.reszta);
    }
    ustawDomyslny(p, "cmdUpdate");
}

void frmKontrahenci::RefreshK() {
    if (rs().otwarty()) rs().Close();   // pending changes go with it
    // The reopened set does not know the former row, so a caller that wants it back has to search
    // for it, as cmdCancel_Click does.
    db::Env().datKontrahenci(QStringLiteral("0"));
    pokazBiezacy();
    siatka_->setFocus();
}

void frmKontrahenci::cmdAdd_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true)) return;
        // Must be read before AddNew, which gives the set a row. The duplicate check of the NIP
        // gets this value later.
        pustaPrzyDodaniu_ = pusta();
        if (!pustaPrzyDodaniu_) {
            // The number of the row left behind, for the way back when the new counterparty is
            // cancelled.
            zapamietany_ = rs().liczba(QStringLiteral("Numer_kontrahenta"));
            rs().MoveLast();
        }
        rs().AddNew();
        // The starting values go into the row before it is shown, so the boxes display them.
        UstawNowyKrajowy(rs(), baza());
        // From now on poZmianieWiersza leaves the boxes alone, which is why pokazPola is called
        // separately after pokazBiezacy.
        edycja_ = nowy_ = true;
        // A title accepted in an earlier edit must not count as checked for this row.
        tytulSprawdzony_.clear();
        pokazBiezacy();
        pokazPola();
        UstawTryb(false);
        // Comes after UstawTryb, because a disabled box cannot take the focus.
        txt("txtIdentyfikator")->setFocus();
    });
}

void frmKontrahenci::cmdEdit_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true)) return;
        if (pusta() || rs().Bof() || rs().Eof()) {
            MsgBox(QStringLiteral("Brak kontrahentów do edycji "), Przyciski::OK, Ikona::Informacja);
            return;
        }
        zapamietany_ = rs().liczba(QStringLiteral("Numer_kontrahenta"));
        // nowy_ stays false here, so leaving the NIP box of an existing counterparty raises no
        // duplicate question.
        edycja_ = true;
        tytulSprawdzony_.clear();
        pokazPola();
        UstawTryb(false);
        txt("txtIdentyfikator")->setFocus();
    });
}

void frmKontrahenci::cmdUpdate_Click() {
    if (!edycja()) return;
    PolaKontrahenta p;
    p.identyfikator = txt("txtIdentyfikator")->text();
    p.lk = txt("txtLk")->text();
    p.numerBanku = txt("txtNumerBanku")->text();
    p.rachunek = txt("txtRachunek")->text();
    p.nip = txt("txtNIP")->text();
    p.pesel = txt("txtPESEL")->text();
    for (int i = 0; i < 4; ++i) p.nazwa[i] = txt(QStringLiteral("txtNazwa%1").arg(i + 1).toLatin1().constData())->text();
    p.tytul1 = txt("Text2")->text();
    p.zrodlo = txt("txtZrodlo")->text();
    p.sprzeciw = chkSprzeciw_->isChecked();
    // The title accepted when its box was left goes into the save, and the value that comes back
    // is kept, so a repeated attempt starts from what was checked last.
    p.tytulSprawdzony = tytulSprawdzony_;
    WynikZapisu w;
    // A message box opened during the save takes the focus from the current box; without this flag
    // the event filter would start a field check in the middle of the save.
    sprawdzanie_ = true;
    const bool bezBledu = zObsluga(kTytul + QStringLiteral(" cmdUpdate_Click"), [&] { w = ZapiszKrajowego(rs(), baza(), p); });
    sprawdzanie_ = false;
    tytulSprawdzony_ = p.tytulSprawdzony;
    // The account is put back as the save left it, even when nothing was saved.
    txt("txtRachunek")->setText(p.rachunek);
    // After an error the edit stays open with the typed values.
    if (!bezBledu) return;
    if (!w.zapisano) {
        // A refused save names the box at fault. With no name, or one that matches no box, the
        // focus stays where it is.
        if (QLineEdit* e = w.pole.isEmpty() ? nullptr : findChild<QLineEdit*>(w.pole)) {
            e->setFocus();
            if (w.zaznacz) e->selectAll();
        }
        return;
    }
    // Cleared before UstawTryb: moving the focus or disabling the focused box sends a FocusOut,
    // which would otherwise start a check on a row that is already saved.
    edycja_ = nowy_ = false;
    UstawTryb(true);
    pokazBiezacy();
    // In a chooser the next Enter then picks the counterparty just saved.
    if (trybWyboru()) cmd("cmdWybierz")->setFocus();
    else siatka_->setFocus();
}

void frmKontrahenci::cmdCancel_Click() {
    zObsluga(kTytul + QStringLiteral(" cmdCancle_Click"), [&] {
        // Ends the edit before the set is reloaded, so the boxes are filled from the reloaded row
        // and no field check runs.
        edycja_ = nowy_ = false;
        UstawTryb(true);
        RefreshK();
        // A NIP left by poOpuszczeniu goes before the remembered number: the operator wanted the
        // counterparty that already has it. If that one is not found, the last row is taken.
        if (!kryteriumPowrotu_.isEmpty()) {
            const QString nip = kryteriumPowrotu_;
            // Emptied at once, so that the next cancel goes back to its own remembered row.
            kryteriumPowrotu_.clear();
            if (!pusta() && !ZnajdzOdPoczatku(rs(), [&](const db::Recordset& r) { return r.tekst(QStringLiteral("NIP")) == nip; }))
                rs().MoveLast();
        } else if (zapamietany_ >= 0 && !pusta()) {
            // A negative number means that no row was remembered. If the row has gone from the
            // reloaded list, the first one is shown.
            const qint64 n = zapamietany_;
            if (!ZnajdzOdPoczatku(rs(), [&](const db::Recordset& r) { return r.liczba(QStringLiteral("Numer_kontrahenta")) == n; }))
                rs().MoveFirst();
        }
        pokazBiezacy();
    });
}

void frmKontrahenci::cmdDelete_Click() {
    zObsluga(kTytul, [&] {
        if (!Mamprawo(2, true) || pusta()) return;
        UsunKrajowego(rs(), baza());
        // The deletion changes which row is current, so grid and boxes are brought into line
        // afterwards.
        pokazBiezacy();
    });
}

void frmKontrahenci::cmdPrzelew_Click() {
    zObsluga(kTytul, [&] {
        if (Mamprawo(2, true)) domyslnyTytul();
    });
}

void frmKontrahenci::cmdSumuj_Click() {
    // pusta() is also true for a closed set, so the count is asked of an open one only.
    MsgBox(QStringLiteral("Liczba kontrahentów: ") + QString::number(pusta() ? 0 : rs().RecordCount()));
}

// Commas are cleaned from the row too, and an empty list does not close with a choice.
void frmKontrahenci::cmdWybierz_Click() { wybierz(true, false); }

// accept and reject both end here, so a row still in edit is dropped from the shared set, which
// outlives the window. An error while dropping it is swallowed, because it must not keep the
// window from closing.
void frmKontrahenci::done(int r) {
    try {
        if (rs().otwarty() && edycja()) rs().CancelBatch(db::adAffectCurrent);
    } catch (...) {
    }
    QDialog::done(r);
}

void frmKontrahenci::szukajNazwy() {
    if (pusta() || rs().Bof() || rs().Eof()) return;
    // The search window works on the same set and moves its row itself, so there is nothing to
    // copy back. The false selects the search by name, the true used in szukajIdentyfikatora the
    // one by identifier.
    frmSzukajKontrahenta okno(rs(), false, this);
    formy::PokazModalnie(okno);
    pokazBiezacy();
    siatka_->setFocus();
}

// Runs the list sorted by identifier for the time of the search, then puts the usual order back.
// The command's text is shared through the environment, so it must be restored on every way out.
void frmKontrahenci::szukajIdentyfikatora() {
    if (pusta() || rs().Bof() || rs().Eof()) return;
    zObsluga(kTytul, [&] {
        db::EnvTQ& env = db::Env();
        // Carries the row across both reloads, as each of them closes the set and loses its
        // position.
        qint64 numer = rs().liczba(QStringLiteral("Numer_kontrahenta"));
        const QString tekst = env.tekstPolecenia(QStringLiteral("datKontrahenci"));
        const QVariantList parametry = env.parametryPolecenia(QStringLiteral("datKontrahenci"));
        rs().Close();
        QString wgIdentyfikatora = tekst;
        // "BY Nazwa_1," becomes "BY Bank_2, Nazwa_1,", so equal identifiers remain sorted by name.
        // A command text without exactly this piece stays unchanged and the list keeps its old
        // order.
        wgIdentyfikatora.replace(QStringLiteral("BY Nazwa_1,"), QStringLiteral("BY Bank_2, Nazwa_1,"));
        env.ustawTekstPolecenia(QStringLiteral("datKontrahenci"), wgIdentyfikatora, parametry);
        try {
            env.datKontrahenci(QStringLiteral("0"));
            pokazBiezacy();
            frmSzukajKontrahenta okno(rs(), true, this);
            formy::PokazModalnie(okno);
            // When the search leaves the set on no row, the number taken at the start stays in
            // force.
            if (!rs().Bof() && !rs().Eof()) numer = rs().liczba(QStringLiteral("Numer_kontrahenta"));
        } catch (...) {
            // Puts the usual text and list back first, then passes the error on to zObsluga.
            if (rs().otwarty()) rs().Close();
            env.ustawTekstPolecenia(QStringLiteral("datKontrahenci"), tekst, parametry);
            env.datKontrahenci(QStringLiteral("0"));
            pokazBiezacy();
            throw;
        }
        // The order matters: close, restore the text, then run, so that the reopened list is
        // sorted by name again.
        rs().Close();
        env.ustawTekstPolecenia(QStringLiteral("datKontrahenci"), tekst, parametry);
        env.datKontrahenci(QStringLiteral("0"));
        // Finds the same counterparty at its place in the other order; if it is no longer there,
        // the first row is taken.
        if (!ZnajdzOdPoczatku(rs(), [&](const db::Recordset& r) { return r.liczba(QStringLiteral("Numer_kontrahenta")) == numer; })
            && !pusta())
            rs().MoveFirst();
        pokazBiezacy();
        siatka_->setFocus();
    });
}

void frmKontrahenci::szukajPola(int klawisz) {
    // F5 accepts the beginning of an account and keeps the text of the previous question; F6 and
    // F7 want the whole number and start empty. The comparison uses the stored columns, so a NIP
    // has to be typed as stored, not as the grid displays it.
    if (klawisz == Qt::Key_F5)
        szukajPytaniem(QStringLiteral("Podaj początek szukanego rachunku"), false, QStringLiteral("Brak rachunku"),
                       [](const db::Recordset& r, const QString& o) { return r.tekst(QStringLiteral("Rachunek")).startsWith(o); });
    else if (klawisz == Qt::Key_F6)
        szukajPytaniem(QStringLiteral("Podaj szukany PESEL."), true, QStringLiteral("Brak klienta o numerze PESEL"),
                       [](const db::Recordset& r, const QString& o) { return r.tekst(QStringLiteral("PESEL")) == o; });
    else
        szukajPytaniem(QStringLiteral("Podaj szukany NIP."), true, QStringLiteral("Brak klienta o numerze NIP"),
                       [](const db::Recordset& r, const QString& o) { return r.tekst(QStringLiteral("NIP")) == o; });
}

// The event filter calls this only outside an edit, so Insert or Enter cannot start a second edit
// over an open one.
bool frmKontrahenci::klawisz(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F3: szukajNazwy(); return true;
    case Qt::Key_F4: szukajIdentyfikatora(); return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7: szukajPola(e->key()); return true;
    case Qt::Key_Insert: cmdAdd_Click(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts on the row only from the grid. Elsewhere it is left to the focused control
        // and the default button.
        if (focusWidget() == siatka_) {
            trybWyboru() ? cmdWybierz_Click() : cmdEdit_Click();
            return true;
        }
        return false;
    default: return ListaOkno::klawisz(e);
    }
}

bool frmKontrahenci::eventFilter(QObject* o, QEvent* e) {
    // The event is passed on afterwards in any case: the check may move the focus back but does
    // not stop the box from seeing its FocusOut.
    if (e->type() == QEvent::FocusOut && edycja() && !sprawdzanie_) poOpuszczeniu(o);
    return ListaOkno::eventFilter(o, e);
}

void frmKontrahenci::poOpuszczeniu(QObject* o) {
    const QString n = o->objectName();
    // The checks can move the focus or open a message, which sends further FocusOut events; the
    // flag keeps these from starting a check inside a check.
    sprawdzanie_ = true;
    if (n == QLatin1String("txtNumerBanku")) {
        // A refused bank number brings the operator back to its box. The bank name is read from
        // the row again either way.
        if (!SprawdzNumerBanku(rs(), txt("txtNumerBanku")->text())) txt("txtNumerBanku")->setFocus();
        txt("txtBank_1")->setText(rs().tekst(QStringLiteral("Bank_1")));
    } else if (n == QLatin1String("txtRachunek")) {
        // The check needs all three parts of the account, although just the last box is rewritten
        // with its result.
        PolaKontrahenta p;
        p.lk = txt("txtLk")->text();
        p.numerBanku = txt("txtNumerBanku")->text();
        p.rachunek = txt("txtRachunek")->text();
        txt("txtRachunek")->setText(SprawdzResztaRachunku(rs(), p));
    } else if (n == QLatin1String("txtNIP") && nowy_) {
        if (PytanieODuplikacieNIP(rs(), txt("txtNIP")->text(), pustaPrzyDodaniu_)) {
            // Set before the cancel, which reads it to find the counterparty that already has this
            // NIP.
            kryteriumPowrotu_ = txt("txtNIP")->text();
            // Reset here because the early return skips the reset at the end; left set, it would
            // switch off the field checks of later edits.
            sprawdzanie_ = false;
            cmdCancel_Click();
            return;
        }
    } else if (n == QLatin1String("Text2")) {
        const QString t = txt("Text2")->text();
        // A title that was already accepted is not checked again each time the focus leaves the
        // box. A refused one is not remembered, and the focus returns to it.
        if (t != tytulSprawdzony_) {
            if (SprawdzTytul(rs(), t)) tytulSprawdzony_ = t;
            else txt("Text2")->setFocus();
        }
    }
    sprawdzanie_ = false;
}

// Shared path of the dbf, xml and text imports: `czytaj` does the import and returns the summary
// to show.
void frmKontrahenci::import(const QString& etykieta, const std::function<QString(const QString&)>& czytaj,
                            const QString& filtr, const QString& nazwa) {
    const QString sciezka = dialogs().otworzPlik(QString(), QDir::home().filePath(nazwa), filtr);
    if (sciezka.isEmpty() || !PlikDoOdczytu(sciezka, true)) return;
    QString komunikat;
    // After an error there is neither a reload nor a summary.
    if (!zObsluga(etykieta, [&] { komunikat = czytaj(sciezka); })) return;
    // The reload comes before the summary, so the message appears over the new list. It has its
    // own error handling, and the summary is shown even if it fails.
    zObsluga(kTytul + QStringLiteral(" RefreshK"), [this] { RefreshK(); });
    MsgBox(komunikat);
}

// Writes from the database and leaves the list's set alone, so no reload follows. Success gives no
// message.
void frmKontrahenci::eksport(const QString& etykieta, const std::function<void(const QString&)>& pisz,
                             const QString& filtr, const QString& nazwa) {
    const QString sciezka = dialogs().zapiszPlik(QString(), QDir::home().filePath(nazwa), filtr);
    if (sciezka.isEmpty()) return;
    zObsluga(etykieta, [&] { pisz(sciezka); });
}

} // namespace klient::kontrahenci
