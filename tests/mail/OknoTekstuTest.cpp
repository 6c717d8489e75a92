// The text window, the choice of the signing person and the rate-table list, driven
// from the keyboard; and the main window's commands that open them.
#include "BazaPoczty.h"
#include "authorization/KodyPoczty.h"
#include "common/base/Drukarka.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "mail/Poczta.h"
#include "mail/TekstyTransmisji.h"
#include "mail/formy/Polecenia.h"
#include "mail/formy/frmListaKursowWalut.h"
#include "mail/formy/frmTekst.h"
#include "shell/Zadania.h"
#include "transfers/Blokada.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <optional>
#include <gtest/gtest.h>
#include <sys/file.h>

using namespace klient;
using namespace klient::poczta;
using namespace klient::test;

namespace {

class OknoTekstuTest : public BazaPocztyTest {
protected:
    void otworz(frmTekst& okno) {
        okno.show();
        okno.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    }
    static void klawisz(QWidget& okno, Qt::Key k) { QTest::keyClick(okno.focusWidget() ? okno.focusWidget() : &okno, k); }
    // Types the text into the focused control; Polish letters as keys that carry their text.
    static void pisz(QWidget& okno, const QString& t) {
        for (QChar c : t) {
            if (c.unicode() < 0x80) QTest::keyClick(okno.focusWidget(), c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, okno.focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static QPlainTextEdit& pole(QWidget& okno) { return *okno.findChild<QPlainTextEdit*>(QStringLiteral("txtPoczta")); }
    static QString podpisujacy(QWidget& okno) { return okno.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(); }
    static void edytor(const QString& tekst) {
        G().TekstOkna = tekst;
        G().TrybOkna = 1;
        G().TekstDialogu = QStringLiteral("Poczta do banku");
    }
    // The person dialog: `w dol` rows down from the first, Enter; then the PIN and Enter.
    void podpisze(int wDol, const QString& pin) {
        modalne.potem([wDol](QDialog& d) {
            EXPECT_EQ(d.focusWidget()->objectName(), QStringLiteral("DataGrid1"));
            for (int i = 0; i < wDol; ++i) klawisz(d, Qt::Key_Down);
            klawisz(d, Qt::Key_Return);
        });
        modalne.potem([pin](QDialog& d) {
            pisz(d, pin);
            klawisz(d, Qt::Key_Return);
        });
    }
    bool sprawdz(const QString& poczta) {
        bool bezOsob = false;
        return autoryzacja::SprawdzAutoryzacjePoczty(baza(), poczta, bezOsob);
    }
};

} // namespace

TEST_F(OknoTekstuTest, PocztaPisanaZSzablonuIPodpisanaPrzezDwieOsoby) {
    trzyOsoby();
    edytor(QString());
    frmTekst okno(baza());
    otworz(okno);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Poczta do banku"));
    EXPECT_EQ(okno.focusWidget(), &pole(okno));
    EXPECT_EQ(podpisujacy(okno), QStringLiteral("  /  "));
    pisz(okno, QStringLiteral("Prosimy o gotówkę"));
    klawisz(okno, Qt::Key_Return);   // a new line in the text
    okno.findChild<QAction*>(QStringLiteral("mnuGotowka"))->trigger();

    podpisze(1, QStringLiteral("2222"));   // F8: Bogdan
    klawisz(okno, Qt::Key_F8);
    EXPECT_EQ(podpisujacy(okno), QStringLiteral("05/  "));
    podpisze(2, QStringLiteral("3333"));   // F9: Celina
    otworz(okno);
    klawisz(okno, Qt::Key_F9);
    EXPECT_EQ(podpisujacy(okno), QStringLiteral("05/07"));
    EXPECT_EQ(modalne.pokazane, (QStringList{QStringLiteral("frmAutoryzujPoczte"), QStringLiteral("frmPinAutoryzacji"),
                                             QStringLiteral("frmAutoryzujPoczte"), QStringLiteral("frmPinAutoryzacji")}));

    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
    klawisz(okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Zapisać dane ?")});
    const QString poczta = G().TekstOkna;
    ASSERT_TRUE(JestNaglowek(poczta));
    const RozlozonaPoczta r = RozlozPoczte(poczta);
    EXPECT_EQ(Podpisujacy(r.kod1, r.kod2), QStringLiteral("05/07"));
    EXPECT_TRUE(r.tekst.startsWith(QStringLiteral("Prosimy o gotówkę\r\n\r\n\r\nZgłoszenie zapotrzebowania na gotówkę")));
    EXPECT_TRUE(r.tekst.endsWith(QStringLiteral("dnia 2026-03-15\r\n")));
    EXPECT_TRUE(sprawdz(poczta));
}

TEST_F(OknoTekstuTest, ZmianaPoPodpisieIUsuniecieAutoryzacji) {
    trzyOsoby(false);
    QString tekst = QStringLiteral("Wyciąg za marzec\r\n");
    const QString kod = PodpiszTekst(baza(), tekst, 3);
    const QString podpisana = ZlozPoczte(tekst, kod, QString(), true, 1).poczta;

    // Opened signed, changed, closed: the check reports the code; No keeps the stored mail.
    edytor(podpisana);
    {
        frmTekst okno(baza());
        otworz(okno);
        EXPECT_EQ(okno.tekst(), tekst);
        EXPECT_EQ(podpisujacy(okno), QStringLiteral("03/  "));
        pole(okno).moveCursor(QTextCursor::End);
        pisz(okno, QStringLiteral("PS"));
        dialogi->odpowiedzi = {Odpowiedz::OK, Odpowiedz::Nie};
        klawisz(okno, Qt::Key_Escape);
        EXPECT_EQ(dialogi->teksty(), (QStringList{QStringLiteral("Autoryzacja poczty osoba pierwsza zła autoryzacja"),
                                                  QStringLiteral("Zapisać dane ?")}));
        EXPECT_EQ(G().TekstOkna, podpisana);
    }

    // "&Usuń autoryzację" then Zapisz: the plain text goes back.
    dialogi->pokazane.clear();
    edytor(podpisana);
    {
        frmTekst okno(baza());
        otworz(okno);
        okno.findChild<QAction*>(QStringLiteral("mnuUsunAutoryzacje"))->trigger();
        EXPECT_EQ(podpisujacy(okno), QStringLiteral("  /  "));
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        klawisz(okno, Qt::Key_Escape);
        EXPECT_EQ(G().TekstOkna, tekst);
    }

    // Signing not allowed: F8 signs nothing and says why.
    G().TypAutoryzacji = 0;
    dialogi->pokazane.clear();
    edytor(QStringLiteral("abc\r\n"));
    frmTekst okno(baza());
    otworz(okno);
    klawisz(okno, Qt::Key_F8);
    EXPECT_TRUE(modalne.pokazane.isEmpty());
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Program ma zapisany w nagłówku parametr\nBRAK AUTORYZACJI")});
    klawisz(okno, Qt::Key_Escape);
    EXPECT_EQ(dialogi->teksty().size(), 1);   // unchanged: nothing asked at closing
}

TEST_F(OknoTekstuTest, OsobaBezPinuNieJestWybierana) {
    trzyOsoby();
    WstawWiersz(baza(), QStringLiteral("Autoryzacje"), {{"Numer", 8}, {"Nazwa", "Bez PIN"}, {"NrRach", 0}, {"Typx", ""}});
    edytor(QStringLiteral("abc"));
    frmTekst okno(baza());
    otworz(okno);
    modalne.potem([this](QDialog& d) {
        for (int i = 0; i < 3; ++i) klawisz(d, Qt::Key_Down);
        klawisz(d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());   // refused, the dialog stays
        EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Zły numer osoby autoryzującej"));
        klawisz(d, Qt::Key_Escape);
    });
    klawisz(okno, Qt::Key_F8);
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmAutoryzujPoczte")});
    EXPECT_EQ(podpisujacy(okno), QStringLiteral("  /  "));
    EXPECT_EQ(okno.tekst(), QStringLiteral("abc\r\n"));   // the final line end came first
}

TEST_F(OknoTekstuTest, OtrzymanaPocztaWPrzegladarce) {
    transmisja(12, QStringLiteral("2024-05-17"), QStringLiteral("10:11:12"),
               {{"Jest_Poczta_z_banku", true}, {"Poczta_z_banku", QStringLiteral("Szanowni Państwo,\r\nźródło: Łódź\r\n")}});
    const auto t = TekstTransmisji(baza(), 12, RodzajTekstu::PocztaZBanku);
    ASSERT_TRUE(t);
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Poczta z banku 2024-05-17 10:11:12"));
        EXPECT_EQ(pole(d).toPlainText(), QStringLiteral("Szanowni Państwo,\nźródło: Łódź\n"));
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisibleTo(&d));
        for (const char* ukryte : {"mnuWczytaj", "mnuUsun", "mnuAutor1", "Klucz1", "Klucz2", "Usun", "Wczytaj"})
            EXPECT_FALSE(d.findChild<QAction*>(QLatin1String(ukryte))->isVisible()) << ukryte;
        EXPECT_TRUE(d.findChild<QAction*>(QStringLiteral("mnuDrukuj"))->isVisible());
        klawisz(d, Qt::Key_F8);
        klawisz(d, Qt::Key_Escape);
    });
    PokazTekst(nullptr, baza(), *t);
    EXPECT_TRUE(dialogi->teksty().isEmpty());

    // The sent mail, signed, shows its text and its signers.
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(pole(d).toPlainText(), QStringLiteral("abc\n"));
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisibleTo(&d));
        EXPECT_EQ(podpisujacy(d), QStringLiteral("03/05"));
        klawisz(d, Qt::Key_Escape);
    });
    PokazTekst(nullptr, baza(),
               {QStringLiteral("\x03\x07\x05") + QStringLiteral("03abcdefghi05abcdefghi    abc\r\n"), QStringLiteral("Poczta do banku"), 3, false});
}

TEST_F(OknoTekstuTest, DrukowanieIZapisPrzegladarki) {
    auto& drukarka = zainstalujDrukarkeRejestrujaca();
    G().DomyslnyFont = QStringLiteral("Lucida Console");
    G().TekstOkna = QStringLiteral("\x03\x07\x05") + QStringLiteral("03abcdefghi") + QString(15, QLatin1Char(' ')) +
                    QStringLiteral("Łódź\r\nkoniec");
    G().TrybOkna = 3;
    G().TekstDialogu = QStringLiteral("Poczta do banku 2024-05-17 10:11:12");
    frmTekst okno(baza());
    otworz(okno);
    dialogi->odpowiedzi = {Odpowiedz::Tak, Odpowiedz::Tak};
    const QString plik = katalog() + QStringLiteral("/kopia.txt");
    dialogi->pliki.push_back(plik);
    okno.findChild<QAction*>(QStringLiteral("Drukuj"))->trigger();
    okno.findChild<QAction*>(QStringLiteral("Zapisz"))->trigger();
    EXPECT_EQ(dialogi->teksty(), (QStringList{QStringLiteral("Wydrukować Poczta do banku 2024-05-17 10:11:12?"),
                                              QStringLiteral("Zapisać dane ?")}));
    EXPECT_EQ(drukarka.czcionka, QStringLiteral("Lucida Console"));
    EXPECT_EQ(drukarka.linie, (QStringList{QStringLiteral("Poczta do banku 2024-05-17 10:11:12"), QString(),
                                           QStringLiteral("Łódź"), QStringLiteral("koniec")}));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xa3\xf3" "d\x9f\r\nkoniec"));   // no header, Windows-1250
}

TEST_F(OknoTekstuTest, ListaKursowWalut) {
    transmisja(1, QStringLiteral("2024-05-17"), QStringLiteral("10:11:12"),
               {{"Jest_Tabela_Kursow", true}, {"Tabela_kursow_walut", QStringLiteral("EUR 4,3210")}});
    transmisja(2, QStringLiteral("2024-05-18"), QStringLiteral("09:00:00"), {{"Jest_Tabela_Kursow", false}});
    transmisja(3, QStringLiteral("2024-05-20"), QStringLiteral("08:30:00"),
               {{"Jest_Tabela_Kursow", true}, {"Tabela_kursow_walut", QStringLiteral("USD 3,9876\r\nCHF 4,4444")}});
    frmListaKursowWalut lista(baza());
    lista.show();
    auto* siatka = lista.findChild<QTableView*>(QStringLiteral("DataGrid1"));
    EXPECT_EQ(lista.focusWidget(), siatka);
    ASSERT_EQ(siatka->model()->rowCount(), 2);
    EXPECT_EQ(siatka->model()->index(1, 0).data().toString(), QStringLiteral("2024-05-20"));

    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Tabela kursów walut 2024-05-20 08:30:00"));
        EXPECT_EQ(pole(d).toPlainText(), QStringLiteral("USD 3,9876\nCHF 4,4444"));
        EXPECT_EQ(d.width(), 10600 / 15);
        klawisz(d, Qt::Key_Escape);
    });
    klawisz(lista, Qt::Key_Down);
    klawisz(lista, Qt::Key_Return);   // Enter shows the chosen table
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmTekst")});
    EXPECT_FALSE(G().OknoKursow);
    EXPECT_TRUE(lista.isVisible());   // the list stays for the next choice
    EXPECT_TRUE(dialogi->teksty().isEmpty());

    klawisz(lista, Qt::Key_Escape);
    EXPECT_FALSE(lista.isVisible());
    db::Recordset& rs = db::Env().rsdatTransmisje();
    EXPECT_FALSE(rs.otwarty());
    EXPECT_TRUE(rs.Filter().isEmpty());
}

TEST_F(OknoTekstuTest, PustaListaKursow) {
    transmisja(2, QStringLiteral("2024-05-18"), QStringLiteral("09:00:00"), {{"Jest_Tabela_Kursow", false}});
    frmListaKursowWalut lista(baza());
    lista.show();
    klawisz(lista, Qt::Key_Return);
    lista.OKButton_Click();
    EXPECT_TRUE(modalne.pokazane.isEmpty());
    EXPECT_TRUE(dialogi->teksty().isEmpty());
}

TEST_F(OknoTekstuTest, PolecenieGlownegoOkna) {
    QWidget wlasciciel;
    shell::JestSkrypt();
    modalne.potem([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Poczta do banku"));
        pisz(d, QStringLiteral("Proszę o kontakt"));
        klawisz(d, Qt::Key_Escape);
    });
    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
    EXPECT_EQ(mnuPoczta(wlasciciel), formy::PoPoleceniu::Odnow);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Poczta FROM Skrypt")), QStringLiteral("Proszę o kontakt\r\n"));

    // Without right 7 nothing opens.
    dodajOperatora(2, QStringLiteral("jan"));
    G().NumerOperatora = 2;
    EXPECT_EQ(mnuPoczta(wlasciciel), formy::PoPoleceniu::Nic);
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Brak uprawnienia  (7)"));

    EXPECT_EQ(mnuBiuletyn(wlasciciel), formy::PoPoleceniu::Nic);
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Brak biuletynu !"));
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmTekst")});
}

TEST_F(OknoTekstuTest, WczytanieIUsuniecieTekstu) {
    const QString plik = katalog() + QStringLiteral("/list.txt");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Łódź\n").toUtf8());
    }
    edytor(QStringLiteral("abc"));
    frmTekst okno(baza());
    otworz(okno);
    dialogi->pliki = {plik, katalog() + QStringLiteral("/brak.txt")};
    okno.findChild<QAction*>(QStringLiteral("Wczytaj"))->trigger();
    const QString wczytany = QStringLiteral("abc\r\n\r\n") + QString(47, QLatin1Char('-')) + QStringLiteral("\r\nŁódź");
    EXPECT_EQ(okno.tekst(), wczytany);
    okno.findChild<QAction*>(QStringLiteral("mnuWczytaj"))->trigger();   // a file that is not there
    EXPECT_EQ(dialogi->teksty().first(), QStringLiteral("Wczytać pocztę z pliku ?"));
    EXPECT_TRUE(dialogi->teksty().last().contains(QStringLiteral("Nie można odczytać pliku")));

    dialogi->odpowiedzi = {Odpowiedz::Nie};
    okno.findChild<QAction*>(QStringLiteral("Usun"))->trigger();
    EXPECT_EQ(dialogi->teksty().last(), QStringLiteral("Usunąć zawartość poczty ?"));
    EXPECT_FALSE(okno.tekst().isEmpty());
    okno.findChild<QAction*>(QStringLiteral("mnuUsun"))->trigger();
    EXPECT_TRUE(okno.tekst().isEmpty());
}

// The mail command's editor stores the mail as it closes, under the transmission lock: with
// the lock file unusable (a folder in its place) the failure is named and the editor stays
// open with the typed text; closed again once the folder is gone, it stores the text. The
// main window is handed back the mail it handed, so it stores nothing again.
TEST_F(OknoTekstuTest, PolecenieGlownegoOknaZapisujePodBlokadaTransmisji) {
    QWidget wlasciciel;
    shell::JestSkrypt();
    sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {QStringLiteral("Stara poczta\r\n")});
    const QString blokada = przelewy::PlikBlokady();
    bool otwarty = false;
    modalne.potem([&](QDialog& d) {
        d.show();
        klawisz(d, Qt::Key_Escape);   // nothing changed: no question, closes
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(mnuPoczta(wlasciciel), formy::PoPoleceniu::Odnow);
    EXPECT_TRUE(dialogi->teksty().isEmpty());
    modalne.potem([&](QDialog& d) {
        d.show();
        ASSERT_TRUE(QDir().mkdir(blokada));
        QTest::keyClick(d.focusWidget(), Qt::Key_A, Qt::ControlModifier);
        pisz(d, QStringLiteral("Proszę o kontakt"));
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        klawisz(d, Qt::Key_Escape);
        otwarty = d.isVisible();
        EXPECT_EQ(pole(d).toPlainText(), QStringLiteral("Proszę o kontakt\n"));
        ASSERT_TRUE(QDir().rmdir(blokada));
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        klawisz(d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(mnuPoczta(wlasciciel), formy::PoPoleceniu::Odnow);
    EXPECT_TRUE(otwarty);
    const QStringList t = dialogi->teksty();
    ASSERT_EQ(t.size(), 3) << t.join(u'|').toStdString();
    EXPECT_EQ(t.at(0), QStringLiteral("Zapisać dane ?"));
    EXPECT_TRUE(t.at(1).contains(blokada)) << t.at(1).toStdString();
    EXPECT_EQ(t.at(2), QStringLiteral("Zapisać dane ?"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Poczta FROM Skrypt")), QStringLiteral("Proszę o kontakt\r\n"));
    EXPECT_EQ(G().TekstOkna, QStringLiteral("Stara poczta\r\n"));
    EXPECT_FALSE(QFileInfo::exists(blokada));
}

// Another terminal saved a signed mail while the mail command's editor was open: the close
// shows that mail with the typed text below it. The codes cover the other mail's text
// only, so the editor shows the whole unsigned and says so; the next close stores it
// unsigned, never under codes that a check (and the next transmission) would find wrong.
// With nothing typed, the other mail is shown with its own signers. A text the operator
// signed keeps its code when the other terminal deleted the mail: the text is unchanged.
TEST_F(OknoTekstuTest, PodpisyPocztyZapisanejNaInnymKomputerzeTylkoNadTekstemKtoryObejmuja) {
    QWidget wlasciciel;
    shell::JestSkrypt();
    trzyOsoby();
    QString innego = QStringLiteral("Wyciąg za marzec\r\n");
    const QString kod = PodpiszTekst(baza(), innego, 3);
    const QString podpisana = ZlozPoczte(innego, kod, QString(), true, 1).poczta;
    ASSERT_TRUE(sprawdz(podpisana));
    const QString wpisany = QStringLiteral("Proszę o kontakt");
    struct Przypadek {
        QString wpisany;      // typed over the mail shown
        bool podpisany;       // and signed by the first person (F8)
        QString innego;       // then saved on another terminal
        QString podpisujacy;  // the signers the editor shows after the close
        QString tekst;        // the text of the mail stored in the end
        QString wynik;        // its signers
    };
    const QString polaczony =
        innego + QStringLiteral("\r\n") + QString(47, u'-') + QStringLiteral("\r\n") + wpisany + QStringLiteral("\r\n");
    for (const Przypadek& p : {Przypadek{wpisany, false, podpisana, QStringLiteral("  /  "), polaczony, QStringLiteral("  /  ")},
                               Przypadek{wpisany, true, podpisana, QStringLiteral("  /  "), polaczony, QStringLiteral("  /  ")},
                               Przypadek{QString(), false, podpisana, QStringLiteral("03/  "), innego, QStringLiteral("03/  ")},
                               Przypadek{wpisany, true, QString(), QStringLiteral("03/  "), wpisany + QStringLiteral("\r\n"),
                                         QStringLiteral("03/  ")}}) {
        SCOPED_TRACE(p.wpisany.toStdString() + (p.podpisany ? " podpisany" : "") + (p.innego.isEmpty() ? " usunięta" : ""));
        sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {QStringLiteral("Stara poczta\r\n")});
        dialogi->pokazane.clear();
        QString widziani;
        modalne.potem([&](QDialog& d) {
            d.show();
            QTest::keyClick(d.focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(d.focusWidget(), Qt::Key_Delete);
            pisz(d, p.wpisany);
            if (p.podpisany) {
                podpisze(0, QStringLiteral("1111"));
                klawisz(d, Qt::Key_F8);
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                ASSERT_EQ(podpisujacy(d), QStringLiteral("03/  "));
            }
            sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {p.innego});   // another terminal's save
            dialogi->odpowiedzi = {Odpowiedz::Tak, Odpowiedz::OK};
            klawisz(d, Qt::Key_Escape);
            ASSERT_TRUE(d.isVisible());
            widziani = podpisujacy(d);
            dialogi->odpowiedzi = {Odpowiedz::Tak};
            klawisz(d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(mnuPoczta(wlasciciel), formy::PoPoleceniu::Odnow);
        EXPECT_EQ(widziani, p.podpisujacy);
        const QString w = tekst(QStringLiteral("SELECT Poczta FROM Skrypt"));
        const RozlozonaPoczta r = RozlozPoczte(w);
        EXPECT_EQ(r.tekst, p.tekst);
        EXPECT_EQ(Podpisujacy(r.kod1, r.kod2), p.wynik);
        EXPECT_TRUE(sprawdz(w));
        const QStringList t = dialogi->teksty();
        EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("zła autoryzacja"))) << t.join(u'|').toStdString();
        ASSERT_GE(t.size(), 2) << t.join(u'|').toStdString();
        EXPECT_EQ(t.at(1).endsWith(QStringLiteral("\rPodpisy nie obejmują połączonego tekstu: podpisz ją ponownie.")),
                  p.podpisujacy == QStringLiteral("  /  "))
            << t.at(1).toStdString();
    }
}

// The mail shown is still in the request row when another terminal stores it with a line
// added, and this editor has added a line of its own: the close shows the other terminal's
// mail with only the line added here below it (the mail both showed stands once), and the
// next close stores that.
TEST_F(OknoTekstuTest, PolaczonaPocztaMaPokazanaJedenRaz) {
    QWidget wlasciciel;
    shell::JestSkrypt();
    const QString pokazana = QStringLiteral("Stara poczta\r\n");
    const QString innego = pokazana + QStringLiteral("PROSBA C5\r\n");
    const QString polaczona =
        innego + QStringLiteral("\r\n") + QString(47, u'-') + QStringLiteral("\r\nPROSBA B9\r\n");
    sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {pokazana});
    QString widziany;
    modalne.potem([&](QDialog& d) {
        d.show();
        QTest::keyClick(d.focusWidget(), Qt::Key_End, Qt::ControlModifier);
        pisz(d, QStringLiteral("PROSBA B9"));
        sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {innego});   // another terminal's save
        dialogi->odpowiedzi = {Odpowiedz::Tak, Odpowiedz::OK};
        klawisz(d, Qt::Key_Escape);
        ASSERT_TRUE(d.isVisible());
        widziany = pole(d).toPlainText();
        dialogi->odpowiedzi = {Odpowiedz::Tak};
        klawisz(d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(mnuPoczta(wlasciciel), formy::PoPoleceniu::Odnow);
    EXPECT_EQ(widziany, QString(polaczona).remove(u'\r'));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Poczta FROM Skrypt")), polaczona);
}

// F8 while another terminal's mail editor holds the transmission lock for its save (its
// lock file says so): the operator is told that a mail is being saved there, never that a
// transmission runs, and nothing is signed; once the lock is free, F8 signs.
TEST_F(OknoTekstuTest, PodpisWCzasieZapisuPocztyNaInnymKomputerze) {
    trzyOsoby();
    edytor(QStringLiteral("Proszę o kontakt\r\n"));
    frmTekst okno(baza());
    otworz(okno);
    {
        // The other terminal's save: its own open of the lock file, locked, its word written.
        QFile blokada(przelewy::PlikBlokady());
        ASSERT_TRUE(blokada.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(blokada.write("POCZTA\r\n"), 8);
        ASSERT_TRUE(blokada.flush());
        ASSERT_EQ(::flock(blokada.handle(), LOCK_EX | LOCK_NB), 0);
        podpisze(0, QStringLiteral("1111"));
        klawisz(okno, Qt::Key_F8);
        EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest "
                                                                "poczta do banku. Spróbuj ponownie za chwilę.")});
        EXPECT_EQ(podpisujacy(okno), QStringLiteral("  /  "));
    }
    podpisze(0, QStringLiteral("1111"));
    otworz(okno);
    klawisz(okno, Qt::Key_F8);
    EXPECT_EQ(podpisujacy(okno), QStringLiteral("03/  "));
    EXPECT_EQ(dialogi->teksty().size(), 1);
}

// F8 while another terminal's mail editor holds the lock for its save, that save ending
// (its holder removing the lock file) or not while the operator reads the notice: the one
// notice says that a mail is being saved there, and nothing follows it that says a
// transmission runs.
TEST_F(OknoTekstuTest, PodpisWCzasieZapisuPocztyJednoOstrzezenie) {
    trzyOsoby();
    for (const bool konczyWTrakcie : {true, false}) {
        SCOPED_TRACE(konczyWTrakcie);
        edytor(QStringLiteral("Proszę o kontakt\r\n"));
        frmTekst okno(baza());
        otworz(okno);
        auto blokada = std::make_unique<QFile>(przelewy::PlikBlokady());
        ASSERT_TRUE(blokada->open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(blokada->write("POCZTA\r\n"), 8);
        ASSERT_TRUE(blokada->flush());
        ASSERT_EQ(::flock(blokada->handle(), LOCK_EX | LOCK_NB), 0);
        dialogi = &zainstalujDialogi();
        if (konczyWTrakcie)
            dialogi->przyPokazaniu = [&](const Komunikat&) {
                if (!blokada) return;
                QFile::remove(przelewy::PlikBlokady());   // the holder's release
                blokada.reset();
            };
        podpisze(0, QStringLiteral("1111"));
        klawisz(okno, Qt::Key_F8);
        EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest "
                                                                "poczta do banku. Spróbuj ponownie za chwilę.")});
        EXPECT_EQ(podpisujacy(okno), QStringLiteral("  /  "));
        if (blokada) QFile::remove(przelewy::PlikBlokady());
        blokada.reset();
        okno.close();
    }
}
