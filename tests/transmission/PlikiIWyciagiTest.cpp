// Statement ranges and free files: the defaults of the ranges, the JPK end date, the list
// of files to send and the view of an archived transmission's files.
#include "BazaPakietu.h"
#include "Klawiatura.h"
#include "ScriptedDialogs.h"
#include "common/base/Lorq32.h"
#include "common/formy/Modalne.h"
#include "common/ArchiwumPakietow.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/PlikiDodatkowe.h"
#include "transmission/ZakresyWyciagow.h"
#include "transmission/formy/frmPliki.h"
#include "transmission/formy/frmSkryptWyciagi.h"

#include <QApplication>
#include <QTableView>

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

class PlikiIWyciagiTest : public BazaTransmisjiTest {
protected:
    // Returns the stored value as text, so the tests compare its exact spelling: whether a time
    // follows the date shows which rule set it.
    QString od(int nrRach) {
        return wartosc(QStringLiteral("SELECT Od_daty FROM Rachunki WHERE NrRach = ?"), {nrRach}).toString();
    }
};

TEST_F(PlikiIWyciagiTest, DefaultRanges) {
    // The fixed clock stands at 2026-03-15 10:20:30.
    rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {});
    // This request starts before the default of 2026-03-08 and stays, while the one of account 3
    // starts after it, on 2026-03-14, and is moved back to that default.
    rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {}, {{"Od_daty", "2026-01-05"}});
    rachunek(QStringLiteral("33102010260000042270203333"), 3, true, {}, {{"Od_daty", "2026-03-14"}});
    // The latest day is inserted between two older ones, so neither the first nor the last row
    // gives the expected 2026-03-11. The window of 92 days reaches back to 2025-12-13, which
    // leaves the October booking outside.
    for (const char* data : {"2026-03-02", "2026-03-11", "2025-10-01"})
        WstawWiersz(baza(), QStringLiteral("Wyciagi"), {{"NrRach", 1}, {"Rachunek", "x"}, {"Data_ksiegowania", data}});
    WypelnijWyciagi(baza());
    EXPECT_EQ(od(1), QStringLiteral("2026-03-11"));            // latest booking day of the last 92 days
    EXPECT_EQ(od(2), QStringLiteral("2026-01-05"));            // an earlier request is never shortened
    EXPECT_EQ(od(3), QStringLiteral("2026-03-08 10:20:30"));   // no bookings: seven days before now
    // The end is the full moment of the fixed clock, not a bare date, and it is the same for all
    // three accounts whatever rule set their start.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Rachunki WHERE Do_daty = '2026-03-15 10:20:30'")).toInt(), 3);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT SaWyciagi FROM Skrypt")).toInt(), 1);
}

// With no row in Rachunki the request flag must stay 0; in the test above, which has accounts, the
// same call sets it to 1.
TEST_F(PlikiIWyciagiTest, NoAccountsNoRequest) {
    WypelnijWyciagi(baza());
    EXPECT_EQ(wartosc(QStringLiteral("SELECT SaWyciagi FROM Skrypt")).toInt(), 0);
}

// The first argument is the end asked for, the second is today. The result is a working day before
// today: an end that already is one stays, any other moves back.
TEST(KoniecWyciaguJPK, WorkingDayBeforeToday) {
    const QDate sroda(2026, 3, 11), poniedzialek(2026, 3, 9);
    EXPECT_EQ(KoniecWyciaguJPK(QDate(2026, 3, 1), sroda), QDate(2026, 2, 27));   // Sunday → Friday
    // Today itself is too late even on a working day, so Wednesday the 11th becomes Tuesday the
    // 10th.
    EXPECT_EQ(KoniecWyciaguJPK(sroda, sroda), QDate(2026, 3, 10));
    // One day back from Monday the 9th is a Sunday, so the step goes on over the weekend to Friday
    // the 6th.
    EXPECT_EQ(KoniecWyciaguJPK(poniedzialek, poniedzialek), QDate(2026, 3, 6));
    EXPECT_EQ(KoniecWyciaguJPK(QDate(2026, 3, 4), sroda), QDate(2026, 3, 4));
}

TEST_F(PlikiIWyciagiTest, FilesToSend) {
    zapisz(QStringLiteral("a.txt"), "a");
    zapisz(QStringLiteral("b.txt"), "b");
    const QString a = plik(QStringLiteral("a.txt"));
    EXPECT_EQ(DodajPlikDoWyslania(baza(), a), Dodanie::Dodano);
    EXPECT_EQ(DodajPlikDoWyslania(baza(), a), Dodanie::JuzJest);
    EXPECT_EQ(DodajPlikDoWyslania(baza(), plik(QStringLiteral("brak.txt"))), Dodanie::BrakPliku);
    // No file has this name, yet the answer is about the length: that check takes precedence over
    // the missing file. The paths built by plik() must therefore stay under the limit for the
    // other cases to hold.
    EXPECT_EQ(DodajPlikDoWyslania(baza(), QString(51, QLatin1Char('x'))), Dodanie::ZaDlugaSciezka);
    EXPECT_EQ(DodajPlikDoWyslania(baza(), plik(QStringLiteral("b.txt"))), Dodanie::Dodano);
    QStringList listy;
    // The packer is passed in as a function, so the test records the list it would get and packs
    // nothing. It returns 1, the least that the next test demands of SpakujLorq.
    ZbudujArchiwumPlikow(baza(), plik(QStringLiteral("pliki.$$$")), [&](const QString&, const QString& s) {
        listy << s;
        return 1;
    });
    // One call gets both paths, joined by a bar in the order they were added. The repeated a.txt
    // was refused and appears once.
    EXPECT_EQ(listy, QStringList{a + QLatin1Char('|') + plik(QStringLiteral("b.txt"))});

    // Removing every file and pressing OK deletes the archive.
    zapisz(QStringLiteral("pliki.$$$"), "stare");
    auto& d = zainstalujDialogi();
    // PokazPliki takes its input from these globals, so they must be set before the call: the
    // title comes back as the window title, and the path names the archive that is gone at the
    // end.
    G().TrybOkna = 0;
    G().TytulDialogu = QStringLiteral("Pliki do wysłania");
    G().TekstDialogu = plik(QStringLiteral("pliki.$$$"));
    // The handler must be in place before PokazPliki, which hands it the window to drive; its
    // return value stands for the result of the modal window.
    formy::ustawObslugeModalna([&](QDialog& o) {
        o.show();
        o.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Pliki do wysłania"));
        EXPECT_EQ(o.findChild<QTableView*>(QStringLiteral("DataGrid1"))->model()->rowCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // The answer is queued before the key press because the question appears while the key
            // is being handled.
            d.odpowiedzi.push_back(Odpowiedz::Tak);
            o.findChild<QWidget*>(QStringLiteral("cmdUsun"))->setFocus();
            nacisnij(o, Qt::Key_Return);
        }
        EXPECT_EQ(o.findChild<QTableView*>(QStringLiteral("DataGrid1"))->model()->rowCount(), 0);
        o.findChild<QWidget*>(QStringLiteral("cmdOK"))->setFocus();
        nacisnij(o, Qt::Key_Return);
        return o.result();
    });
    PokazPliki(nullptr);
    // The handler holds references to locals of this test, so it must be removed before they go
    // out of scope.
    formy::ustawObslugeModalna({});
    EXPECT_EQ(d.teksty(), (QStringList{QStringLiteral("Usunąć plik: ") + a, QStringLiteral("Usunąć plik: ") + plik(QStringLiteral("b.txt"))}));
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("pliki.$$$"))));
}

TEST_F(PlikiIWyciagiTest, ViewOfAnArchivedTransmission) {
    // A package with a free-file archive inside, kept enciphered in the archive.
    QDir().mkpath(plik(QStringLiteral("zrodla")));
    zapisz(QStringLiteral("zrodla/umowa.pdf"), "pdf");
    zapisz(QStringLiteral("zrodla/lista.csv"), "csv");
    // The archives are built from the inside out: this one has to lie in wy before the outer
    // package is made from that folder.
    ASSERT_GE(SpakujLorq(plik(QStringLiteral("wy/pliki.$$$")), plik(QStringLiteral("zrodla/*.*"))), 1);
    zapisz(QStringLiteral("wy/skrypt.mem"), "s");
    ASSERT_GE(SpakujLorq(plik(QStringLiteral("paczka.zip")), plik(QStringLiteral("wy/*.*"))), 1);
    ZapiszWArchiwum(plik(QStringLiteral("paczka.zip")), plik(QStringLiteral("archiwum/k7.zip")));

    const WynikPodgladu w = PrzygotujPodglad(baza(), plik(QStringLiteral("archiwum/k7.zip")), false, plik(QStringLiteral("tmp/tmp1")));
    ASSERT_EQ(w.stan, Podglad::Gotowy);
    db::Recordset rs;
    // Only the contents of the inner archive are expected, as bare names; skrypt.mem of the outer
    // package is not among them. Sorting makes the result independent of the packing order.
    rs.Open(baza(), QStringLiteral("SELECT Plik FROM TmpPliki WHERE Odebrane = 1 ORDER BY Plik"));
    QStringList nazwy;
    for (; !rs.Eof(); rs.MoveNext()) nazwy << rs.tekst(QStringLiteral("Plik"));
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("lista.csv"), QStringLiteral("umowa.pdf")}));

    // Received files are not in a sent package.
    EXPECT_EQ(PrzygotujPodglad(baza(), plik(QStringLiteral("archiwum/k7.zip")), true, plik(QStringLiteral("tmp/tmp1"))).stan,
              Podglad::BrakDanych);
    // An archive that does not exist is an exception, unlike a package without the wanted files,
    // which is an ordinary result.
    EXPECT_THROW(PrzygotujPodglad(baza(), plik(QStringLiteral("archiwum/k8.zip")), false, plik(QStringLiteral("tmp/tmp1"))),
                 BladPliku);
}

} // namespace

namespace {

TEST_F(PlikiIWyciagiTest, JpkRequestFromTheRangeWindow) {
    // Today (fixed clock) is Sunday 2026-03-15.
    rachunek(QStringLiteral("11102010260000042270201111"), 1, true, {},
             {{"Od_daty", "2026-03-01"}, {"Do_daty", "2026-03-15"}, {"KodUS", "1471"}, {"Identyfikator", "A"}});
    // Four blanks in KodUS count as no tax office, so the last request of the test ends with a
    // notice and JPK stays 0.
    rachunek(QStringLiteral("22102010260000042270202222"), 2, true, {},
             {{"Od_daty", "2026-03-01"}, {"Do_daty", "2026-03-10"}, {"KodUS", "    "}, {"Identyfikator", "B"}});
    auto& d = zainstalujDialogi();
    formy::ustawObslugeModalna([&](QDialog& o) {
        o.show();
        o.activateWindow();
        QApplication::processEvents();
        auto jpk = [&] {
            o.findChild<QWidget*>(QStringLiteral("cmdJPK"))->setFocus();
            nacisnij(o, Qt::Key_Return);
        };
        // The two answers are for two boxes in turn: OK for the notice that the end was changed,
        // Tak for the question itself.
        d.odpowiedzi = {Odpowiedz::OK, Odpowiedz::Tak};
        jpk();   // the end moves back to Friday, then the request is set
        d.odpowiedzi = {Odpowiedz::Tak};
        jpk();   // and withdrawn
        d.odpowiedzi = {Odpowiedz::Tak};
        jpk();   // the end is a working day now: only the question
        // The Down key goes to the widget with the focus, which the button has held since the last
        // press; without this line the row would not change.
        o.findChild<QWidget*>(QStringLiteral("DataGrid1"))->setFocus();
        nacisnij(o, Qt::Key_Down);
        jpk();   // no tax office for the second account
        nacisnij(o, Qt::Key_Escape);
        return o.result();
    });
    // Called before the window is built; the last check of the test expects the recordset of these
    // dates to be closed again after the window is gone.
    db::Env().datDatyWyciagow();
    {
        // The inner block destroys the window before the database is checked.
        frmSkryptWyciagi okno;
        formy::PokazModalnie(okno);
    }
    formy::ustawObslugeModalna({});
    EXPECT_EQ(d.teksty(),
              (QStringList{QStringLiteral("Ostatnim dniem wyciągu musi być dzień roboczy starszy niż dziś!\nModyfikuję datę końca wyciągu!"),
                           QStringLiteral("Przysłać wyciąg JPK z wybranego rachunku i zadanego okresu czasu?"),
                           QStringLiteral("Zrezygnować z przysłania wyciągu JPK z wybranego rachunku?"),
                           QStringLiteral("Przysłać wyciąg JPK z wybranego rachunku i zadanego okresu czasu?"),
                           QStringLiteral("Zgłoś do banku informację, do którego Urzędu Skarbowego masz dostarczyć wyciąg!")}));
    // Sunday the 15th went back to Friday the 13th, and three presses set, withdrew and set the
    // request again, which leaves 1.
    EXPECT_EQ(tekst(QStringLiteral("SELECT Do_daty || '/' || JPK FROM Rachunki WHERE NrRach = 1")), QStringLiteral("2026-03-13/1"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT JPK FROM Rachunki WHERE NrRach = 2")), QStringLiteral("0"));
    EXPECT_FALSE(db::Env().rsdatDatyWyciagow().otwarty());
}

} // namespace
