/*
 * Builds the settings dialog in code and moves values between its controls and the stored
 * parameter rows. The constructor makes six pages, connects the events and calls Form_Load; the
 * first showing runs Ekran, which fills the controls through the KluczOpcji table. On OK the
 * focused field is checked, stanKontrolek gathers the values through the same table, ZaplanujZapis
 * accepts or refuses them and WykonajZapis carries out the plan. Control names join the table to
 * the widgets, so a control renamed here is no longer found when loading or saving.
 */
#include "shell/formy/frmOptions.h"
#include "transmission/formy/frmModemy.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/DrukarkaQt.h"
#include "common/formy/DrzewoKatalogow.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "common/formy/frmDaneBanku.h"
#include "shell/NaglowekKlienta.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace klient::shell {

// Keeps the fixed-pitch families alone. An empty result makes Form_Load show its message about
// printer drivers.
QStringList FontyDrukarki() {
    QStringList wynik;
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(f)) wynik << f;
    return wynik;
}

namespace {

// Turns the UTF-8 texts of the tables below into QString; QStringLiteral takes literals and cannot
// be used on a table entry.
QString U(const char* t) { return QString::fromUtf8(t); }

// The page of one tab, holding the tab's frames.
QWidget* strona(QStackedWidget* stos, int i) {
    // The page gets its parent, and so its owner, from addWidget. The number i goes into the
    // object name alone: the place in the stack follows from the order of the calls.
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
    new QVBoxLayout(w);
    stos->addWidget(w);
    return w;
}

using formy::ramka;
using formy::wstaw;
const auto wiersz = formy::wierszZEtykieta;

const QString Tytul = QStringLiteral("Parametry programu");

} // namespace

// Gives a control one name in two places: the Qt object name, which eventFilter and
// sprawdzPoleZFokusem compare, and the key in kontrolki_. Names must therefore be unique in the
// dialog. The control comes back with its own type, so creating and naming fit in one expression.
template <class T>
T* frmOptions::dodaj(T* w, const QString& nazwa) {
    w->setObjectName(nazwa);
    kontrolki_.insert(nazwa, w);
    return w;
}

frmOptions::frmOptions(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(Tytul);

    auto* uklad = new QVBoxLayout(this);
    tbsOptions_ = new QTabBar(this);
    tbsOptions_->setObjectName(QStringLiteral("tbsOptions"));
    strony_ = new QStackedWidget(this);
    uklad->addWidget(tbsOptions_);
    uklad->addWidget(strony_);

    // The order matters: each call appends one tab and one page, and tbsOptions_Click finds the
    // page by the tab's position.
    zakladkaTransmisja();
    zakladkaPrzelewy();
    zakladkaDaneKlienta();
    zakladkaPozostale();
    zakladkaImportEksport();
    zakladkaOgolne();

    // Buttons under the tabs.
    const auto przycisk = [this](const QString& nazwa, const QString& tekst) {
        return dodaj(formy::przycisk(this, nazwa, tekst), nazwa);
    };
    QPushButton* cmdOK = przycisk(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setDefault(true);   // Enter in a field accepts the settings
    QPushButton* cmdCancel = przycisk(QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));
    QPushButton* cmdDomyslne = przycisk(QStringLiteral("cmdDomyslne"), QStringLiteral("&Domyślne"));
    uklad->addLayout(formy::rzadPrzyciskow({cmdOK, cmdCancel, cmdDomyslne}));
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(cmdDomyslne, &QPushButton::clicked, this, &frmOptions::cmdDomyslne_Click);

    // Events that keep dependent controls in step.
    connect(&formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkTCP")), &QCheckBox::toggled, this, &frmOptions::chkTCP_Click);
    connect(&formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkAutowyplata")), &QCheckBox::toggled, this,
            &frmOptions::chkAutowyplata_Click);
    // textChanged also follows setText, so a stored value put in by Ekran is checked in the same
    // way as a typed one.
    connect(&formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtTimeOut")), &QLineEdit::textChanged, this,
            &frmOptions::txtTimeOut_Change);
    // Connected after the tabs are added, because the first tab added already emits
    // currentChanged. Form_Load makes the first call itself.
    connect(tbsOptions_, &QTabBar::currentChanged, this, &frmOptions::tbsOptions_Click);

    // Keys go through the form first (Ctrl+Tab), and leaving a checked field runs its check.
    installEventFilter(this);
    // Reaches the controls that exist at this moment. One created later would miss both the
    // Ctrl+Tab handling and the check on leaving, so this has to follow the building of all the
    // tabs and buttons.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    formy::UstawOknoStale(*this);
    // Comes last, since it fills and hides controls made above.
    Form_Load();
}

// A maks of 0 sets no limit here and leaves the one QLineEdit has by itself. With gwiazdki the
// text is shown as stars, but text() still returns it in full.
QLineEdit* frmOptions::pole(const char* nazwa, int maks, bool gwiazdki) {
    auto* e = dodaj(new QLineEdit, U(nazwa));
    if (maks > 0) e->setMaxLength(maks);
    if (gwiazdki) e->setEchoMode(QLineEdit::Password);
    return e;
}

QCheckBox* frmOptions::znacznik(const char* nazwa, const char* tekst) { return dodaj(new QCheckBox(U(tekst)), U(nazwa)); }

// Editable, so that setCurrentText can show a stored value missing from the list; a plain combo
// box would ignore such a value.
QComboBox* frmOptions::lista(const char* nazwa) {
    auto* c = dodaj(new QComboBox, U(nazwa));
    c->setEditable(true);
    return c;
}

// Tab 1: "&Transmisja"
void frmOptions::zakladkaTransmisja() {
    tbsOptions_->addTab(QStringLiteral("&Transmisja"));
    QWidget* s = strona(strony_, 0);
    QGroupBox* r = ramka(s, QStringLiteral("Parametry transmisji"));
    wstaw(r, znacznik("chkTCP", "Połączenie protokołem TCP"));
    wstaw(r, wiersz(U("Liczba prób:"), pole("txtLiczba_prob", 3)));
    wstaw(r, wiersz(U("Z ilu transmisji przeglądać przelewy w czasie obróbki danych:"), pole("txtzIluTransmisji")));

    // The frame for TCP and the one for modems are both built here; chkTCP_Click shows one and
    // hides the other.
    FrameTCP_ = new QGroupBox(r);
    FrameTCP_->setObjectName(QStringLiteral("FrameTCP"));
    auto* siatka = new QGridLayout(FrameTCP_);
    siatka->addWidget(new QLabel(U("Łącze postawowe")), 0, 1);
    siatka->addWidget(new QLabel(U("Łącze zapasowe")), 0, 2);
    const char* wiersze[][3] = {{"Nazwa połączenia Dial-Up:", "txtPPPolaczenie", "txtPPPolaczenie2"},
                                {"Nazwa serwera:", "txtTCPServer", "txtTCPServer2"},
                                {"Numer portu:", "txtTCPPort", "txtTCPPort2"}};
    for (int i = 0; i < 3; ++i) {
        // Server names and ports are shown as stars, while the connection names in row 0 stay
        // readable.
        const bool gwiazdki = i > 0;
        siatka->addWidget(new QLabel(U(wiersze[i][0])), i + 1, 0);
        // Row 0 of the grid holds the two headings, so entry i goes to row i + 1: the port, entry
        // 2, stands in row 3 and the check boxes follow in rows 4 and 5.
        siatka->addWidget(pole(wiersze[i][1], 0, gwiazdki), i + 1, 1);
        siatka->addWidget(pole(wiersze[i][2], 0, gwiazdki), i + 1, 2);
    }
    siatka->addWidget(znacznik("chkTransmisjaWybor", "Daj możliwość &wyboru typu połączenia"), 4, 0, 1, 3);
    siatka->addWidget(znacznik("chkPortLokalny", "Serwis lokalny losowy"), 5, 0, 1, 3);
    wstaw(r, FrameTCP_);

    FrameCOM_ = new QGroupBox(r);
    FrameCOM_->setObjectName(QStringLiteral("FrameCOM"));
    auto* com = new QVBoxLayout(FrameCOM_);
    auto* cmdModemy = dodaj(new QPushButton(QStringLiteral("Lista &modemów")), QStringLiteral("cmdModemy"));
    com->addWidget(cmdModemy);
    // This frame lies inside FrameCOM_ and disappears with it.
    FrameTelefony_ = new QGroupBox(U("Numery telefonów pod jakimi funkcjonuje Telvano"), FrameCOM_);
    FrameTelefony_->setObjectName(QStringLiteral("FrameTelefony"));
    auto* tel = new QVBoxLayout(FrameTelefony_);
    for (const char* t : {"txtTelefon1", "txtTelefon2", "txtTelefon3"}) tel->addWidget(pole(t, 50, true));
    com->addWidget(FrameTelefony_);
    com->addWidget(znacznik("chkStalyNumer", "Numery na stałe przydzielone do modemów"));
    wstaw(r, FrameCOM_);

    wstaw(r, wiersz(U("&Czas między kolejnymi próbami połączeń:"), pole("txtTimeOut", 3)));
    wstaw(r, wiersz(U("&Maksymalna liczba przelewów do wysłania w jednej transmisji:"), pole("txtPrzelewow", 5)));
    wstaw(r, znacznik("chkAutomatycznyWyciag", "Zawsze w pierwszej transmisji danego dnia ściągaj historię operacji"));
    connect(cmdModemy, &QPushButton::clicked, this, &frmOptions::cmdModemy_Click);
}

// Tab 2: "&Przelewy"
void frmOptions::zakladkaPrzelewy() {
    tbsOptions_->addTab(QStringLiteral("&Przelewy"));
    QWidget* s = strona(strony_, 1);
    QGroupBox* r = ramka(s, QStringLiteral("Parametry przelewów"));
    // A new row here makes a check box, but its value is loaded and stored only when the
    // KluczOpcji table has an entry with the same control name.
    const char* znaczniki[][2] = {
        {"chkKontrahent", "Nume&r kontrahenta w tytule przelewu"},
        {"chkPamiec", "Pamiętać t&ytuł ostatniego przelewu"},
        {"chkPytanieTypPrzelewu", "Możliwość &wyboru typu przelewu"},
        {"chkWalutaPrzelewu", "Możliwość wybor&u waluty przelewu"},
        {"chkPDFCzyKto", "Drukuj autoryzacje na potwierdzeniu PDF"},
        {"chkZaznaczanieNiezamknietej", "&Możliwość zaznaczania przelewów z paczki niezamkniętej"},
        {"chkDataWyslania", "&W archiwum na liście data planowania/wysłania"},
        {"chkEdycjaNadawcy", "&Możliwość ed&ycji danych nadawcy na przelewie"},
        {"chkAkceptapcjaJakPodpis", "Mod&yfikacja usuwa zaznaczenie"},
        {"chkAutowyplata", "Dostępne składanie dyspozycji autowypłaty"},
        {"chkPrzelewyWielopozycyjne", "&Pokaż klawisz sumatora kwot"},
        {"chkSygnalizacjaBrakuSrodkow", "&Sygnalizacja braku środków"},
        {"chkFormatka", "Wydruk przelewu nową &formatką"},
        {"chkPaczki", "&Wysyłać przelewy tylko z transzy"},
    };
    for (const auto& z : znaczniki) wstaw(r, znacznik(z[0], z[1]));
    wstaw(r, wiersz(U("Domyśny indeks w kolejce przelewów:"), lista("cboIndeksPrzelewow")));
    wstaw(r, wiersz(U("Ostatni numer przelewu:"), pole("txtNumerPrzelewu", 6)));
}

// Tab 3: "Dane &klienta"
void frmOptions::zakladkaDaneKlienta() {
    tbsOptions_->addTab(QStringLiteral("Dane &klienta"));
    QWidget* s = strona(strony_, 2);
    QGroupBox* r = ramka(s, U("Nagłówek programu klienta"));
    for (const char* n : {"txtNazwa1", "txtNazwa2", "txtNazwa3", "txtNazwa4"}) {
        QLineEdit* e = pole(n, 35);
        // The four name lines are locked until cmdZmien_Click enables them.
        e->setEnabled(false);
        wstaw(r, e);
    }
    QLineEdit* txtAuto = pole("txtAuto");
    // Read-only for the operator; the program still sets the text, for example in
    // cmdWczytaj_Click.
    txtAuto->setReadOnly(true);
    wstaw(r, wiersz(U("Typ autoryzacji:"), txtAuto));
    QLineEdit* txtNrkli = pole("txtNrkli");
    txtNrkli->setReadOnly(true);
    wstaw(r, wiersz(U("Numer klienta:"), txtNrkli));
    auto* przyciski = new QHBoxLayout;
    auto* cmdZmien = dodaj(new QPushButton(QStringLiteral("&Zmień")), QStringLiteral("cmdZmien"));
    auto* cmdWczytaj = dodaj(new QPushButton(QStringLiteral("&Wczytaj")), QStringLiteral("cmdWczytaj"));
    przyciski->addWidget(cmdZmien);
    przyciski->addWidget(cmdWczytaj);
    przyciski->addStretch();
    wstaw(r, przyciski);
    wstaw(s, wiersz(U("Nazwa okna:"), pole("txtNazwaOkna", 15)));
    wstaw(s, znacznik("chkHaslo", "W &czasie logowania domyślnie ustaw się na haśle"));
    wstaw(s, znacznik("chkNoweRachunkiDlaWszystkichOperatorow",
                      "&Udostępnij wszystkie rachunki nowym operatorom, nowe rachunki przydziel wszystkim operatorom"));
    connect(cmdZmien, &QPushButton::clicked, this, &frmOptions::cmdZmien_Click);
    connect(cmdWczytaj, &QPushButton::clicked, this, &frmOptions::cmdWczytaj_Click);
}

// Tab 4: "P&ozostałe parametry"
void frmOptions::zakladkaPozostale() {
    tbsOptions_->addTab(QStringLiteral("P&ozostałe parametry"));
    QWidget* s = strona(strony_, 3);
    wstaw(s, znacznik("chkHasloKontrola", "Kontrola hasła do logowania"));
    // This frame, FramePrzelewy_ and FrameKlucz_ are built in each edition; Form_Load decides
    // which of them are shown.
    FrameZlecenia_ = ramka(s, QString(), QStringLiteral("FrameZlecenia"));
    wstaw(FrameZlecenia_, wiersz(U("Licznia dni po likwidacji lokaty, po których kasować rachunek:"), lista("cbUsunRachunki")));
    wstaw(FrameZlecenia_, wiersz(U("Ostatni numer zlecenia:"), pole("txtNumerZlecenia", 6)));
    QGroupBox* wydruki = ramka(s, U("Parametry wydruków"));
    wstaw(wydruki, wiersz(U("Czcionka na wydrukach:"), lista("cboFonty")));
    wstaw(wydruki, wiersz(U("Wielkość czcionki:"), lista("cboFontSize")));
    wstaw(wydruki, znacznik("chkWyciagOdstep", "Dodatkowy odstęp na wydruku wyciągów i liście przelewów"));
    FramePrzelewy_ = ramka(s, U("Typ pliku z przesyłanymi przelewami dla banku"), QStringLiteral("FramePrzelewy"));
    wstaw(FramePrzelewy_, znacznik("chkTypInterfejsu", "Plik z przelewami nieszyfrowany, brak  autoryzacji przelewów"));
    wstaw(FramePrzelewy_, znacznik("chkMozlowoscEdycjiRachunku", "&Możliwość edycji opisu rachunku"));
    FrameKlucz_ = ramka(s, QString(), QStringLiteral("FrameKlucz"));
    // No length limit on the boxes: a path too long is refused at saving, not cut.
    wstaw(FrameKlucz_, wiersz(U("Katalog z plikiem do autoryzacji:"), pole("txtKatalogAutoryzacji")));
    wstaw(FrameKlucz_, wiersz(U("Plik z kluczem RSA:"), pole("txtPlikRSA")));
}

// Tab 5: "&Import/Eksport"
void frmOptions::zakladkaImportEksport() {
    tbsOptions_->addTab(QStringLiteral("&Import/Eksport"));
    QWidget* s = strona(strony_, 4);
    QGroupBox* r = ramka(s, QStringLiteral("Eksport/Import przelewów"));
    auto* strony = new QHBoxLayout;
    const QString podpowiedzRamki = QStringLiteral("Wybór standartu znaków w plikach eksportowanych");
    const char* podpowiedzi[] = {"Plik eksportowany w stronie kodowej 1250", "Plik eksportowany w stronie kodowej CP 852",
                                 "Plik eksportowany w stronie kodowej Mazowia"};
    // Builds one group of three radio buttons named like "optExport(0)" to "optExport(2)". The
    // number in the name is the value that Ekran selects by and stanKontrolek gives back: 0 for
    // 1250, 1 for CP852, 2 for Mazovia. Changing the order of the texts would change the meaning
    // of settings already stored.
    const auto opcje = [&](const char* tytul, const char* nazwa, const char* const (&teksty)[3]) {
        auto* g = new QGroupBox(U(tytul));
        g->setToolTip(podpowiedzRamki);
        auto* l = new QVBoxLayout(g);
        auto* grupa = new QButtonGroup(g);
        for (int i = 0; i < 3; ++i) {
            auto* o = dodaj(new QRadioButton(U(teksty[i])), QStringLiteral("%1(%2)").arg(U(nazwa)).arg(i));
            o->setToolTip(U(podpowiedzi[i]));
            grupa->addButton(o, i);
            l->addWidget(o);
        }
        strony->addWidget(g);
    };
    // Both groups stand on one page, so their access keys differ: 1, L and M for export, 2, N and
    // V for import.
    const char* const eksport[3] = {"&1250", "&Latin 2 (CP852)", "&Mazovia"};
    const char* const import[3] = {"1&250", "Lati&n 2 (CP852)", "Mazo&via"};
    opcje("Eksport", "optExport", eksport);
    opcje("Import", "optImport", import);
    wstaw(r, strony);
    QGroupBox* wczytaj = ramka(r, U("Domyślny plik z przelewami do wczytania (import)"));
    wstaw(wczytaj, pole("txtPlik"));
    wstaw(r, znacznik("chkAktualizujKontrahentow", "Akt&ualizuj bazę kontrahentów w czasie wczytywania"));
    wstaw(r, znacznik("chkUsunPlik", "Pytaj się czy &usuwać wczytany plik"));
    QGroupBox* zapisz = ramka(r, U("Domyślny plik z przelewami do zapisu (eksport)"));
    wstaw(zapisz, pole("txtPlikExport"));
    wstaw(r, znacznik("chkElixirNrDok", "Do plików z wyciągiem w formacie ELIXIR-O dodaj nr referencyjny dokumentu"));
    wstaw(r, znacznik("chkUsunPrzecinek", "W wyciągach w pliku lines.txt w polu tytułem zamień przecinek na kropkę"));
    wstaw(r, znacznik("chkPracaWstrukturze", "Praca w strukturze"));
}

// Tab 6: "&Ogólne"
void frmOptions::zakladkaOgolne() {
    tbsOptions_->addTab(QStringLiteral("&Ogólne"));
    QWidget* s = strona(strony_, 5);
    QGroupBox* bank = ramka(s, QStringLiteral("Dane banku"));
    QLineEdit* nazwa = pole("txtNazwaBanku");
    wstaw(bank, wiersz(U("Nazwa banku:"), nazwa));
    for (const char* n : {"txtNazwaBanku2", "txtNazwaBanku3"}) wstaw(bank, pole(n));
    wstaw(bank, wiersz(U("Numer rozliczeniowy banku:"), pole("txtNumerBanku")));
    // The bank's data are changed through the dialog that CmdZmienDaneBanku_Click opens, not in
    // these boxes.
    for (const char* n : {"txtNazwaBanku", "txtNazwaBanku2", "txtNazwaBanku3", "txtNumerBanku"})
        formy::kontrolka<QLineEdit>(*this, U(n)).setReadOnly(true);
    auto* zmienBank = dodaj(new QPushButton(QStringLiteral("Zmi&eń dane banku")), QStringLiteral("CmdZmienDaneBanku"));
    wstaw(bank, zmienBank);
    connect(zmienBank, &QPushButton::clicked, this, &frmOptions::CmdZmienDaneBanku_Click);

    QGroupBox* kopie = ramka(s, U("Parametry zabezpieczenia bazy"));
    wstaw(kopie, znacznik("chkBackup", "Codzienne przy pierwszym uruchomieniu zabezpiecz bazę do katalogu"));
    Drive1_ = dodaj(new QComboBox, QStringLiteral("Drive1"));
    // On a Unix system the list has one entry, "/".
    for (const QFileInfo& d : QDir::drives()) Drive1_->addItem(QDir::toNativeSeparators(d.absoluteFilePath()));
    wstaw(kopie, Drive1_);
    Dir1_ = dodaj(new formy::DrzewoKatalogow, QStringLiteral("Dir1"));
    Dir1_->setMinimumHeight(140);
    wstaw(kopie, Dir1_);
    wstaw(s, wiersz(U("Autoredukcja danych starszych niż (liczba miesięcy, 0 brak):"), pole("txtCzasRedukcji")));
    // activated comes from a choice by the operator and not from setCurrentIndex. With
    // currentIndexChanged, ustawKatalogKopii would set off Drive1_Change while loading.
    connect(Drive1_, &QComboBox::activated, this, [this] { Drive1_Change(); });
    // The chosen folder is copied to katalogKopii_, which is what gets saved; the tree itself is
    // not asked again.
    connect(Dir1_, &formy::DrzewoKatalogow::wybrany, this,
            [this](const QString& k) { katalogKopii_ = QDir::toNativeSeparators(k); });
}

void frmOptions::Form_Load() {
    // While this is false the first showing still has to fill the controls, and
    // chkAutowyplata_Click stays silent.
    aktywowany_ = false;
    naglowekWczytany_ = false;
    KursorNormalny();
    const Globalne& g = G();
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwaBanku")).setText(g.NazwaBanku1);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNumerBanku")).setText(g.NumerBanku);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwaBanku2")).setText(g.NazwaBanku2);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwaBanku3")).setText(g.NazwaBanku3);
    // A failure to read the numbers leaves the two boxes empty, and the rest of the form is still
    // set up.
    zObsluga(Tytul + QStringLiteral(" Form_Load"), [&] {
        numery_ = CzytajOstatnieNumery();
        formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNumerPrzelewu")).setText(QString::number(numery_.przelew));
        formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNumerZlecenia")).setText(QString::number(numery_.zlecenie));
    });

    const QStringList fonty = FontyDrukarki();
    // Without a fixed-pitch font both font lists stay empty, but the dialog opens and the other
    // settings can be changed.
    if (fonty.isEmpty()) {
        MsgBox(QStringLiteral("Program wymaga zainstalowania sterowników do drukarki\r\nDrukarka nie musi być obecna"),
               Przyciski::OK, Ikona::Stop);
    } else {
        formy::kontrolka<QComboBox>(*this, QStringLiteral("cboFonty")).addItems(fonty);
        formy::kontrolka<QComboBox>(*this, QStringLiteral("cboFontSize")).addItems(WpisyWielkosciFontu());
    }
    // The edition and the file kind decide what is offered; the tabs are mapped to
    // their pages even when the font list failed.
    if (!g.TerminalKlienta) {
        // The tab goes but its page stays in the stack, so from here on page numbers are one above
        // tab numbers. The controls on that page still exist, and loading and saving go on using
        // them.
        bezTransmisji_ = true;
        // Removing the current tab emits currentChanged; the signal is held back because
        // tbsOptions_Click is called below, once everything is ready.
        const QSignalBlocker b(tbsOptions_);
        tbsOptions_->removeTab(0);
    }
    // The transfer-file frame and the orders frame exclude each other: the client terminal shows
    // the second, the other edition the first.
    FramePrzelewy_->setVisible(!g.TerminalKlienta);
    FrameZlecenia_->setVisible(g.TerminalKlienta);
    FrameKlucz_->setVisible(!g.UproszczonePrzelewy);
    // An empty combo box selects its first entry when entries arrive, so that entry stands until
    // Ekran finds a stored value.
    formy::kontrolka<QComboBox>(*this, QStringLiteral("cboIndeksPrzelewow")).addItems(WpisyIndeksuPrzelewow());
    formy::kontrolka<QComboBox>(*this, QStringLiteral("cbUsunRachunki")).addItems(WpisyUsuwaniaRachunkow());
    tbsOptions_Click();
}

void frmOptions::tbsOptions_Click() {
    // With the transmission tab removed, tab 0 is page 1, the transfers. With all six tabs the
    // numbers are equal.
    const int biezaca = tbsOptions_->currentIndex() + (bezTransmisji_ ? 1 : 0);
    // Controls on the other pages are disabled, not emptied, so stanKontrolek still reads their
    // values.
    for (int i = 0; i < strony_->count(); ++i) strony_->widget(i)->setEnabled(i == biezaca);
    strony_->setCurrentIndex(biezaca);
}

void frmOptions::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The controls are filled once; coming back from the bank-data dialog or another
    // window keeps what the operator has typed and not yet stored.
    if (!aktywowany_) {
        // Runs before the flag is set, so that ticking chkAutowyplata from a stored value does not
        // bring up the message meant for the operator's own click.
        Ekran();
        aktywowany_ = true;
    }
}

bool frmOptions::eventFilter(QObject* o, QEvent* e) {
    // A key that the focused control leaves unused goes on to its parents: it is looked
    // at once, where it arrives.
    if (e->type() == QEvent::KeyPress && e != obsluzonyKlawisz_) {
        // The filter sits on the dialog and on its children, so one key press can pass here
        // several times. Without this mark a single Ctrl+Tab could move by more than one tab.
        obsluzonyKlawisz_ = e;
        // The mark is an address, and a later event may get the same one. It is forgotten as soon
        // as control is back in the event loop, so the next key press is not taken for the old
        // one.
        QTimer::singleShot(0, this, [this] { obsluzonyKlawisz_ = nullptr; });
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            const int n = tbsOptions_->count();
            // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with the Shift modifier is
            // taken as backwards too.
            const bool wstecz = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            // Goes round at both ends. With six tabs, back from 0 gives (0 + 5) % 6 = 5 and
            // forward from 5 gives 6 % 6 = 0; adding n - 1 avoids a negative remainder.
            tbsOptions_->setCurrentIndex((tbsOptions_->currentIndex() + (wstecz ? n - 1 : 1)) % n);
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto powod = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup menu does not count as leaving the field,
        // so no check runs and no message appears then.
        if (powod == Qt::ActiveWindowFocusReason || powod == Qt::PopupFocusReason) return QDialog::eventFilter(o, e);
        const QString nazwa = o->objectName();
        bool przyjete = true;
        if (nazwa == QLatin1String("txtCzasRedukcji")) przyjete = txtCzasRedukcji_Validate();
        else if (nazwa == QLatin1String("txtKatalogAutoryzacji")) przyjete = txtKatalogAutoryzacji_Validate();
        else if (nazwa == QLatin1String("chkTypInterfejsu")) chkTypInterfejsu_Validate();
        if (!przyjete) {
            auto* w = static_cast<QWidget*>(o);
            // The focus is still on its way to the next control, so it is brought back after this
            // event has ended. With w as the context the call is dropped if the control is gone by
            // then.
            QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmOptions::Ekran() {
    Klepsydra();
    zObsluga(Tytul + QStringLiteral(" Ekran"), [&] {
        // A row whose key is not in the table is passed over, and so is one for which
        // WartoscKontrolki gives no value; the control then keeps what it had.
        for (const WierszParametru& w : CzytajWierszeParametrow()) {
            const KluczOpcji* k = kluczOpcji(w.klucz);
            if (!k) continue;
            const std::optional<QString> v = WartoscKontrolki(*k, PrzytnijSpacje(w.wartosc));
            if (!v) continue;
            const QString nazwa = QString::fromUtf8(k->kontrolka);
            if (nazwa == QLatin1String("Dir1")) {
                ustawKatalogKopii(*v);
            } else if (k->klasa == KlasaKlucza::StronaKodowa) {
                // The value completes the button's name: "1" selects "optExport(1)". It has to be
                // 0, 1 or 2, as there are three buttons. This branch stands before the casts
                // because no control bears the bare name.
                formy::kontrolka<QRadioButton>(*this, nazwa + QStringLiteral("(%1)").arg(*v)).setChecked(true);
            } else if (auto* c = qobject_cast<QCheckBox*>(kontrolka(nazwa))) {
                c->setChecked(*v == QLatin1String("1"));
                // toggled comes only when the state changes. A stored 0 on a box already clear
                // would send nothing and leave both connection frames visible, hence the direct
                // call.
                if (nazwa == QLatin1String("chkTCP")) chkTCP_Click();
            } else if (auto* e = qobject_cast<QLineEdit*>(kontrolka(nazwa))) {
                e->setText(*v);
            } else if (nazwa == QLatin1String("cboFonty")) {
                // The box shows the family really printed with; the stored name is kept
                // unless another family is chosen.
                fontZapisany_ = *v;
                fontPokazany_ = formy::DrukarkaQt::rodzinaCzcionki(*v);
                formy::kontrolka<QComboBox>(*this, nazwa).setCurrentText(fontPokazany_);
            } else if (auto* l = qobject_cast<QComboBox*>(kontrolka(nazwa))) {
                l->setCurrentText(*v);
            }
        }
    });
    // Loading does not pass through chkTypInterfejsu_Validate, so the dependent box is set here.
    // It waits until the loop ends because the two rows may come in either order.
    kontrolka(QStringLiteral("chkMozlowoscEdycjiRachunku"))
        ->setEnabled(formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkTypInterfejsu")).isChecked());
    KursorNormalny();
}

void frmOptions::ustawKatalogKopii(const QString& sciezka) {
    // A folder not there now (on a drive not plugged in, say) stays the one stored until
    // the operator chooses another; the tree then shows none.
    katalogKopii_ = sciezka;
    // For a folder that exists, the drive box and the tree are moved to it, and the path is kept
    // in cleaned form: "/dane/x/../kopie" becomes "/dane/kopie".
    const QFileInfo f(sciezka);
    if (!f.isDir()) return;
    const QString korzen = QDir::toNativeSeparators(QDir(f.absoluteFilePath()).rootPath());
    const int i = Drive1_->findText(korzen);
    // A root missing from the list leaves the drive box as it was; the tree still opens the
    // folder.
    if (i >= 0) Drive1_->setCurrentIndex(i);
    Dir1_->pokaz(f.absoluteFilePath());
    katalogKopii_ = QDir::toNativeSeparators(QDir::cleanPath(f.absoluteFilePath()));
}

StanKontrolek frmOptions::stanKontrolek() const {
    StanKontrolek s;
    for (const KluczOpcji& k : KluczeOpcji()) {
        const QString nazwa = QString::fromUtf8(k.kontrolka);
        // The bank's data are not taken from the boxes; Zapisz passes them on from the globals.
        if (k.klasa == KlasaKlucza::Bank) continue;
        if (nazwa == QLatin1String("Dir1")) {
            // Read from the member and not from the tree, which may show nothing when the stored
            // folder is absent.
            s.insert(nazwa, katalogKopii_);
        } else if (k.klasa == KlasaKlucza::StronaKodowa) {
            for (int i = 0; i < 3; ++i)
                if (formy::kontrolka<QRadioButton>(*this, nazwa + QStringLiteral("(%1)").arg(i)).isChecked())
                    s.insert(nazwa, QString::number(i));
            // With no button selected the value is 0, that is 1250.
            if (!s.contains(nazwa)) s.insert(nazwa, QStringLiteral("0"));
        } else if (auto* c = qobject_cast<QCheckBox*>(kontrolka(nazwa))) {
            s.insert(nazwa, c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (auto* e = qobject_cast<QLineEdit*>(kontrolka(nazwa))) {
            s.insert(nazwa, e->text());
        } else if (auto* l = qobject_cast<QComboBox*>(kontrolka(nazwa))) {
            // With A stored and B shown in its place, leaving the box alone gives back A, while
            // choosing C gives C. Without this, every save would replace the stored font by the
            // substitute.
            const bool tenSamFont = nazwa == QLatin1String("cboFonty") && !fontPokazany_.isEmpty()
                                    && l->currentText() == fontPokazany_;
            s.insert(nazwa, tenSamFont ? fontZapisany_ : l->currentText());
        }
    }
    return s;
}

// Returns true when the settings were stored. On a refusal or an error it returns false with the
// normal pointer restored, and the dialog stays open with what was typed.
bool frmOptions::Zapisz() {
    Klepsydra();
    const Globalne& g = G();
    StanOpcji stan;
    stan.kontrolki = stanKontrolek();
    stan.nazwaBanku1 = g.NazwaBanku1;
    stan.nazwaBanku2 = g.NazwaBanku2;
    stan.nazwaBanku3 = g.NazwaBanku3;
    stan.numerBanku = g.NumerBanku;
    stan.naglowekWczytany = naglowekWczytany_;
    stan.numery = numery_;
    // The two last numbers travel as typed text beside the numbers read at loading, so the plan
    // has both to work with.
    stan.numerPrzelewu = formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNumerPrzelewu")).text();
    stan.numerZlecenia = formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNumerZlecenia")).text();
    PlanZapisu plan;
    const bool wykonane = zObsluga(Tytul + QStringLiteral(" Zapisz"), [&] {
        // The rows are read afresh and the whole plan is made before anything is written, so a
        // refusal leaves the stored settings untouched.
        plan = ZaplanujZapis(CzytajWierszeParametrow(), stan);
        // This leaves the lambda alone and counts as success for zObsluga, which is why
        // plan.odmowa is looked at again below.
        if (plan.odmowa) return;
        WykonajZapis(plan);
        // Remembers the numbers just written, because the dialog may save again: cmdModemy_Click
        // stores and leaves it open.
        if (plan.przelew) numery_.przelew = *plan.przelew;
        if (plan.zlecenie) numery_.zlecenie = *plan.zlecenie;
    });
    if (!wykonane) {
        KursorNormalny();
        return false;
    }
    if (plan.odmowa) {
        MsgBox(plan.komunikat);
        // The refused field gets back the text given by the plan and takes the focus. A plan that
        // names a control other than a line edit changes nothing on the form.
        if (auto* e = qobject_cast<QLineEdit*>(kontrolka(plan.kontrolka))) {
            e->setText(plan.przywroc);
            e->setFocus();
        }
        KursorNormalny();
        return false;
    }
    PrzetworzZdarzenia();
    return true;
}

// A button pressed while the focus stands in a checked field runs that field's check first.
bool frmOptions::sprawdzPoleZFokusem() {
    // Enter presses the default button without moving the focus, so the field being edited gets no
    // FocusOut and eventFilter has not checked it.
    QWidget* f = focusWidget();
    if (!f) return true;
    if (f->objectName() == QLatin1String("txtCzasRedukcji")) return txtCzasRedukcji_Validate();
    if (f->objectName() == QLatin1String("txtKatalogAutoryzacji")) return txtKatalogAutoryzacji_Validate();
    if (f->objectName() == QLatin1String("chkTypInterfejsu")) return chkTypInterfejsu_Validate();
    return true;
}

void frmOptions::cmdOK_Click() {
    // The check comes before saving because it can change a field: a separator is added to the
    // authorisation folder, and a dependent box may be cleared.
    if (!sprawdzPoleZFokusem()) return;
    if (!Zapisz()) return;
    // Zapisz leaves the busy pointer on when it succeeds.
    KursorNormalny();
    accept();
}

void frmOptions::cmdCancel_Click() { reject(); }

// Closes without saving, but what cmdModemy_Click has already stored is not taken back.
void frmOptions::reject() { QDialog::reject(); }

void frmOptions::cmdDomyslne_Click() {
    if (MsgBox(QStringLiteral("Ustawić wszystie wartości domyślne ?"), Przyciski::TakNie, Ikona::Pytanie, QString(), 1)
        != Odpowiedz::Tak)
        return;
    // After success the controls are filled again from the rows, which replaces values typed but
    // not yet saved. After a failure the form stays as it was.
    if (zObsluga(Tytul + QStringLiteral(" cmdDomyslne_Click"), [] { PrzywrocDomyslne(); })) Ekran();
}

void frmOptions::cmdWczytaj_Click() {
    const std::optional<NaglowekKlienta> h = WczytajNaglowekKlienta();
    // Without a header the boxes and the flag keep their state.
    if (!h) return;
    // The list counts from 0 and the boxes from 1, so nazwy[0] goes to txtNazwa1. value() gives an
    // empty text for a line that is not there.
    for (int i = 0; i < 4; ++i)
        formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwa%1").arg(i + 1)).setText(h->nazwy.value(i));
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNrkli")).setText(h->numerKlienta);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtAuto")).setText(TekstAutoryzacji(h->trybAutoryzacji));
    // Up to now the header is in the controls alone; this flag tells ZaplanujZapis at the next
    // save that it was loaded.
    naglowekWczytany_ = true;
}

void frmOptions::cmdModemy_Click() {
    // Whatever changed is stored now, whatever the operator does later with the dialog.
    Zapisz();
    // Opened whatever Zapisz returned, so a refused save does not keep the operator from the modem
    // list.
    transmisja::PokazListeModemow(this);
}

void frmOptions::cmdZmien_Click() {
    auto* pierwsza = &formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwa1"));
    // The first name box serves as the state of the button: locked means this press unlocks all
    // four, otherwise it locks them. The texts themselves are stored by Zapisz with the other
    // settings, not by the second press.
    const bool odblokowane = !pierwsza->isEnabled();
    for (int i = 1; i <= 4; ++i) kontrolka(QStringLiteral("txtNazwa%1").arg(i))->setEnabled(odblokowane);
    auto* cmdZmien = &formy::kontrolka<QPushButton>(*this, QStringLiteral("cmdZmien"));
    if (odblokowane) {
        cmdZmien->setText(QStringLiteral("&Zapisz"));
        pierwsza->selectAll();
        pierwsza->setFocus();
    } else {
        cmdZmien->setText(QStringLiteral("&Zmień"));
    }
}

void frmOptions::CmdZmienDaneBanku_Click() {
    if (!Mamprawo(1, true)) return;
    Globalne& g = G();
    g.TytulDialogu = QStringLiteral("Modyfikacja danych banku");
    formy::PokazDaneBanku(this);
    // The boxes are filled again from the globals, the same place from which Zapisz takes the
    // bank's data, so the form shows what will be saved.
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNumerBanku")).setText(g.NumerBanku);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwaBanku")).setText(g.NazwaBanku1);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwaBanku2")).setText(g.NazwaBanku2);
    formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtNazwaBanku3")).setText(g.NazwaBanku3);
}

void frmOptions::Drive1_Change() {
    // A text such as "C: [dane]" is cut to "C:" and gets a separator, while "/" has no colon and
    // is used as it is.
    QString dysk = Drive1_->currentText();
    // The drive's text up to its first colon, and its root; on this system the roots
    // themselves are listed.
    if (const qsizetype i = dysk.indexOf(QLatin1Char(':')); i >= 0) dysk = dysk.left(i + 1) + QDir::separator();
    // A root that cannot be opened leaves the tree and the folder to be saved unchanged.
    if (!QFileInfo(dysk).isDir()) {
        MsgBox(QStringLiteral("Błąd"));
        return;
    }
    Dir1_->pokaz(dysk);
    // Choosing a drive is enough to make its root the backup folder; a folder picked in the tree
    // afterwards replaces it.
    katalogKopii_ = QDir::toNativeSeparators(dysk);
}

// Runs from the toggled signal and also directly from Ekran, so it reads the state from the box
// instead of taking it as an argument.
void frmOptions::chkTCP_Click() {
    const bool tcp = formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkTCP")).isChecked();
    FrameCOM_->setVisible(!tcp);
    FrameTelefony_->setVisible(!tcp);
    FrameTCP_->setVisible(tcp);
}

// Editing of account descriptions depends on the unencrypted file kind: without it the dependent
// box is cleared as well as disabled, so that 0 is what gets saved. It refuses nothing and returns
// a bool to match the other checks.
bool frmOptions::chkTypInterfejsu_Validate() {
    const bool zaznaczony = formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkTypInterfejsu")).isChecked();
    auto* edycja = &formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkMozlowoscEdycjiRachunku"));
    if (!zaznaczony) edycja->setChecked(false);
    edycja->setEnabled(zaznaczony);
    return true;
}

bool frmOptions::txtCzasRedukcji_Validate() {
    // A false result shows no message: eventFilter brings the focus back to the field and
    // cmdOK_Click stops before saving.
    return JestLiczba(formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtCzasRedukcji")).text());
}

bool frmOptions::txtKatalogAutoryzacji_Validate() {
    auto* pole = &formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtKatalogAutoryzacji"));
    QString tekst = pole->text();
    // The path is kept with a closing separator, so "/home/a/klucze" is shown and saved as
    // "/home/a/klucze/". A path that already ends with one is left alone, and repeated checks add
    // nothing.
    if (!tekst.endsWith(QDir::separator())) {
        tekst += QDir::separator();
        pole->setText(tekst);
    }
    // UtworzKatalog works on a copy, so the message below names the path just as the box shows it.
    QString sprawdzany = tekst;
    if (UtworzKatalog(sprawdzany, false)) return true;
    MsgBox(QStringLiteral("Brak katalogu ") + tekst);
    return false;
}

void frmOptions::chkAutowyplata_Click() {
    // The reminder is for the operator's own tick; while the first loading runs, aktywowany_ is
    // still false.
    if (aktywowany_ && formy::kontrolka<QCheckBox>(*this, QStringLiteral("chkAutowyplata")).isChecked())
        MsgBox(QStringLiteral("Aby autowypłata działała, należy w banku podpisać stosowną umowę"), Przyciski::OK,
               Ikona::Informacja);
}

void frmOptions::txtTimeOut_Change() {
    // Tells the operator at each change that leaves something other than a number, but neither
    // restores the old text nor stops the save.
    if (!JestLiczba(formy::kontrolka<QLineEdit>(*this, QStringLiteral("txtTimeOut")).text())) MsgBox(QStringLiteral("Zła wartość pola"));
}

} // namespace klient::shell
