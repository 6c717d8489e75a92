// The migration driver: a new database reaches the tables of the current version, the
// journal lines and the message; a failing step leaves the last commit point and throws;
// the unique index of transfer numbers.
#include "BazaTestowa.h"

#include "common/base/Bledy.h"
#include "db/Schemat.h"

using namespace klient;
using namespace klient::test;

namespace {

// Fixture for the driver itself. A test may go through several files in one run: nowyPlik moves
// the shared connection p to a new one, and indeksUnikalny asks SQLite how an index was made.
class MigracjaTest : public BazaTestowa {
protected:
    // Opens a further database file of the test, made up to `wersja`.
    void nowyPlik(const QString& nazwa, int wersja) {
        // The connection is closed first because p serves one file at a time; whatever a test read
        // from the former file must be kept in a variable, as wzor is.
        p.zamknij();
        p.otworz(katalog() + QLatin1Char('/') + nazwa, "klucz-testowy", true);
        utworz(wersja);
    }
    bool indeksUnikalny(const QString& tabela, const QString& indeks) {
        db::Zapytanie z = p.przygotuj(QStringLiteral("PRAGMA index_list(") + db::cytuj(tabela) + QLatin1Char(')'));
        while (z.krok())
            if (z.tekst(1) == indeks) return z.liczba(2) != 0;
        // A missing index is reported as a failure of its own, since a plain false would pass
        // where a test expects an index that is not unique.
        ADD_FAILURE() << "no index " << indeks.toStdString();
        return false;
    }
};

TEST_F(MigracjaTest, NewDatabaseGetsTheCurrentTablesAndASecondRunDoesNothing) {
    db::ZalozBaze(p);
    EXPECT_FALSE(db::NaprawBaze(p));
    EXPECT_EQ(migruj(), 126);

    porownajSchemat(schematDocelowy(), opisSchematu(p));
    EXPECT_EQ(wersja(), "126");
    EXPECT_EQ(dziennik, QStringList({QStringLiteral("Modyfikacja bazy danych do wersji: 64"),
                                     QStringLiteral("Modyfikacja bazy danych do wersji: 126")}));
    // ASSERT, because the lines below read element 0 and must not run on an empty list.
    ASSERT_EQ(dialogi().pokazane.size(), 1u);
    EXPECT_EQ(dialogi().pokazane[0].tekst, QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie"));
    EXPECT_EQ(dialogi().pokazane[0].ikona, Ikona::Informacja);
    EXPECT_EQ(dialogi().pokazane[0].przyciski, Przyciski::OK);
    // Level 0 means that the migration left no transaction open on the connection.
    EXPECT_EQ(p.poziomTransakcji(), 0);
    EXPECT_TRUE(indeksUnikalny(QStringLiteral("Przelewy"), QStringLiteral("Przelewy_Numer_przelewu")));

    const OpisSchematu przed = opisSchematu(p);
    // The records of the first run are emptied, so whatever is found after the second call was
    // made by it.
    dziennik.clear();
    dialogi().pokazane.clear();
    EXPECT_EQ(migruj(), 126);
    EXPECT_TRUE(dziennik.isEmpty());
    EXPECT_TRUE(dialogi().pokazane.empty());
    EXPECT_EQ(przed, opisSchematu(p));
    EXPECT_EQ(wersja(), "126");
}

TEST_F(MigracjaTest, FailingStepLeavesTheLastCommitPointAndThrows) {
    struct Przypadek {
        int awaria;     // the step (by the version it ends at) that fails
        int zostaje;    // the version the database is back at
    };
    // 40: after the commit inside step 32 to 33, which stores 32 with the index of
    // transfer numbers dropped; the step runs again from there.
    const Przypadek przypadki[] = {{20, 0}, {40, 32}, {50, 44}, {64, 44}, {70, 64}, {100, 96}, {119, 96}, {120, 96}};
    // Each round makes two files: a pattern built straight at the version expected to remain, and
    // a database migrated from 0 until the chosen step fails. For 50 and for 64 that version is
    // 44, because step 64 fails before its own commit.
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.awaria);
        nowyPlik(QStringLiteral("wzor%1.db").arg(c.awaria), c.zostaje);
        if (c.zostaje == 32) p.wykonaj(QStringLiteral("DROP INDEX Przelewy_numer_przelewu"));
        // Taken now, because the next nowyPlik moves p to another file.
        const OpisSchematu wzor = opisSchematu(p);

        nowyPlik(QStringLiteral("awaria%1.db").arg(c.awaria), 0);
        db::ustawAwarieMigracji(c.awaria);
        // Written as try and catch rather than EXPECT_THROW so that the text can be checked too:
        // another database error must not pass for the planned one.
        try {
            migruj();
            ADD_FAILURE() << "no error";
        } catch (const BladBazy& e) {
            EXPECT_TRUE(e.opis().contains(QStringLiteral("awaria migracji"))) << e.opis().toStdString();
        }
        EXPECT_EQ(p.poziomTransakcji(), 0);
        EXPECT_EQ(wersja(), std::to_string(c.zostaje));
        porownajSchemat(wzor, opisSchematu(p));
        EXPECT_TRUE(dialogi().pokazane.empty());

        // Zero turns the planned failure off. The second run then starts from the version left
        // behind and must reach the same tables as an undisturbed one, also from 32 with its index
        // dropped.
        db::ustawAwarieMigracji(0);
        EXPECT_EQ(migruj(), 126);
        porownajSchemat(schematDocelowy(), opisSchematu(p));
        EXPECT_TRUE(indeksUnikalny(QStringLiteral("Przelewy"), QStringLiteral("Przelewy_Numer_przelewu")));
    }
}

TEST_F(MigracjaTest, StepsRunOutsideTheTransactionStayAfterAFailureAndRunAgain) {
    utworz(97);
    db::ustawAwarieMigracji(101);
    EXPECT_THROW(migruj(), BladBazy);
    EXPECT_EQ(wersja(), "97");
    // The column Klucz stays although the stored version is still 97, while KwotaProwizji is not
    // there after the failure.
    EXPECT_TRUE(p.kolumny(QStringLiteral("NaglowekWyciagu")).contains(QStringLiteral("Klucz")));
    EXPECT_FALSE(p.kolumny(QStringLiteral("Wyciagi")).contains(QStringLiteral("KwotaProwizji")));

    db::ustawAwarieMigracji(0);
    // The second run starts from 97 again and meets Klucz already in the table, so that step must
    // bear being repeated.
    EXPECT_EQ(migruj(), 126);
    porownajSchemat(schematDocelowy(), opisSchematu(p));
}

TEST_F(MigracjaTest, StoredVersionWithoutAStepOrNotANumber) {
    utworz(0);
    const OpisSchematu przed = opisSchematu(p);
    // No step starts at 17, though it is below 126, and 150 lies above the current version. In
    // both cases migruj returns the stored number and changes nothing.
    for (const char* stara : {"17", "150"}) {
        p.wykonaj(QStringLiteral("UPDATE Wersja SET Wersja = ?"), {QString::fromLatin1(stara)});
        EXPECT_EQ(migruj(), QString::fromLatin1(stara).toInt());
        EXPECT_EQ(wersja(), stara);
    }
    p.wykonaj(QStringLiteral("UPDATE Wersja SET Wersja = 'abc'"));
    // Text that is not a number is an error, not version 0, which would run every step over
    // existing tables.
    EXPECT_THROW(migruj(), BladBazy);
    EXPECT_EQ(wersja(), "abc");
    EXPECT_EQ(przed, opisSchematu(p));
    EXPECT_TRUE(dziennik.isEmpty());
    EXPECT_TRUE(dialogi().pokazane.empty());
}

TEST_F(MigracjaTest, TransferNumberIndexIsUniqueUnlessNumbersRepeat) {
    struct Przypadek {
        int pierwszy, drugi;
        bool unikalny;
    };
    // The second number also names the file, so it must differ between the cases, as 2 and 5 do.
    for (const Przypadek c : {Przypadek{1, 2, true}, Przypadek{5, 5, false}}) {
        SCOPED_TRACE(c.drugi);
        nowyPlik(QStringLiteral("numery%1.db").arg(c.drugi), 32);
        wstaw(QStringLiteral("Przelewy"), {{"Numer_przelewu", c.pierwszy}});
        // Version 32 accepts the repeated 5; the repeat matters only when the migration makes the
        // index anew.
        wstaw(QStringLiteral("Przelewy"), {{"Numer_przelewu", c.drugi}});
        EXPECT_EQ(migruj(), 126);
        // With 1 and 2 the index is unique. With 5 and 5 the migration still succeeds, makes the
        // index without uniqueness and keeps both transfers.
        EXPECT_EQ(indeksUnikalny(QStringLiteral("Przelewy"), QStringLiteral("Przelewy_Numer_przelewu")), c.unikalny);
        EXPECT_EQ(wartosc(QStringLiteral("SELECT count(*) FROM Przelewy")).toInt(), 2);
    }
}

// Two administrators saved operators at once before numbers were unique: a database at
// the previous version holds operators of one number. Each later one gets a number above
// every number given (the remembered highest included), the user is told who, and the
// number becomes unique.
TEST_F(MigracjaTest, OperatorsOfOneNumberGetDistinctNumbersAndTheUserIsTold) {
    utworz(119);
    for (const auto& [numer, nazwa] : std::vector<std::pair<int, const char*>>{
             {1, "admin"}, {2, "adam"}, {2, "basia"}, {3, "darek"}, {2, "celina"}})
        wstaw(QStringLiteral("Hasla"), {{"Numer", numer}, {"Operator", nazwa}});
    // The remembered 7 is above the highest number in the table, 3, so the new numbers start at 8
    // and not at 4.
    wstaw(QStringLiteral("Parametry"), {{"Parametr", "Ostatni numer operatora"}, {"WARTOSC", "7"}});
    dialogi().pokazane.clear();

    EXPECT_EQ(migruj(), 126);
    // Read in the order of insertion: adam, the first with 2, keeps it, basia gets 8 and celina 9.
    // Operators whose number was not repeated keep theirs.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT group_concat(TRIM(Operator) || '=' || Numer, ' ') FROM "
                                     "(SELECT Operator, Numer FROM Hasla ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("admin=1 adam=2 basia=8 darek=3 celina=9"));
    EXPECT_TRUE(indeksUnikalny(QStringLiteral("Hasla"), QStringLiteral("Hasla_Numer")));
    // Both messages name adam, who kept the number, and they come before the closing message.
    EXPECT_EQ(dialogi().teksty(),
              QStringList({QStringLiteral("Operatorzy adam i basia mieli ten sam numer 2. Operator basia otrzymał numer 8: "
                                          "sprawdź jego uprawnienia i dostęp do rachunków."),
                           QStringLiteral("Operatorzy adam i celina mieli ten sam numer 2. Operator celina otrzymał numer 9: "
                                          "sprawdź jego uprawnienia i dostęp do rachunków."),
                           QStringLiteral("Modyfikacja wersji bazy danych zakończona poprawnie")}));
    // Number 3 belongs to darek, so the unique index must refuse a second one.
    EXPECT_THROW(p.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Prawo1, Prawo2, Prawo3, Prawo4, Prawo5, Prawo6, Prawo7, "
                                          "Prawo8, Prawo9, Prawo10, Prawo11, Prawo12) VALUES (3, 0,0,0,0,0,0,0,0,0,0,0,0)")),
                 BladBazy);
}

} // namespace
