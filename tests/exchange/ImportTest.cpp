// The import frame over a queue database: rows written with their fixed values, the check
// and completion of each row, the rejected list and raport.txt, the journal line, the
// summary, the counterparty update, one transaction per file, and the list's commands.
#include "exchange/FormatyPrzelewow.h"
#include "exchange/ImportPrzelewow.h"
#include "exchange/formy/PlikiListy.h"
#include "transfers/formy/frmListaPrzelewow.h"

#include "BazaListy.h"
#include "PlikiWymiany.h"
#include "TestEnv.h"
#include "BazaWzorcowa.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "transfers/Paczki.h"
#include "common/base/Drukarka.h"
#include "db/Recordset.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace klient;
using namespace klient::wymiana;

namespace {

using test::Nadawca;
using test::Odbiorca1;
using test::Odbiorca2;

QString plik(const char* nazwa) { return test::plikWymiany(nazwa); }

// Runs whole imports with the dialogs answered from queues, then looks at the database rows, the
// messages, the rejected list, raport.txt and the recorded print. Sprawdzenie and Kontrahenci
// build on the same set-up.
class Import : public test::BazaListyTest {
protected:
    void SetUp() override {
        BazaListyTest::SetUp();
        // A fixed clock makes the preparation date of imported rows predictable: 2026-03-10.
        test::ustawZegar(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Globalne& g = G();
        g.NumerBanku = QStringLiteral("10201026");
        g.ZnakiImport = QStringLiteral("MAZOVIA");
        g.KatalogProgramu = katalog();
        g.NazwaKlienta1 = QStringLiteral("KLIENT");
        g.DomyslnyFont = QStringLiteral("Courier New");
        // The names that the import fills in for both sides are looked up among these two banks,
        // so a row with any other bank number would stay without a name.
        bank(QStringLiteral("10201026"), QStringLiteral("PKO BP"));
        bank(QStringLiteral("10501012"), QStringLiteral("ING BANK"));
        drukarka_ = &zainstalujDrukarkeRejestrujaca();
    }
    void TearDown() override {
        // The recording printer is taken out before the base class tears down, so that a later
        // test does not print into it.
        installDrukarka(nullptr);
        BazaListyTest::TearDown();
    }
    // Runs the import of the kind over the file, with these answers to the questions.
    void wczytaj(const QString& rodzaj, const QString& sciezka, std::initializer_list<Odpowiedz> o = {}) {
        // The path and the answers are queued before the call, because the import asks for them
        // while it runs. Answers are used in the order of the questions: only valid transfers
        // first, then printing the rejected list, then deleting the file if that setting is on.
        dialogi().pliki.push_back(sciezka);
        odpowiedzi(o);
        WczytajPrzelewy(rodzaj);
    }
    qint64 przelewow() { return liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy")); }
    // The column name has to be put into the SQL text, since a parameter can stand only for a
    // value; the account is passed as a parameter.
    QVariant kolumnaOdbiorcy(const QString& rachunek, const char* pole) {
        return wartosc(QStringLiteral("SELECT %1 FROM Przelewy WHERE Rachunek_odbiorcy = ?").arg(QLatin1String(pole)), {rachunek});
    }
    QByteArray raport() {
        QFile f(katalog() + QStringLiteral("/raport.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    DrukarkaRejestrujaca* drukarka_ = nullptr;
};

TEST_F(Import, ElixirPoprawneZapisaneNiepoprawneNaLiscie) {
    wczytaj(format::Elixir, plik("przelewy.elx"), {Odpowiedz::Tak, Odpowiedz::Tak});   // only valid; print the list
    EXPECT_EQ(przelewow(), 2);
    // The fixed values of an imported row and the completion from the debit account and the banks.
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Statut").toInt(), 1);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Wyslij").toInt(), 0);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Operator").toInt(), 2);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Data_przygotowania").toString(), QStringLiteral("2026-03-10"));
    // The sending date comes from the file, the preparation date just above from the clock.
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Data_wyslania").toString(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Bank_nadawca").toLongLong(), 10201026);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Bank_odbiorca").toLongLong(), 10501012);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Bank_1").toString(), QStringLiteral("PKO BP"));
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Bank_2").toString(), QStringLiteral("ING BANK"));
    // The file calls the sender only FIRMA. The stored name is that of the account in the
    // database, so the completion overrides the file.
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Nazwa_nadawcy_1").toString(), QStringLiteral("FIRMA TESTOWA SP. Z O.O."));
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "NrRach").toLongLong(), 1);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Wprowadzil").toString(), QStringLiteral("Jan Kowalski"));
    // Outside a package an imported row is stored as closed; in an open package the same column is
    // 0.
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca1, "Zamknieta").toInt(), 1);
    EXPECT_EQ(kolumnaOdbiorcy(Odbiorca2, "Zus").toString(), QStringLiteral("Z"));
    // The rejected row: listed, printed, written to raport.txt.
    const QString linia = QStringLiteral("1,00").rightJustified(20) +
                          QStringLiteral(" 00105010120000000000000003").leftJustified(36) +
                          QStringLiteral("ZŁY RACHUNEK").leftJustified(36) + QStringLiteral("Tytuł zły");
    // The row is laid out in columns: the amount right-justified to 20, the account with a leading
    // blank padded to 36, the name padded to 36, then 9 characters of title, 101 in all.
    EXPECT_EQ(BiezacyImport().ListaNiepoprawnych, linia + QStringLiteral("\r\n"));
    EXPECT_EQ(drukarka_->linie, (QStringList{linia, QString()}));
    EXPECT_EQ(drukarka_->czcionka, QStringLiteral("Courier New"));
    const QByteArray r = raport();
    // Windows-1250 uses one byte for each of these characters, so the byte count equals the text
    // length plus CR LF: 101 + 2 = 103.
    EXPECT_EQ(r.size(), linia.size() + 2);
    EXPECT_TRUE(r.startsWith(QByteArray(16, ' ') + "1,00 00105010120000000000000003" + QByteArray(9, ' ') + "Z\xA3Y RACHUNEK"));
    EXPECT_TRUE(r.endsWith("Tytu\xB3 z\xB3y\r\n"));   // Windows-1250
    const QStringList t = teksty();
    ASSERT_GE(t.size(), 4);
    EXPECT_EQ(t[0], QStringLiteral("Wczytywać tylko przelewy poprawne ?"));
    EXPECT_EQ(t[1], QStringLiteral("Drukować listę przelewów niepoprawnych ?"));
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("Przelewy niepoprawne zapisano do pliku: ")));
    // 123.45 and 500.00 make 623.45; the rejected 1.00 is not in the sum.
    EXPECT_EQ(t.last(), QStringLiteral("Wczytano 2 na kwotę 623,45\r\nNiewczytano 1"));
    EXPECT_TRUE(dziennik().join(QString()).contains(QStringLiteral("Wczytanie przelewów: 2 ELIXIR plik:")));
}

TEST_F(Import, OdpowiedzNieZapisujeTakzeNiepoprawne) {
    wczytaj(format::Elixir, plik("przelewy.elx"), {Odpowiedz::Nie, Odpowiedz::Nie});
    // With the answer No the invalid row is stored as well, so the sum grows by its 1.00 to 624.45
    // and none counts as not loaded. The row is still marked as invalid and written to the report.
    EXPECT_EQ(przelewow(), 3);
    EXPECT_TRUE(BiezacyImport().SaNiepoprawne);
    EXPECT_EQ(teksty().last(), QStringLiteral("Wczytano 3 na kwotę 624,45\r\nNiewczytano 0"));
    EXPECT_TRUE(drukarka_->linie.isEmpty());   // not printed
    EXPECT_FALSE(raport().isEmpty());
}

TEST_F(Import, AnulowanyDialogIBrakPliku) {
    // An empty path is how the queue stands for a cancelled dialog.
    wczytaj(format::Elixir, QString());   // the file dialog cancelled: no summary of a reading that did not happen
    EXPECT_EQ(teksty(), QStringList());
    wczytaj(format::Elixir, katalog() + QStringLiteral("/brak.elx"));
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Brak pliku ")));
    EXPECT_EQ(przelewow(), 0);
}

// The chosen file, in a folder others may write without the sticky bit: a link there (the
// user's own too, which any of them may have moved to that name), a pipe or a folder is
// refused at the check, the message naming the file and saying why; nothing is imported and
// nothing waits on the pipe.
TEST_F(Import, DowiazanieKolejkaIFolderOdrzuconeZPowodem) {
    const QString wspolny = katalog() + QStringLiteral("/wspolny");
    ASSERT_TRUE(QDir().mkdir(wspolny));
    // The mode is set by a separate call because the mode given to a new folder is cut by the
    // umask, while chmod applies it exactly. Without write access for others the link case would
    // not be the one under test.
    ASSERT_EQ(::chmod(QFile::encodeName(wspolny).constData(), 0777), 0);
    const QString cel = wspolny + QStringLiteral("/przelewy.elx");
    const QByteArray c = QFile::encodeName(cel);
    struct Przypadek {
        // Puts one kind of object at the target name and returns the system call's result, 0 on
        // success, so the loop can assert that the obstacle really exists before the import runs.
        std::function<int()> podloz;
        QString powod;
    };
    const Przypadek przypadki[] = {
        {[&] { return ::symlink(QFile::encodeName(plik("przelewy.elx")).constData(), c.constData()); },
         QStringLiteral("dowiązanie %1 leży w folderze, w którym mogą je podłożyć lub przestawić inni użytkownicy, więc "
                        "program nie czyta przez nie").arg(cel)},
        {[&] { return ::mkfifo(c.constData(), 0666); },
         QStringLiteral("to nie jest zwykły plik (w jego miejscu jest kolejka, urządzenie lub gniazdo)")},
        {[&] { return ::mkdir(c.constData(), 0777); }, QStringLiteral("w jego miejscu jest folder")},
    };
    // Each case uses the same name, so whatever the previous one left is removed first. Both
    // unlink and rmdir are called, since the object may be a link, a pipe or a folder; the one
    // that does not fit simply fails.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.powod.toStdString());
        ::unlink(c.constData());
        ::rmdir(c.constData());
        ASSERT_EQ(p.podloz(), 0);
        wczytaj(format::Elixir, cel);
        EXPECT_EQ(teksty().last(), QStringLiteral("Nie można odczytać pliku %1: %2.").arg(cel, p.powod));
        EXPECT_EQ(przelewow(), 0);
    }
}

TEST_F(Import, BladWierszaNieZostawiaNiczego) {
    // The counter of transfer numbers is read beforehand, because a rolled back import must give
    // back the numbers it took as well as the rows.
    const qint64 licznik = liczba(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu"));
    // The trigger lets the ordinary first row in and refuses the second, whose kind is Z. ABORT in
    // SQLite undoes only the failing statement and keeps the transaction open, so the first row
    // disappears only if the import itself rolls back.
    sql(QStringLiteral("CREATE TRIGGER odmowa BEFORE INSERT ON Przelewy WHEN NEW.Zus = 'Z' "
                       "BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    wczytaj(format::Elixir, plik("przelewy.elx"), {Odpowiedz::Tak});
    EXPECT_EQ(przelewow(), 0);   // the first row, saved before the failing one, is gone too
    EXPECT_EQ(liczba(QStringLiteral("SELECT Przelew FROM Ostatni_Nr_Przelewu")), licznik);
    EXPECT_FALSE(dziennik().join(QLatin1Char('\n')).contains(QStringLiteral("Wczytanie")));
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("ImportPrzelewow WczytajElixir")));
}

TEST_F(Import, ZlaKwotaIObcietyRachunekNadawcySaOdrzucone) {
    // One good row, one with a garbled amount, one whose sender account is cut to 22 digits.
    QFile wzor(plik("przelewy.elx"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    // The trimmed first record of the sample serves as the good row, and the line ends are added
    // again when the file is written. Each bad row differs from it in a single field, so that
    // field alone can be the reason for the rejection.
    const QByteArray dobra = wzor.readLine().trimmed();
    QByteArray zlaKwota = dobra, obciety = dobra;
    zlaKwota.replace(",12345,", ",12x4,");
    // The account loses its last four digits, 26 down to 22, while the quotes around it stay, so
    // the record keeps its shape and the reader still accepts it.
    obciety.replace("\"" + Nadawca.toLatin1() + "\"", "\"" + Nadawca.left(22).toLatin1() + "\"");
    const QString sciezka = katalog() + QStringLiteral("/zle.elx");
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dobra + "\r\n" + zlaKwota + "\r\n" + obciety + "\r\n");
    f.close();

    wczytaj(format::Elixir, sciezka, {Odpowiedz::Tak, Odpowiedz::Nie});   // only valid; no print
    EXPECT_EQ(przelewow(), 1);
    const QStringList lista = BiezacyImport().ListaNiepoprawnych.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lista.size(), 2);
    // The reason quotes the text from the file, not the number the reader made of it, so the user
    // can find the field. The amount column at the start of the line shows the same raw text.
    EXPECT_TRUE(lista[0].endsWith(QStringLiteral("  Zła kwota \"12x4\""))) << qPrintable(lista[0]);
    EXPECT_TRUE(lista[0].startsWith(QStringLiteral("12x4").rightJustified(20) + QLatin1Char(' '))) << qPrintable(lista[0]);
    EXPECT_TRUE(lista[1].contains(QStringLiteral("Faktura 1/2024"))) << qPrintable(lista[1]);
    EXPECT_EQ(teksty().last(), QStringLiteral("Wczytano 1 na kwotę 123,45\r\nNiewczytano 2"));

    // Keeping the invalid rows too still never keeps an amount the file garbles.
    sql(QStringLiteral("DELETE FROM Przelewy"));
    wczytaj(format::Elixir, sciezka, {Odpowiedz::Nie, Odpowiedz::Nie});
    // The good row and the one with the cut account are stored. The garbled amount is left out
    // despite the answer No, since there is no value that could be kept for it.
    EXPECT_EQ(przelewow(), 2);
    // A sender account that matches none in the database leaves NrRach empty, so counting by it
    // tells the good row from the invalid one.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE NrRach = 1")), 1);   // the good row only
    EXPECT_EQ(tekst(QStringLiteral("SELECT Rachunek_nadawcy FROM Przelewy WHERE NrRach IS NULL OR NrRach = 0")),
              Nadawca.left(22));
}

TEST_F(Import, InnyTerminalZapisujeGdyImportPyta) {
    // The question about invalid rows is asked before anything is written: another
    // terminal's save goes through while it is open.
    db::Polaczenie inne;
    inne.otworz(katalog() + QStringLiteral("/tqklient.mdb"), test::kluczTestowy());
    // A short waiting limit, so that a lock held by the import makes the other connection fail
    // soon instead of hanging the test.
    inne.ustawLimitOczekiwania(200);
    bool zapisal = false;
    // Runs while a message is on the screen, which is the moment the import must hold no write
    // lock. An update that is blocked would fail here, inside the question.
    dialogi().przyPokazaniu = [&](const Komunikat&) {
        inne.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Zlecenie = COALESCE(Zlecenie, 0) + 1"), {});
        zapisal = true;
    };
    wczytaj(format::Elixir, plik("przelewy.elx"), {Odpowiedz::Tak, Odpowiedz::Nie});
    // The callback refers to local variables, so it is removed before they go out of scope.
    dialogi().przyPokazaniu = nullptr;
    EXPECT_TRUE(zapisal);
    EXPECT_EQ(przelewow(), 2);
    // One row changed shows that the import has also released the database after its own write.
    EXPECT_EQ(inne.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Zlecenie = Zlecenie + 1"), {}), 1);
}

// An import into the list's package while another terminal closes that package: the
// close lands after the file was read and checked, just before the import's write. The
// import then stores nothing and says the package was closed; into a package that stays
// open the same import stores its rows as members of the open package.
TEST_F(Import, PaczkaZamknietaNaInnymTerminaluPrzedZapisem) {
    // The action set below refers to local variables. The destructor clears it on each way out of
    // the test, including an early return from a failed check, so it cannot run later on dead
    // references.
    struct Zdejmij {
        ~Zdejmij() { db::ustawAkcjePunktu("ImportPrzelewow zapis", {}); }
    } zdejmij;
    for (const bool zamykana : {true, false}) {
        SCOPED_TRACE(zamykana ? "zamknięta przed zapisem" : "otwarta");
        // A fresh package for each pass, so the number of its members starts from zero and the
        // rows of one pass do not disturb the other.
        const qint64 n = przelewy::DodajPaczke(baza());
        G().NumerPaczki = static_cast<int>(n);
        bool zamknieta = false;
        if (zamykana)
            db::ustawAkcjePunktu("ImportPrzelewow zapis", [&] { zamknieta = przelewy::ZamknijPaczke(druga(), n); });
        // The count is taken before the import, because the test must show that no row was added
        // anywhere, not just none to the package.
        const qint64 przed = przelewow();
        // Only valid transfers; then the other terminal's close question, or the printing
        // of the rejected list.
        wczytaj(format::Elixir, plik("przelewy.elx"), {Odpowiedz::Tak, zamykana ? Odpowiedz::Tak : Odpowiedz::Nie});
        // Cleared at the end of the import as well, since the action refers to variables of this
        // pass of the loop.
        db::ustawAkcjePunktu("ImportPrzelewow zapis", {});
        EXPECT_EQ(zamknieta, zamykana);
        const qint64 wPaczce = liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE NumerPaczki = ?"), {n});
        if (zamykana) {
            EXPECT_EQ(teksty().last(), przelewy::KomunikatPaczkiZamknietej);
            EXPECT_EQ(przelewow(), przed);
            EXPECT_EQ(wPaczce, 0);
            EXPECT_FALSE(dziennik().join(QLatin1Char('|')).contains(QStringLiteral("Wczytanie przelewów")));
        } else {
            EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Wczytano 2 na kwotę"))) << teksty().last().toStdString();
            EXPECT_EQ(wPaczce, 2);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE NumerPaczki = ? AND Zamknieta = 0"), {n}), 2);
        }
    }
}

TEST_F(Import, ZepsutyPlikNieZapisujeNic) {
    // The second line is broken. The reader throws before the import writes, and the message names
    // the import step for this format.
    wczytaj(format::VideoTel, plik("zepsuty.imp"));
    EXPECT_EQ(przelewow(), 0);   // the good first line is not kept either
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("ImportPrzelewow WczytajVideoTel")));
}

TEST_F(Import, KazdyRodzajPlikuDajePrzelewy) {
    struct Przypadek { QString rodzaj; const char* plik; };
    for (const Przypadek& c : {Przypadek{format::DBF, "przelewy.dbf"}, Przypadek{format::SDF, "przelewy.sdf"},
                               Przypadek{format::Delimited, "przelewy.txt"}, Przypadek{format::VideoTel, "przelewy.imp"}}) {
        // The expected count is that of one file, so rows from the previous format have to go
        // first.
        sql(QStringLiteral("DELETE FROM Przelewy"));
        // Both answers are No, so rows that fail the check are stored too and the count shows what
        // was read, not what was valid.
        wczytaj(c.rodzaj, plik(c.plik), {Odpowiedz::Nie, Odpowiedz::Nie});
        EXPECT_EQ(przelewow(), 2) << c.plik << " " << qPrintable(teksty().last());
    }
}

TEST_F(Import, AutowyplatyZachowujaRachunekOdbiorcy) {
    // The second order's currency " PLN " does not fit its column: the whole file is refused.
    wczytaj(format::AutowyplataING, plik("autowyplaty.txt"));
    EXPECT_EQ(przelewow(), 0);
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("ImportPrzelewow AutowyplataING ")));
    QFile f(plik("autowyplaty.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString poprawiony = katalog() + QStringLiteral("/autowyplaty.txt");
    QFile w(poprawiony);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    // Only the currency is repaired. The garbled amount of the second order stays in the copy, so
    // the next import gets past the column limit and meets that error instead.
    w.write(f.readAll().replace(" PLN ", "PLN"));
    w.close();
    wczytaj(format::AutowyplataING, poprawiony);
    // The second order's amount " -3.5abc" is not a number: that order is rejected with its reason.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Rachunek_odbiorcy = 'AUTOWYPŁATA' AND Zus = 'A'")), 1);
    // Only the first order, 150.25, is loaded. The wrong amount rejects its own row, in contrast
    // to the currency above, which stopped the whole file.
    EXPECT_EQ(teksty().last(), QStringLiteral("Wczytano 1 na kwotę 150,25\r\nNiewczytano 1"));
    EXPECT_TRUE(BiezacyImport().ListaNiepoprawnych.contains(QStringLiteral("Zła kwota \"-3.5abc\"")))
        << qPrintable(BiezacyImport().ListaNiepoprawnych);
}

TEST_F(Import, PytanieOUsuniecieImportowanegoPliku) {
    const QString kopia = katalog() + QStringLiteral("/kopia.elx");
    // A copy is imported because the answer Yes to the last question deletes the file, and the
    // sample is shared with the other tests.
    ASSERT_TRUE(QFile::copy(plik("przelewy.elx"), kopia));
    G().PytacOUsunImport = true;
    wczytaj(format::Elixir, kopia, {Odpowiedz::Tak, Odpowiedz::Nie, Odpowiedz::Tak});
    EXPECT_FALSE(QFile::exists(kopia));
    EXPECT_TRUE(teksty().contains(QStringLiteral("Usunąć importowany plik \r\n") + kopia));
}

class Sprawdzenie : public Import {
protected:
    // A pending new row with a valid transfer, changed by `zmiany`, checked.
    bool sprawdz(const QVariantMap& zmiany, StanImportu& stan) {
        // The condition is false for each row, so the recordset opens empty but with its columns,
        // which is what AddNew needs. The row stays pending; the check works on it before anything
        // is saved.
        rs_.Open(baza(), QStringLiteral("SELECT * FROM Przelewy WHERE 0 = 1"));
        rs_.AddNew();
        // The receiving bank starts as 0 and the first bank's name as null, so correct values
        // found after the check must have been filled in by it.
        QVariantMap w = przelew({{"Rachunek_nadawcy", Nadawca}, {"Rachunek_odbiorcy", Odbiorca1}, {"Bank_odbiorca", 0},
                                 {"Bank_1", QVariant()}});
        // The changes are merged into the map before a single field is set, so a case can replace
        // a default and the row receives each column once.
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) w[it.key()] = it.value();
        for (auto it = w.cbegin(); it != w.cend(); ++it) rs_.setValue(it.key(), it.value());
        return SprawdzPrzelew(baza(), rs_, stan);
    }
    db::Recordset rs_;
};

TEST_F(Sprawdzenie, PrzypadkiKontroli) {
    struct Przypadek {
        const char* opis;
        QVariantMap zmiany;
        bool dobry;
        // The one column looked at after the check. Rejected cases have one too, since the check
        // fills in or corrects fields even when it refuses the row.
        const char* pole;
        QVariant wynik;
    };
    const QString us = QStringLiteral("/TI/N1234567890/OKR/24M01/SFP/VAT");
    // A second account, assigned to operator 2 but not active. It separates an account that is
    // known but unusable from one that is not found at all.
    rachunek(QStringLiteral("PL22102010260000000000000022"), 2, false, {2});
    // Some pairs differ by one detail. The tax title split after 20 characters is still
    // recognised, so the title lines are joined before matching, but the same text after a leading
    // x is an ordinary transfer. A short sender account gets the bank number in front, 12345
    // becoming 10201026-12345, and is refused all the same. The payout case passes although its
    // recipient field holds no account number.
    const Przypadek przypadki[] = {
        {"poprawny", {}, true, "Bank_odbiorca", 10501012},
        {"rachunek nadawcy z kreskami", {{"Rachunek_nadawcy", "11 1020-1026/0000 0422 7020 1111"}}, true, "NrRach", 1},
        {"rachunek spoza operatora", {{"Rachunek_nadawcy", "99999999999999999999999999"}}, false, "Rachunek_nadawcy", "99999999999999999999999999"},
        {"rachunek nieaktywny", {{"Rachunek_nadawcy", "22102010260000000000000022"}}, false, "Nazwa_nadawcy_1", "FIRMA TESTOWA SP. Z O.O."},
        {"krotki rachunek nadawcy dostaje numer banku", {{"Rachunek_nadawcy", "12345"}}, false, "Rachunek_nadawcy", "10201026-12345"},
        {"rachunek nadawcy z kodem kraju", {{"Rachunek_nadawcy", "PL" + Nadawca}}, true, "NrRach", 1},
        {"obciety rachunek nadawcy", {{"Rachunek_nadawcy", Nadawca.left(22)}}, false, "Rachunek_nadawcy", Nadawca.left(22)},
        {"tytul US", {{"Tytul_1", us.left(20)}, {"Tytul_2", us.mid(20)}}, true, "Zus", "U"},
        {"tytul US nie od poczatku", {{"Tytul_1", QStringLiteral("x") + us}}, true, "Zus", " "},
        {"tytul VAT", {{"Tytul_1", "/VAT/10,00/IDC/1234567890/INV/FV1"}}, true, "Zus", "V"},
        {"zla suma kontrolna", {{"Rachunek_odbiorcy", "37105010120000000000000001"}}, false, "Bank_2", "ING BANK"},
        {"kreska nie na 9. pozycji", {{"Rachunek_odbiorcy", "1050-1012000000000000000001"}}, false, "Zus", " "},
        {"wyplata bez rachunku odbiorcy", {{"Zus", "A"}, {"Rachunek_odbiorcy", "AUTOWYPŁATA"}}, true, "Rachunek_odbiorcy", "AUTOWYPŁATA"},
        {"kreski usuniete z nazw", {{"Nazwa_odbiorcy_1", "A|B"}}, true, "Nazwa_odbiorcy_1", "AB"},
    };
    for (const Przypadek& c : przypadki) {
        // A new state for each case, because SaNiepoprawne set by one bad row would otherwise
        // still be set when the next good row is checked.
        StanImportu stan;
        stan.OdpowiedzTylkoPoprawne = 2;
        EXPECT_EQ(sprawdz(c.zmiany, stan), c.dobry) << c.opis;
        // Compared as text, so numbers and texts can share one table of expected values.
        EXPECT_EQ(rs_.value(QLatin1String(c.pole)).toString(), c.wynik.toString()) << c.opis;
        EXPECT_EQ(stan.SaNiepoprawne, !c.dobry) << c.opis;
        // The pending row is dropped before closing, so nothing reaches the database and the same
        // recordset can be opened for the next case.
        rs_.CancelUpdate();
        rs_.Close();
    }
}

TEST_F(Sprawdzenie, PaczkaIPaczkaPlac) {
    G().NumerPaczki = 5;
    G().PaczkaPlac = 5;
    StanImportu stan;
    ASSERT_TRUE(sprawdz({}, stan));
    // With a package chosen in the settings the row takes its number and stays open, while a row
    // imported outside a package is stored as closed.
    EXPECT_EQ(rs_.value(QStringLiteral("NumerPaczki")).toInt(), 5);
    EXPECT_FALSE(rs_.flaga(QStringLiteral("Zamknieta")));
    EXPECT_FALSE(rs_.flaga(QStringLiteral("Poufne")));   // the account's flag holds for a valid row
}

class Kontrahenci : public Import {
protected:
    qint64 kontrahentow() { return liczba(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci")); }
};

TEST_F(Kontrahenci, NowyIZnalezionyOdbiorca) {
    G().KontrahenciZImportu = true;
    const qint64 licznik = liczba(QStringLiteral("SELECT Kontrahent FROM Ostatni_Nr_Przelewu"));
    wczytaj(format::Delimited, plik("przelewy.txt"), {Odpowiedz::Nie});
    EXPECT_EQ(kontrahentow(), 2);
    // The common tail of the queries below; each puts its own column in front of it.
    const QString jeden = QStringLiteral(" FROM Kontrahenci WHERE Nazwa_1 = 'ODBIORCA JEDEN'");
    EXPECT_EQ(tekst(QStringLiteral("SELECT Nazwa_2") + jeden), QStringLiteral("UL. DŁUGA 1"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Kraj") + jeden), QStringLiteral("POLAND"));
    // The new counterparty takes the number after the last one used, so the counter is read before
    // the import.
    EXPECT_EQ(liczba(QStringLiteral("SELECT Numer_kontrahenta") + jeden), licznik + 1);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Bank_otrzymujacy") + jeden), QStringLiteral("10501012"));
    // The same recipients again with another account stored: updated, not added.
    EXPECT_EQ(tekst(QStringLiteral("SELECT Bank_1") + jeden), QStringLiteral("ING BANK"));
    // The bank name goes where the counterparty keeps it; its identifier (Bank_2) stays.
    sql(QStringLiteral("UPDATE Kontrahenci SET Rachunek = 'STARY', Bank_1 = 'STARY BANK', Bank_2 = 'ID-7'"));
    wczytaj(format::Delimited, plik("przelewy.txt"), {Odpowiedz::Nie});
    EXPECT_EQ(kontrahentow(), 2);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Rachunek") + jeden), Odbiorca1);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Bank_1") + jeden), QStringLiteral("ING BANK"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Bank_2") + jeden), QStringLiteral("ID-7"));
}

TEST_F(Kontrahenci, CudzyslowyZNazwIUstawienieWylaczone) {
    db::Recordset rs;
    rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy WHERE 0 = 1"));
    rs.AddNew();
    rs.setValue(QStringLiteral("Zus"), QStringLiteral(" "));
    rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("O''Brien \"X\""));
    // The row is only pending and is cancelled at the end. The function is tested on the recordset
    // alone, without an import around it.
    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), Odbiorca1);
    rs.setValue(QStringLiteral("Bank_odbiorca"), 10501012);
    AktualizujBazeKontrahentow(baza(), rs);   // the setting is off: nothing changes
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa_odbiorcy_1")), QStringLiteral("O''Brien \"X\""));
    EXPECT_EQ(kontrahentow(), 0);
    G().KontrahenciZImportu = true;
    AktualizujBazeKontrahentow(baza(), rs);
    // The cleaned name is written back to the transfer as well as to the counterparty. The two
    // apostrophes become one blank, while each double quote becomes a blank of its own, which
    // gives two blanks before X and one after it.
    EXPECT_EQ(rs.tekst(QStringLiteral("Nazwa_odbiorcy_1")), QStringLiteral("O Brien  X "));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Nazwa_1 FROM Kontrahenci")), QStringLiteral("O Brien  X "));
    rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("o brien  x "));   // other letter case: a new one
    AktualizujBazeKontrahentow(baza(), rs);
    EXPECT_EQ(kontrahentow(), 2);
    rs.setValue(QStringLiteral("Zus"), QStringLiteral("U"));
    rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("URZĄD"));
    AktualizujBazeKontrahentow(baza(), rs);
    // A transfer of kind U does not add its recipient, so the count stays at 2 although the name
    // is new.
    EXPECT_EQ(kontrahentow(), 2);
    rs.CancelUpdate();
}

TEST_F(Import, WczytanieZListyPrzelewow) {
    prawa({11, 12, 17});
    otworzKolejke();
    przelewy::OknaListy o;
    // The file commands are put into the set of windows before the list window is built from it,
    // so that its menu actions lead to the import and export.
    UstawPlikiListy(o);
    przelewy::frmListaPrzelewow okno(o);
    okno.show();
    // The key presses sent to the grid below need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    // Payout orders only while the setting is on.
    G().Autowyplata = false;
    okno.akcja(QStringLiteral("mnuAutowyplataING"))->trigger();
    // The refusal comes before a file is asked for: no path has been queued at this point.
    EXPECT_EQ(teksty().last(), QStringLiteral("Autowypłata nie jest uruchomiona!"));
    dialogi().pliki.push_back(plik("przelewy.elx"));
    odpowiedzi({Odpowiedz::Tak, Odpowiedz::Nie});
    okno.akcja(QStringLiteral("mnuElixir"))->trigger();
    EXPECT_EQ(teksty().last(), QStringLiteral("Wczytano 2 na kwotę 623,45\r\nNiewczytano 1"));
    auto* siatka = okno.findChild<QTableView*>(QStringLiteral("grdDataGrid"));
    ASSERT_TRUE(siatka);
    EXPECT_EQ(siatka->model()->rowCount(), 2);   // the list refreshed
    QTest::keyClick(siatka, Qt::Key_Home);
    // Read before and after the Down key. The larger number shows that the grid's selection moves
    // the shared recordset, which the list's commands work on.
    const qint64 pierwszy = rs().liczba(QStringLiteral("Numer_przelewu"));
    QTest::keyClick(siatka, Qt::Key_Down);
    EXPECT_GT(rs().liczba(QStringLiteral("Numer_przelewu")), pierwszy);
    // Export of what the list shows, in its order.
    const QString cel = katalog() + QStringLiteral("/eksport");
    dialogi().pliki.push_back(cel);
    okno.akcja(QStringLiteral("mnuExportElixir"))->trigger();
    QFile f(cel + QStringLiteral(".elx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line for each of the two rows the import has just added, counted by their line ends.
    EXPECT_EQ(f.readAll().count("\r\n"), 2);
    QTest::keyClick(siatka, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
}

} // namespace
