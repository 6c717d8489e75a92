// The settings dialog: filling from the stored rows, saving with its journal lines and
// its all-or-nothing write, "&Domyślne", the client header, the editions and the
// handlers that keep dependent controls in step.
#include "OknaShell.h"
#include "DaneTestowe.h"
#include "Sciezki.h"
#include "common/Parametry.h"
#include "common/base/Funkcje.h"
#include "common/formy/DrukarkaQt.h"
#include "common/formy/MaleDialogi.h"
#include "shell/formy/frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFileSystemModel>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

using namespace klient;
using namespace klient::test;
using shell::frmOptions;

namespace {

class OpcjeTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        G().NazwaBanku1 = QStringLiteral("BANK TESTOWY");
        G().NumerBanku = QStringLiteral("10201026");
        WczytajParametry(false);
        // The counters row, as the first start writes it.
        sql(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
        ostatniWpis_ = liczba(QStringLiteral("SELECT coalesce(max(Lp), 0) FROM Dziennik"));
        dialogi->pokazane.clear();
    }
    QString wartosc(const char* klucz) {
        return PrzytnijSpacje(baza().wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?"),
                                             {QString::fromUtf8(klucz)}).toString());
    }
    void ustaw(const char* klucz, const QString& w) { ZapiszParametr(QString::fromUtf8(klucz), w); }
    // Journal lines written since the test began.
    QStringList dziennik() {
        QStringList t;
        auto z = baza().przygotuj(QStringLiteral("SELECT rtrim(Tresc) FROM Dziennik WHERE Lp > ? ORDER BY Lp"));
        z.bind(1, ostatniWpis_);
        while (z.krok()) t << z.tekst(0);
        return t;
    }
    // Every row of Parametry as key=value, for comparing before and after.
    QStringList parametry() {
        QStringList t;
        auto z = baza().przygotuj(QStringLiteral("SELECT Parametr, rtrim(Wartosc) FROM Parametry ORDER BY rowid"));
        while (z.krok()) t << z.tekst(0) + QLatin1Char('=') + z.tekst(1);
        return t;
    }
    template <class T>
    static T* pole(frmOptions& o, const char* nazwa) {
        T* w = o.findChild<T*>(QString::fromUtf8(nazwa));
        EXPECT_NE(w, nullptr) << nazwa;
        return w;
    }
    // Only the page of the selected tab is enabled: its buttons need the tab first.
    static void zakladka(frmOptions& o, const char* tytul) {
        auto* t = pole<QTabBar>(o, "tbsOptions");
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QString::fromUtf8(tytul)) t->setCurrentIndex(i);
    }
    static QLineEdit* tekst(frmOptions& o, const char* n) { return pole<QLineEdit>(o, n); }
    static QCheckBox* znacznik(frmOptions& o, const char* n) { return pole<QCheckBox>(o, n); }

    qint64 ostatniWpis_ = 0;
};

TEST_F(OpcjeTest, OkBezZmianNicNieZapisuje) {
    // The client number is stored aligned; the print font is one this machine lacks.
    ustaw("Nrkli", QStringLiteral("    13"));
    ustaw("Domyslny font", QStringLiteral("Lucida Console"));
    const auto surowe = [this] {
        QStringList t;
        auto z = baza().przygotuj(QStringLiteral("SELECT Parametr, Wartosc FROM Parametry ORDER BY rowid"));
        while (z.krok()) t << z.tekst(0) + QLatin1Char('=') + z.tekst(1);
        return t;
    };
    const QStringList przed = surowe();
    frmOptions okno;
    okno.show();
    // The box shows the family the printouts really use.
    const QString pokazany = pole<QComboBox>(okno, "cboFonty")->currentText();
    EXPECT_NE(pokazany, QStringLiteral("Lucida Console"));
    EXPECT_EQ(pokazany, formy::DrukarkaQt::rodzinaCzcionki(QStringLiteral("Lucida Console")));
    EXPECT_EQ(tekst(okno, "txtNrkli")->text(), QStringLiteral("13"));
    kliknij(okno, "cmdOK");
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(dziennik().isEmpty());
    EXPECT_EQ(surowe(), przed);
}

// Places of the terminal: a default is shown as this terminal's own place and, left so,
// keeps its mark (the separator the field adds does not count); another folder is stored
// as typed.
TEST_F(OpcjeTest, MiejsceDomyslnePokazaneJakoWlasneZostajeZnacznikiem) {
    for (const char* k : {"Katalog kopii", "Katalog autoryzacji", "Plik RSA"}) EXPECT_EQ(wartosc(k), MiejsceDomyslne) << k;
    {
        frmOptions okno;
        okno.show();
        EXPECT_EQ(tekst(okno, "txtKatalogAutoryzacji")->text(), QDir::homePath());
        EXPECT_EQ(tekst(okno, "txtPlikRSA")->text(), QDir(QDir::homePath()).filePath(QStringLiteral("klucz.dat")));
        EXPECT_TRUE(okno.txtKatalogAutoryzacji_Validate());   // adds the separator
        kliknij(okno, "cmdOK");
        ASSERT_EQ(okno.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(dziennik().isEmpty()) << dziennik().join(QLatin1Char('|')).toStdString();
    for (const char* k : {"Katalog kopii", "Katalog autoryzacji", "Plik RSA"}) EXPECT_EQ(wartosc(k), MiejsceDomyslne) << k;

    const QString nosnik = katalog() + QStringLiteral("/nosnik/");
    ASSERT_TRUE(QDir().mkpath(nosnik));
    frmOptions okno;
    okno.show();
    tekst(okno, "txtKatalogAutoryzacji")->setText(nosnik);
    kliknij(okno, "cmdOK");
    ASSERT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(wartosc("Katalog autoryzacji"), nosnik);
    EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Katalog z plikiem do autoryzacji ") + nosnik});
}

// The backup folder, deep down and sorted after forty others beside it, is the tree's
// current row with the folders above it open, and is still in sight once the folders
// beside it have been read in the background.
TEST_F(OpcjeTest, DrzewoKatalogowOtwieraSieNaWybranymKatalogu) {
    const QString nadrzedny = QDir(katalog() + QStringLiteral("/kopie/a/b")).absolutePath();
    const QString gleboki = nadrzedny + QStringLiteral("/zz");
    ASSERT_TRUE(QDir().mkpath(gleboki));
    for (int i = 0; i < 40; ++i) QDir(nadrzedny).mkpath(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
    ustaw("Katalog kopii", gleboki);
    frmOptions okno;
    okno.resize(640, 480);
    okno.show();
    zakladka(okno, "&Ogólne");
    auto* drzewo = pole<QTreeView>(okno, "Dir1");
    auto* model = static_cast<QFileSystemModel*>(drzewo->model());
    const QModelIndex biezacy = drzewo->currentIndex();
    ASSERT_TRUE(biezacy.isValid());
    EXPECT_EQ(model->filePath(biezacy), gleboki);
    for (QModelIndex p = biezacy.parent(); p.isValid(); p = p.parent()) EXPECT_TRUE(drzewo->isExpanded(p));
    // The folders are read by the model's own thread: the waits end when the tree shows them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(nadrzedny)) == 41; }));
    EXPECT_EQ(model->filePath(drzewo->currentIndex()), gleboki);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return drzewo->viewport()->rect().contains(drzewo->visualRect(drzewo->currentIndex()));
    })) << drzewo->visualRect(drzewo->currentIndex()).y();
}

// Enter in the folder tree opens the current folder and leaves the dialog open, in both
// dialogs that show it: the backup folder of Parametry > Ogólne and "Wybierz katalog".
// Neither presses its default button from the tree.
TEST_F(OpcjeTest, EnterWDrzewieKatalogowZostajeWDrzewie) {
    const QString gleboki = QDir(katalog() + QStringLiteral("/kopie/a")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(gleboki + QStringLiteral("/b")));
    ustaw("Katalog kopii", gleboki);
    G().TekstDialogu = gleboki;
    const std::function<QDialog*()> okna[] = {[this] {
                                                  auto* o = new frmOptions;
                                                  o->show();
                                                  zakladka(*o, "&Ogólne");
                                                  return o;
                                              },
                                              [] {
                                                  auto* o = new formy::frmWybierzKatalog;
                                                  o->show();
                                                  return o;
                                              }};
    for (const auto& utworz : okna) {
        std::unique_ptr<QDialog> d(utworz());
        SCOPED_TRACE(d->objectName().toStdString());
        QApplication::setActiveWindow(d.get());
        auto* drzewo = d->findChild<QTreeView*>(QStringLiteral("Dir1"));
        ASSERT_NE(drzewo, nullptr);
        auto* model = static_cast<QFileSystemModel*>(drzewo->model());
        drzewo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->filePath(drzewo->currentIndex()) == gleboki; }));
        const auto przed = parametry();
        QTest::keyClick(drzewo, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(d->focusWidget(), drzewo);
        EXPECT_TRUE(drzewo->isExpanded(drzewo->currentIndex()));
        EXPECT_EQ(parametry(), przed);
        d->reject();
    }
}

// The stored backup folder changes only by the operator's choice: not when the folder goes
// from the disk (removed or renamed by another program while the dialog is open) and the
// tree moves its current row to a folder beside it or above it, nor when the folder is not
// there at all, nor when Tab passes through a tree that had no row to show. OK then
// stores nothing, and no other folder is shown chosen.
TEST_F(OpcjeTest, KatalogKopiiZmieniaTylkoOperator) {
    enum class Co { Usuniety, Przemianowany, Brak };
    struct Przypadek {
        const char* nazwa;
        const char* wybrany;   // under the test's "kopie"; siblings "l" and "n" always there
        Co co;
        bool tab;   // Tab passes through the tree before OK
    };
    const Przypadek przypadki[] = {
        {"removed, a neighbour below", "m", Co::Usuniety, false},
        {"removed, the only one: the folder above", "jedyny/m", Co::Usuniety, false},
        {"renamed", "m", Co::Przemianowany, true},
        {"not there", "nie/ma", Co::Brak, false},
        {"not there, Tab through the tree", "nie/ma", Co::Brak, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString kopie = QDir(katalog() + QStringLiteral("/kopie")).absolutePath();
        ASSERT_TRUE(QDir(kopie).removeRecursively());
        for (const char* n : {"l", "n"}) ASSERT_TRUE(QDir(kopie).mkpath(QString::fromLatin1(n)));
        const QString wybrany = kopie + QLatin1Char('/') + QString::fromLatin1(p.wybrany);
        if (p.co != Co::Brak) ASSERT_TRUE(QDir().mkpath(wybrany));
        ustaw("Katalog kopii", wybrany);
        ostatniWpis_ = liczba(QStringLiteral("SELECT coalesce(max(Lp), 0) FROM Dziennik"));
        frmOptions okno;
        okno.resize(640, 480);
        okno.show();
        okno.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
        zakladka(okno, "&Ogólne");
        auto* drzewo = pole<QTreeView>(okno, "Dir1");
        auto* model = static_cast<QFileSystemModel*>(drzewo->model());
        const auto biezacy = [&] { return model->filePath(drzewo->currentIndex()); };
        if (p.co != Co::Brak) {
            ASSERT_EQ(biezacy(), wybrany);
            // The model watches the folder once it has read it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(QFileInfo(wybrany).path())) >= 1; }));
            if (p.co == Co::Usuniety) ASSERT_TRUE(QDir(wybrany).removeRecursively());
            else ASSERT_TRUE(QDir().rename(wybrany, kopie + QStringLiteral("/zz")));
            // The row goes: the view moves its current row elsewhere.
            ASSERT_TRUE(QTest::qWaitFor([&] { return biezacy() != wybrany; }));
            EXPECT_TRUE(drzewo->selectionModel()->selectedIndexes().isEmpty()) << biezacy().toStdString();
        }
        if (p.tab) {
            auto* dysk = pole<QComboBox>(okno, "Drive1");
            dysk->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dysk, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), drzewo);
            QTest::keyClick(drzewo, Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), drzewo);
        }
        kliknij(okno, "cmdOK");
        ASSERT_EQ(okno.result(), QDialog::Accepted);
        EXPECT_EQ(wartosc("Katalog kopii"), wybrany);
        EXPECT_TRUE(dziennik().isEmpty()) << dziennik().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(OpcjeTest, ZmianyZapisujaWartosciILinieDziennika) {
    ustaw("Numer kopii", QStringLiteral("4"));
    frmOptions okno;
    okno.show();
    znacznik(okno, "chkAutowyplata")->setChecked(true);
    tekst(okno, "txtNazwaOkna")->setText(QStringLiteral("Księgowość "));   // the trailing blank counts
    tekst(okno, "txtTelefon1")->setText(tekst(okno, "txtTelefon1")->text() + QLatin1Char(' '));   // does not
    tekst(okno, "txtAuto")->setText(QStringLiteral("Autoryzacja PINem i plikiem"));
    pole<QRadioButton>(okno, "optImport(1)")->setChecked(true);
    pole<QComboBox>(okno, "cboFontSize")->setCurrentText(QStringLiteral("10"));
    tekst(okno, "txtNumerPrzelewu")->setText(QStringLiteral("123"));
    tekst(okno, "txtNumerZlecenia")->setText(QStringLiteral("77"));
    G().NazwaBanku1 = QStringLiteral("BANK NOWY");   // as the bank-data dialog leaves it
    kliknij(okno, "cmdOK");
    ASSERT_EQ(okno.result(), QDialog::Accepted);

    // One line per change, in the order of the rows, the last number at the end.
    QStringList oczekiwane;
    for (const QString& klucz : baza().wartosc(QStringLiteral("SELECT group_concat(Parametr, '|') FROM (SELECT Parametr FROM Parametry ORDER BY rowid)"))
                                     .toString()
                                     .split(QLatin1Char('|'))) {
        const QHash<QString, QString> linie = {
            {QStringLiteral("Autowypłata"), QStringLiteral("Autowypłata 1")},
            {QStringLiteral("Nazwa okna"), QStringLiteral("Nazwa okna Księgowość")},
            {QStringLiteral("Typ Autoryzacji"), QStringLiteral("Włączenie autoryzacji Pinem z plikiem")},
            {QStringLiteral("Znaki Import"), QStringLiteral("Import przelewów strona kodowa : CP852")},
            {QStringLiteral("Domyslna wielkosc fontu"), QStringLiteral("Domyślna wielkość fontu 10")},
            {QStringLiteral("Nazwa Banku"), QStringLiteral("Nazwa banku BANK NOWY")},
        };
        if (linie.contains(klucz)) oczekiwane << linie.value(klucz);
    }
    oczekiwane << QStringLiteral("Zmiana ostatniego numeru przelewu na: 123");
    EXPECT_EQ(dziennik(), oczekiwane);

    EXPECT_EQ(wartosc("Autowypłata"), QStringLiteral("1"));
    EXPECT_EQ(wartosc("Nazwa okna"), QStringLiteral("Księgowość"));
    EXPECT_EQ(wartosc("Typ Autoryzacji"), QStringLiteral("2"));
    EXPECT_EQ(wartosc("Znaki Import"), QStringLiteral("CP852"));
    EXPECT_EQ(wartosc("Nazwa Banku"), QStringLiteral("BANK NOWY"));
    EXPECT_EQ(wartosc("Numer kopii"), QStringLiteral("4"));   // still ticked: the slot stays
    EXPECT_EQ(liczba(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu")), 123);
    EXPECT_EQ(liczba(QStringLiteral("SELECT Zlecenie FROM Ostatni_Nr_Przelewu")), 77);
}

TEST_F(OpcjeTest, KopieITypAutoryzacjiWObieStrony) {
    struct Krok {
        bool kopie;
        const char* auto_;
        QStringList linie;
        const char* numerKopii;
        const char* typ;
    };
    const Krok kroki[] = {
        {false, "Autoryzacja PINem", {QStringLiteral("Włączenie autoryzacji Pinem"), QStringLiteral("Zabezpieczanie bazy 0")}, "0", "1"},
        {true, "Brak autoryzacji", {QStringLiteral("Wyłączenie wymogu autoryzacji"), QStringLiteral("Zabezpieczanie bazy 1")}, "1", "0"},
    };
    for (const Krok& k : kroki) {
        ostatniWpis_ = liczba(QStringLiteral("SELECT coalesce(max(Lp), 0) FROM Dziennik"));
        frmOptions okno;
        okno.show();
        znacznik(okno, "chkBackup")->setChecked(k.kopie);
        tekst(okno, "txtAuto")->setText(QString::fromUtf8(k.auto_));
        kliknij(okno, "cmdOK");
        QStringList linie = dziennik();
        linie.sort();
        QStringList oczekiwane = k.linie;
        oczekiwane.sort();
        EXPECT_EQ(linie, oczekiwane);
        EXPECT_EQ(wartosc("Numer kopii"), QString::fromLatin1(k.numerKopii));
        EXPECT_EQ(wartosc("Typ Autoryzacji"), QString::fromLatin1(k.typ));
    }
}

// A refused field stores nothing at all, and the dialog stays open.
TEST_F(OpcjeTest, OdmowaPolaNicNieZapisuje) {
    const QStringList przed = parametry();
    frmOptions okno;
    okno.show();
    tekst(okno, "txtNazwaOkna")->setText(QStringLiteral("Kasa"));
    tekst(okno, "txtzIluTransmisji")->setText(QStringLiteral("30"));
    tekst(okno, "txtLiczba_prob")->setText(QStringLiteral("7"));
    tekst(okno, "txtNumerPrzelewu")->setText(QStringLiteral("500"));
    dialogi->pokazane.clear();
    kliknij(okno, "cmdOK");
    EXPECT_EQ(dialogi->teksty(),
              QStringList{QStringLiteral("Z ilu transmisji przeglądać przelewy \r\nnajmniejsza dopuszczalna wartość to 50")});
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(tekst(okno, "txtzIluTransmisji")->text(), QStringLiteral("800"));
    EXPECT_EQ(tekst(okno, "txtNazwaOkna")->text(), QStringLiteral("Kasa"));   // the other edits stay on screen
    EXPECT_EQ(parametry(), przed);
    EXPECT_EQ(liczba(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu")), 0);
    EXPECT_TRUE(dziennik().isEmpty());

    // Mended, the same dialog saves everything.
    tekst(okno, "txtzIluTransmisji")->setText(QStringLiteral("50"));
    kliknij(okno, "cmdOK");
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(wartosc("Nazwa okna"), QStringLiteral("Kasa"));
    EXPECT_EQ(wartosc("Z ilu transmisji"), QStringLiteral("50"));
    EXPECT_EQ(wartosc("Liczba Prob"), QStringLiteral("7"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu")), 500);
}

// The key file's path (and the authorization folder) is shown and kept whole: a stored
// path longer than the limit stays as it is, a changed one that long is refused with its
// length, nothing stored, and 50 characters are taken.
TEST_F(OpcjeTest, DlugaSciezkaKluczaOdmowionaNieUcieta) {
    const QString dluga = QStringLiteral("/home/") + QString(50, QLatin1Char('k')) + QStringLiteral("/klucz.dat");
    ustaw("Plik RSA", dluga);
    const QStringList przed = parametry();
    frmOptions okno;
    okno.show();
    EXPECT_EQ(tekst(okno, "txtPlikRSA")->text(), dluga);
    kliknij(okno, "cmdOK");   // unchanged: saved as it is
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(parametry(), przed);

    const QString inna = QStringLiteral("/media/") + QString(50, QLatin1Char('p')) + QStringLiteral("/klucz.dat");
    frmOptions drugie;
    drugie.show();
    tekst(drugie, "txtPlikRSA")->setText(inna);
    dialogi->pokazane.clear();
    kliknij(drugie, "cmdOK");
    EXPECT_TRUE(drugie.isVisible());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Ścieżka pliku z kluczem RSA ma 67 znaków, a może mieć najwyżej "
                                                            "50:\r\n") + inna});
    EXPECT_EQ(tekst(drugie, "txtPlikRSA")->text(), inna);
    EXPECT_EQ(parametry(), przed);
    const QString krotka = QStringLiteral("/media/") + QString(33, QLatin1Char('p')) + QStringLiteral("/klucz.dat");
    ASSERT_EQ(krotka.size(), 50);
    tekst(drugie, "txtPlikRSA")->setText(krotka);
    kliknij(drugie, "cmdOK");
    EXPECT_EQ(drugie.result(), QDialog::Accepted);
    EXPECT_EQ(wartosc("Plik RSA"), krotka);
}

// A value that cannot be read stops the save: the rows before it are not left written.
TEST_F(OpcjeTest, BladZapisuNicNieZapisuje) {
    ustaw("KontrolaHasla", QStringLiteral("abc"));
    const QStringList przed = parametry();
    frmOptions okno;
    okno.show();
    tekst(okno, "txtNazwaOkna")->setText(QStringLiteral("Kasa"));
    znacznik(okno, "chkAutowyplata")->setChecked(true);
    dialogi->pokazane.clear();
    kliknij(okno, "cmdOK");
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->pokazane[0].tekst.contains(QStringLiteral("Parametry programu Zapisz")))
        << dialogi->pokazane[0].tekst.toStdString();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(parametry(), przed);
    EXPECT_TRUE(dziennik().isEmpty());
}

TEST_F(OpcjeTest, DomyslneResetujaTylkoSwojeKlucze) {
    // key, value stored, value after "&Domyślne" (reset to the default, or kept)
    const std::tuple<const char*, const char*, const char*> klucze[] = {
        {"Liczba Prob", "9", "5"},   {"Domyslny font", "Courier", "Lucida Console"}, {"Znaki Export", "MAZOVIA", "1250"},
        {"TCP port", "9999", "9999"}, {"Max przelewów", "77", "77"},                  {"Autowypłata", "1", "1"},
    };
    for (const auto& [klucz, ustawiona, po] : klucze) ustaw(klucz, QString::fromUtf8(ustawiona));
    frmOptions okno;
    okno.show();
    tekst(okno, "txtNazwaOkna")->setText(QStringLiteral("niezapisane"));

    dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
    kliknij(okno, "cmdDomyslne");
    EXPECT_EQ(wartosc("Liczba Prob"), QStringLiteral("9"));
    EXPECT_EQ(dialogi->pokazane.back().tekst, QStringLiteral("Ustawić wszystie wartości domyślne ?"));
    EXPECT_EQ(dialogi->pokazane.back().domyslny, 1);

    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
    kliknij(okno, "cmdDomyslne");
    for (const auto& [klucz, ustawiona, po] : klucze) EXPECT_EQ(wartosc(klucz), QString::fromUtf8(po)) << klucz;
    EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Przywrócenie parametrów domyślnych")});
    // The controls show the stored values again; the unsaved edit is gone.
    EXPECT_EQ(tekst(okno, "txtLiczba_prob")->text(), QStringLiteral("5"));
    EXPECT_TRUE(pole<QRadioButton>(okno, "optExport(0)")->isChecked());
    EXPECT_EQ(tekst(okno, "txtNazwaOkna")->text(), QString());
    EXPECT_EQ(G().LiczbaProb, 5);
}

TEST_F(OpcjeTest, EkranPokazujeZapisaneWartosci) {
    ustaw("Typ Autoryzacji", QStringLiteral("1"));
    ustaw("Znaki Import", QStringLiteral("852"));
    ustaw("Znaki Export", QStringLiteral("CP852"));
    ustaw("Numer kopii", QStringLiteral("5"));
    ustaw("Nazwa okna", QStringLiteral("  Kasa  "));
    ustaw("TCP enabled", QStringLiteral("1"));
    ustaw("Kiedy usuwać rachunki", QStringLiteral("7 dni po "));
    {
        frmOptions okno;
        okno.show();
        EXPECT_EQ(tekst(okno, "txtAuto")->text(), QStringLiteral("Autoryzacja PINem"));
        EXPECT_TRUE(pole<QRadioButton>(okno, "optImport(0)")->isChecked());
        EXPECT_TRUE(pole<QRadioButton>(okno, "optExport(1)")->isChecked());
        EXPECT_TRUE(znacznik(okno, "chkBackup")->isChecked());
        EXPECT_EQ(tekst(okno, "txtNazwaOkna")->text(), QStringLiteral("Kasa"));
        EXPECT_FALSE(pole<QGroupBox>(okno, "FrameTCP")->isHidden());
        EXPECT_TRUE(pole<QGroupBox>(okno, "FrameCOM")->isHidden());
        EXPECT_TRUE(pole<QGroupBox>(okno, "FrameTelefony")->isHidden());
        EXPECT_EQ(tekst(okno, "txtNazwaBanku")->text(), QStringLiteral("BANK TESTOWY"));
        EXPECT_TRUE(tekst(okno, "txtNazwaBanku2")->text().isEmpty());   // stored as a copy of line 1
        kliknij(okno, "cmdOK");
        // An unknown code page is shown as the first option, and stored so.
        EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Import przelewów strona kodowa : 1250")});
    }
    ustaw("Typ Autoryzacji", QStringLiteral("3"));
    ustaw("Numer kopii", QStringLiteral("0"));
    ustaw("TCP enabled", QStringLiteral("0"));
    frmOptions okno;
    okno.show();
    EXPECT_TRUE(tekst(okno, "txtAuto")->text().isEmpty());
    EXPECT_FALSE(znacznik(okno, "chkBackup")->isChecked());
    EXPECT_TRUE(pole<QGroupBox>(okno, "FrameTCP")->isHidden());
    EXPECT_FALSE(pole<QGroupBox>(okno, "FrameCOM")->isHidden());
}

TEST_F(OpcjeTest, ZakladkiWEdycjach) {
    struct Edycja {
        bool terminal;
        QStringList zakladki;
    };
    const Edycja edycje[] = {
        {true, {QStringLiteral("&Transmisja"), QStringLiteral("&Przelewy"), QStringLiteral("Dane &klienta"),
                QStringLiteral("P&ozostałe parametry"), QStringLiteral("&Import/Eksport"), QStringLiteral("&Ogólne")}},
        {false, {QStringLiteral("&Przelewy"), QStringLiteral("Dane &klienta"), QStringLiteral("P&ozostałe parametry"),
                 QStringLiteral("&Import/Eksport"), QStringLiteral("&Ogólne")}},
    };
    for (const Edycja& e : edycje) {
        SCOPED_TRACE(e.terminal);
        G().TerminalKlienta = e.terminal;
        frmOptions okno;
        okno.show();
        auto* tabs = pole<QTabBar>(okno, "tbsOptions");
        QStringList zakladki;
        for (int i = 0; i < tabs->count(); ++i) zakladki << tabs->tabText(i);
        EXPECT_EQ(zakladki, e.zakladki);
        EXPECT_EQ(pole<QGroupBox>(okno, "FramePrzelewy")->isHidden(), e.terminal);
        EXPECT_EQ(pole<QGroupBox>(okno, "FrameZlecenia")->isHidden(), !e.terminal);

        // Ctrl+Tab from the last tab returns to the first, Ctrl+Shift+Tab goes back; the
        // page shown is that tab's.
        tabs->setCurrentIndex(tabs->count() - 1);
        QWidget* cel = tekst(okno, "txtCzasRedukcji");
        cel->setFocus();
        QKeyEvent dalej(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::sendEvent(cel, &dalej);
        EXPECT_EQ(tabs->currentIndex(), 0);
        const int strona = e.terminal ? 0 : 1;
        EXPECT_TRUE(okno.findChild<QWidget*>(QStringLiteral("picOptions(%1)").arg(strona))->isEnabled());
        EXPECT_FALSE(okno.findChild<QWidget*>(QStringLiteral("picOptions(5)"))->isEnabled());
        QKeyEvent wstecz(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(cel, &wstecz);
        EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);
        EXPECT_TRUE(okno.findChild<QWidget*>(QStringLiteral("picOptions(5)"))->isEnabled());
    }
}

// The tab bar that has the focus (as the dialog opens, or given by the program) draws its
// focus frame, as after Tab.
TEST_F(OpcjeTest, ZakladkaZFokusemPokazujeFokus) {
    frmOptions okno;
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    auto* zakladki = okno.findChild<QTabBar*>(QStringLiteral("tbsOptions"));
    okno.setAttribute(Qt::WA_KeyboardFocusChange, false);
    zakladki->clearFocus();
    const QImage bez = zakladki->grab().toImage();
    zakladki->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(zakladki->hasFocus());
    EXPECT_TRUE(okno.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_NE(zakladki->grab().toImage(), bez);
}

TEST_F(OpcjeTest, NaglowekKlientaWczytanyIZapisany) {
    frmOptions okno;
    okno.show();
    zakladka(okno, "Dane &klienta");
    dialogi->pliki.push_back(QDir(katalog()).filePath(QStringLiteral("brak")));
    kliknij(okno, "cmdWczytaj");
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak pliku z nagłówkem programu klienta.")});
    EXPECT_FALSE(okno.NaglowekWczytany());

    dialogi->pliki.push_back(plikFixture(QStringLiteral("shell/naglowek")));
    kliknij(okno, "cmdWczytaj");
    EXPECT_TRUE(okno.NaglowekWczytany());
    // The choice opens in the home folder, wherever the program was started from.
    EXPECT_EQ(dialogi->proponowane, QStringList(2, QDir::home().filePath(QStringLiteral("naglowek"))));
    EXPECT_EQ(QDir::currentPath(), QDir(G().KatalogProgramu).absolutePath());
    EXPECT_EQ(tekst(okno, "txtNazwa1")->text().trimmed(), QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE \"ŁAN\""));
    EXPECT_EQ(tekst(okno, "txtNrkli")->text(), QStringLiteral("    13"));
    EXPECT_EQ(tekst(okno, "txtAuto")->text(), QStringLiteral("Autoryzacja PINem i plikiem"));
    kliknij(okno, "cmdOK");
    EXPECT_EQ(dziennik(), (QStringList{QStringLiteral("Wczytanie nowego nagłówka programu"),
                                       QStringLiteral("1 wiersz nazwy klienta PRZEDSIĘBIORSTWO HANDLOWE ŁAN"),
                                       QStringLiteral("2 wiersz nazwy klienta ul. Źródlana 5, 90-001 Łódź"),
                                       QStringLiteral("Włączenie autoryzacji Pinem z plikiem")}));
    EXPECT_EQ(wartosc("Nazwa2"), QStringLiteral("ul. Źródlana 5, 90-001 Łódź"));
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = 'Nrkli'")).toString().left(6),
              QStringLiteral("    13"));
}

TEST_F(OpcjeTest, NaglowekZlyLubAnulowanyNicNieZmienia) {
    QFile dobry(plikFixture(QStringLiteral("shell/naglowek")));
    ASSERT_TRUE(dobry.open(QIODevice::ReadOnly));
    QByteArray b = dobry.readAll();
    b[b.size() - 3] = char(b[b.size() - 3] + 1);   // second check character
    const QString zly = QDir(katalog()).filePath(QStringLiteral("zly"));
    QFile f(zly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();

    const QStringList przed = parametry();
    frmOptions okno;
    okno.show();
    zakladka(okno, "Dane &klienta");
    dialogi->pliki.push_back(zly);
    kliknij(okno, "cmdWczytaj");
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Zły nagłowek programu klienta !")});
    EXPECT_EQ(tekst(okno, "txtNazwa1")->text(), QStringLiteral("Wersja Demonstracyjna"));

    dialogi->pliki.push_back(plikFixture(QStringLiteral("shell/naglowek")));
    kliknij(okno, "cmdWczytaj");
    kliknij(okno, "cmdCancel");
    EXPECT_EQ(okno.result(), QDialog::Rejected);
    EXPECT_EQ(parametry(), przed);
    EXPECT_TRUE(dziennik().isEmpty());
}

TEST_F(OpcjeTest, PolaSprawdzaneIZalezne) {
    ustaw("Autowypłata", QStringLiteral("1"));
    ustaw("Uproszczone przelewy", QStringLiteral("1"));
    frmOptions okno;
    okno.show();
    EXPECT_TRUE(dialogi->pokazane.empty());   // the box ticked at opening shows no notice

    auto* czas = tekst(okno, "txtTimeOut");
    czas->setText(QStringLiteral("1"));
    czas->setText(QStringLiteral("1a"));
    czas->setText(QString());
    EXPECT_EQ(dialogi->teksty(), (QStringList{QStringLiteral("Zła wartość pola"), QStringLiteral("Zła wartość pola")}));

    auto* miesiace = tekst(okno, "txtCzasRedukcji");
    miesiace->setText(QString());
    EXPECT_FALSE(okno.txtCzasRedukcji_Validate());
    miesiace->setText(QStringLiteral("12"));
    EXPECT_TRUE(okno.txtCzasRedukcji_Validate());

    dialogi->pokazane.clear();
    auto* folder = tekst(okno, "txtKatalogAutoryzacji");
    folder->setText(katalog());
    EXPECT_TRUE(okno.txtKatalogAutoryzacji_Validate());
    EXPECT_EQ(folder->text(), katalog() + QLatin1Char('/'));
    folder->setText(katalog() + QStringLiteral("/nie_ma"));
    EXPECT_FALSE(okno.txtKatalogAutoryzacji_Validate());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak katalogu ") + katalog() + QStringLiteral("/nie_ma/")});

    zakladka(okno, "P&ozostałe parametry");
    auto* typ = znacznik(okno, "chkTypInterfejsu");
    auto* edycja = znacznik(okno, "chkMozlowoscEdycjiRachunku");
    EXPECT_TRUE(edycja->isEnabled());
    edycja->setChecked(true);
    typ->setChecked(false);
    okno.chkTypInterfejsu_Validate();
    EXPECT_FALSE(edycja->isChecked());
    EXPECT_FALSE(edycja->isEnabled());

    dialogi->pokazane.clear();
    auto* autowyplata = znacznik(okno, "chkAutowyplata");
    autowyplata->setChecked(false);
    autowyplata->setChecked(true);
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Aby autowypłata działała, należy w banku podpisać stosowną umowę")});
}

TEST_F(OpcjeTest, ZmienOdblokowujeLinieNazwy) {
    frmOptions okno;
    okno.show();
    zakladka(okno, "Dane &klienta");
    auto* cmdZmien = pole<QPushButton>(okno, "cmdZmien");
    EXPECT_FALSE(tekst(okno, "txtNazwa1")->isEnabled());
    kliknij(okno, "cmdZmien");
    EXPECT_EQ(cmdZmien->text(), QStringLiteral("&Zapisz"));
    for (const char* n : {"txtNazwa1", "txtNazwa2", "txtNazwa3", "txtNazwa4"}) EXPECT_TRUE(tekst(okno, n)->isEnabled()) << n;
    kliknij(okno, "cmdZmien");
    EXPECT_EQ(cmdZmien->text(), QStringLiteral("&Zmień"));
    EXPECT_FALSE(tekst(okno, "txtNazwa4")->isEnabled());
    EXPECT_TRUE(dziennik().isEmpty());
}

// The bank-data dialog: refused without right 1; with it, its values reach the fields,
// and edits of other fields survive the dialog's coming and going.
TEST_F(OpcjeTest, DaneBankuINiezapisaneEdycje) {
    frmOptions okno;
    okno.show();
    tekst(okno, "txtNazwaOkna")->setText(QStringLiteral("niezapisane"));
    modalne.potem([this](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtNazwaBanku"))->setText(QStringLiteral("INNY BANK"));
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // "Zapisać dane "
        d.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    okno.hide();
    zakladka(okno, "&Ogólne");
    kliknij(okno, "CmdZmienDaneBanku");
    okno.show();
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmDaneBanku")});
    EXPECT_EQ(G().TytulDialogu, QStringLiteral("Modyfikacja danych banku"));
    EXPECT_EQ(tekst(okno, "txtNazwaBanku")->text(), QStringLiteral("INNY BANK"));
    EXPECT_EQ(tekst(okno, "txtNazwaOkna")->text(), QStringLiteral("niezapisane"));
    kliknij(okno, "cmdOK");
    EXPECT_EQ(wartosc("Nazwa Banku"), QStringLiteral("INNY BANK"));
    EXPECT_EQ(wartosc("Nazwa okna"), QStringLiteral("niezapisane"));
}

TEST_F(OpcjeTest, DaneBankuBezPrawa) {
    zalogujOperatora(baza(), 2, {4});
    frmOptions okno;
    okno.show();
    zakladka(okno, "&Ogólne");
    kliknij(okno, "CmdZmienDaneBanku");
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak uprawnienia  (1)")});
    EXPECT_TRUE(modalne.pokazane.isEmpty());
}

} // namespace

// Enter in a field walks on through its page, storing nothing; in the page's last field it
// presses OK, the default button: the settings are stored and the dialog closes. A field
// whose check refuses the value keeps the focus and the dialog open.
TEST_F(OpcjeTest, EnterWPoluPrzyjmujeUstawienia) {
    struct Przypadek {
        const char* pole;
        const char* wpis;
        bool przyjete;
    };
    for (const Przypadek& p : {Przypadek{"txtNazwaOkna", "FIRMA", true}, Przypadek{"txtCzasRedukcji", "x", false}}) {
        frmOptions okno;
        okno.show();
        zakladka(okno, p.pole == std::string("txtNazwaOkna") ? "Dane &klienta" : "&Ogólne");
        QLineEdit* t = tekst(okno, p.pole);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, QString::fromUtf8(p.wpis));
        QTest::keyClick(t, Qt::Key_Return);
        EXPECT_TRUE(okno.isVisible()) << p.pole;
        EXPECT_EQ(okno.focusWidget() == t, !p.przyjete) << p.pole;
        if (p.przyjete) EXPECT_NE(wartosc("Nazwa okna"), QStringLiteral("FIRMA"));
        // On to the page's last field, where Enter presses OK.
        for (int i = 0; p.przyjete && i < 40 && okno.isVisible(); ++i) QTest::keyClick(okno.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(okno.result(), p.przyjete ? QDialog::Accepted : 0) << p.pole;
        EXPECT_EQ(okno.isVisible(), !p.przyjete) << p.pole;
        if (p.przyjete) {
            EXPECT_EQ(wartosc("Nazwa okna"), QStringLiteral("FIRMA"));
        }
    }
}

// Enter on a check box moves on as Tab does and ticks nothing (Space ticks it): to the next
// field, past a button of its page that follows it; on the last check box of a page, with
// only the dialog's buttons after it, Enter presses OK as in a field: the settings are
// stored and the dialog closes.
TEST_F(OpcjeTest, EnterNaZnacznikuPrzechodziDalejNaOstatnimPrzyjmuje) {
    frmOptions okno;
    okno.show();
    QApplication::setActiveWindow(&okno);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    struct Przypadek {
        const char* zakladka;
        const char* znacznik;
        const char* dalej;
    };
    for (const Przypadek& p : {Przypadek{"&Przelewy", "chkKontrahent", "chkPamiec"},
                               Przypadek{"&Transmisja", "chkPortLokalny", "txtTelefon1"},
                               Przypadek{"&Ogólne", "chkBackup", "Drive1"}}) {
        zakladka(okno, p.zakladka);
        QCheckBox* c = znacznik(okno, p.znacznik);
        c->setFocus(Qt::TabFocusReason);
        const bool byl = c->isChecked();
        QTest::keyClick(c, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << p.znacznik;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(p.dalej)) << p.znacznik;
        EXPECT_EQ(c->isChecked(), byl) << p.znacznik;
        EXPECT_TRUE(okno.isVisible()) << p.znacznik;
    }
    EXPECT_TRUE(dialogi->pokazane.empty());
    zakladka(okno, "&Import/Eksport");
    QCheckBox* ostatni = znacznik(okno, "chkPracaWstrukturze");
    ostatni->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ostatni, Qt::Key_Space);
    ASSERT_TRUE(ostatni->isChecked());
    QTest::keyClick(ostatni, Qt::Key_Return);
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(wartosc("Praca w strukturze"), QStringLiteral("1"));
}
