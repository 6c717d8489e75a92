// Requests for the next transmission: the Skrypt row, the switches and their questions,
// the mail, the extra files, the two settings, the account history request, and the
// marks on the main window's menu and toolbar.
#include "DaneTestowe.h"
#include "OknaShell.h"
#include "common/Parametry.h"
#include "common/base/Funkcje.h"
#include "shell/formy/GlowneOkno.h"
#include "shell/Zadania.h"
#include "shell/formy/ZadaniaOkna.h"
#include "transfers/Blokada.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;
using namespace klient::shell;

namespace {

// Builds on the database, program folder and scripted dialogs of OknaShellTest; the tests compare
// the Skrypt row with what the request functions return and what the dialogs recorded.
class ZadaniaTest : public OknaShellTest {
protected:
    // The base comes first, as the folder and database it prepares are used here. The Skrypt row
    // must exist before a test body runs: an UPDATE on an empty table would change nothing and say
    // nothing.
    void SetUp() override {
        OknaShellTest::SetUp();
        // QFile does not create missing folders, so without this utworzPlik could not put a file
        // in archiwum.
        QDir(katalog()).mkpath(QStringLiteral("archiwum"));
        JestSkrypt();
    }
    // A column name cannot be a bound value, so it goes into the SQL text; pass only fixed names.
    // The answer relies on the table holding one row.
    bool kolumna(const char* nazwa) {
        return liczba(QStringLiteral("SELECT %1 FROM Skrypt").arg(QString::fromLatin1(nazwa))) != 0;
    }
    // toString() turns NULL into an empty text, so a test that must tell the two apart has to look
    // at the QVariant itself.
    QString poczta() { return baza().wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).toString(); }
    // A failed ASSERT leaves only this helper and the calling test goes on. The file is closed,
    // and its byte written out, when f goes out of scope.
    static void utworzPlik(const QString& sciezka) {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString wProgramie(const char* nazwa) const { return QDir(katalog()).filePath(QString::fromLatin1(nazwa)); }
};

TEST_F(ZadaniaTest, WierszSkryptuPowstajeRazIUsuwaArchiwumPlikow) {
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Skrypt")), 1);
    for (const char* k : {"Gielda", "Kursy", "SaWyciagi", "SaPrzelewy", "SaZlecenia", "SaPliki", "Baza_bankow"})
        EXPECT_FALSE(kolumna(k)) << k;
    EXPECT_EQ(poczta(), QString());

    // A changed value shows whether the second JestSkrypt() keeps the row: a row made anew would
    // have Kursy back at 0.
    sql(QStringLiteral("UPDATE Skrypt SET Kursy = 1"));
    utworzPlik(wProgramie("archiwum/plik.$$$"));
    JestSkrypt();
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Skrypt")), 1);
    EXPECT_TRUE(kolumna("Kursy"));
    EXPECT_TRUE(QFile::exists(wProgramie("archiwum/plik.$$$")));   // only a new row removes it

    // With the row gone the next call has to create one, and that is when the left-over .$$$ file
    // goes.
    sql(QStringLiteral("DELETE FROM Skrypt"));
    JestSkrypt();
    EXPECT_FALSE(QFile::exists(wProgramie("archiwum/plik.$$$")));
}

TEST_F(ZadaniaTest, PrzelacznikiPytajaIZmieniajaWiersz) {
    // Both texts are UTF-8 bytes with Polish letters, hence fromUtf8 where they are compared.
    struct Przelacznik {
        Zadanie zadanie;
        const char* kolumna;
        const char* wlacz;
        const char* anuluj;
    };
    const Przelacznik przelaczniki[] = {
        {Zadanie::Kursy, "Kursy", "Przysłać tabelę kursów walut ?", "Anulować żadanie przysłania tabeli kursów walut ?"},
        {Zadanie::Gielda, "Gielda", "Przysłać tabelę wyników giełdowych ?", "Anulować żadanie przysłania wyników giełdowych ?"},
        {Zadanie::BazaBankow, "Baza_bankow", "Pobrać bazę banków ?", "Anulować żadanie przysłania bazy banków ?"},
    };
    for (const Przelacznik& p : przelaczniki) {
        SCOPED_TRACE(p.kolumna);
        // The list of shown dialogs is shared by the whole loop; cleared here, it holds just the
        // three questions of this switch.
        dialogi->pokazane.clear();
        // No leaves the column at 0, the first Yes sets it to 1, the second Yes puts it back to 0.
        // The question follows the state before the call, so the enabling text is expected twice
        // and the cancelling one once.
        dialogi->odpowiedzi = {Odpowiedz::Nie, Odpowiedz::Tak, Odpowiedz::Tak};
        PrzelaczZadanie(p.zadanie);
        EXPECT_FALSE(kolumna(p.kolumna));
        PrzelaczZadanie(p.zadanie);
        EXPECT_TRUE(kolumna(p.kolumna));
        PrzelaczZadanie(p.zadanie);
        EXPECT_FALSE(kolumna(p.kolumna));
        EXPECT_EQ(dialogi->teksty(), (QStringList{QString::fromUtf8(p.wlacz), QString::fromUtf8(p.wlacz), QString::fromUtf8(p.anuluj)}));
        EXPECT_EQ(dialogi->pokazane[0].przyciski, Przyciski::TakNie);
        EXPECT_EQ(dialogi->pokazane[0].ikona, Ikona::Pytanie);
    }
}

// While a transmission runs, the requests refuse with the lock's notice alone; the two
// settings are not guarded.
TEST_F(ZadaniaTest, TransmisjaBlokujeZadania) {
    // False is the answer needed: no transmission was running, and the call itself has now set the
    // lock that the refusals below depend on.
    ASSERT_FALSE(JestTransmisja(false, false));   // this terminal transmits
    PrzelaczZadanie(Zadanie::Kursy);
    // The callbacks stand for the windows. They fail the test if run, so the lock has to be
    // checked before a window opens.
    EXPECT_FALSE(EdytujPoczte([] { ADD_FAILURE() << "editor shown"; }));
    EXPECT_FALSE(WybierzPliki([] { ADD_FAILURE() << "files shown"; }));
    EXPECT_FALSE(ZadanieWyciagow([] { ADD_FAILURE(); }, [] { ADD_FAILURE(); }));
    // One notice for each of the four refused requests. Comparing the whole list also proves that
    // no question was asked besides.
    EXPECT_EQ(dialogi->teksty(), QStringList(4, QStringLiteral("Uwaga trwa transmisja")));
    EXPECT_FALSE(kolumna("Kursy"));
    // The second argument is the present mark and the result is the new one: false gives true,
    // stored as "Tak".
    EXPECT_TRUE(PrzelaczUstawienie(QStringLiteral("Wyslij kontra"), false));
    EXPECT_EQ(CzytajParametr(QStringLiteral("Wyslij kontra"), QStringLiteral("Nie")), QStringLiteral("Tak"));
    JestTransmisja(false, true);
}

TEST_F(ZadaniaTest, BezPrawaSiedemNicSieNieDzieje) {
    // The operator holds right 8 but not 7, so both requests below must stop at the rights check,
    // before a question or the editor.
    zalogujOperatora(baza(), 2, {8});
    PrzelaczZadanie(Zadanie::Gielda);
    EXPECT_FALSE(EdytujPoczte([] { ADD_FAILURE(); }));
    EXPECT_EQ(dialogi->teksty(), QStringList(2, QStringLiteral("Brak uprawnienia  (7)")));
    EXPECT_FALSE(kolumna("Gielda"));
}

TEST_F(ZadaniaTest, PocztaDoBanku) {
    const auto edytor = [this](const QString& tekst) {
        return [this, tekst] {
            EXPECT_EQ(G().TrybOkna, 1);
            EXPECT_EQ(G().TekstDialogu, QStringLiteral("Poczta do banku"));
            G().TekstOkna = tekst;
        };
    };
    ASSERT_TRUE(EdytujPoczte(edytor(QStringLiteral("Prosimy o kontakt."))));
    EXPECT_EQ(poczta(), QStringLiteral("Prosimy o kontakt."));
    EXPECT_TRUE(OdczytajZnaczniki().poczta);
    // The stored letter is loaded into TekstOkna before the editor opens, so closing it without a
    // change saves the same text again.
    EdytujPoczte([] { EXPECT_EQ(G().TekstOkna, QStringLiteral("Prosimy o kontakt.")); });
    EXPECT_EQ(poczta(), QStringLiteral("Prosimy o kontakt."));
    EdytujPoczte(edytor(QStringLiteral("ok")));   // shorter than 3 characters
    EXPECT_EQ(poczta(), QString());
    // A cleared letter is kept as an empty text, not NULL; poczta() would give the same result for
    // both.
    EXPECT_FALSE(baza().wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).isNull());
    EXPECT_FALSE(OdczytajZnaczniki().poczta);
}

TEST_F(ZadaniaTest, PlikiDodatkoweIZnacznik) {
    ASSERT_TRUE(WybierzPliki([this] {
        EXPECT_EQ(G().TrybOkna, 0);
        EXPECT_EQ(G().TytulDialogu, QStringLiteral("Pliki do wysłania"));
        EXPECT_EQ(G().TekstDialogu, wProgramie("pliki.$$$"));
        utworzPlik(G().TekstDialogu);
    }));
    EXPECT_TRUE(OdczytajZnaczniki().pliki);
    EXPECT_TRUE(kolumna("SaPliki"));
    QFile::remove(wProgramie("pliki.$$$"));
    // Reading the marks also writes: with pliki.$$$ gone, this call is what brings SaPliki back to
    // 0, so it must come before the column is checked.
    EXPECT_FALSE(OdczytajZnaczniki().pliki);
    EXPECT_FALSE(kolumna("SaPliki"));
}

TEST_F(ZadaniaTest, UstawieniaKontrahentowIAktualizacji) {
    // Read before the count below, because this call inserts the missing settings.
    const ZnacznikiZadan z = OdczytajZnaczniki();
    EXPECT_FALSE(z.kontrahenci);
    EXPECT_FALSE(z.aktualizacja);
    // A missing setting is created as "Nie" by the first refresh.
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Parametry WHERE Parametr = 'Wyslij kontra' AND rtrim(Wartosc) = 'Nie'")), 1);
    EXPECT_TRUE(PrzelaczUstawienie(QStringLiteral("Aktualizuj EXE"), false));
    EXPECT_TRUE(OdczytajZnaczniki().aktualizacja);
    EXPECT_FALSE(PrzelaczUstawienie(QStringLiteral("Aktualizuj EXE"), true));
    EXPECT_FALSE(OdczytajZnaczniki().aktualizacja);
}

TEST_F(ZadaniaTest, ZnacznikiNaPaskuIWMenu) {
    frmMain okno;
    sql(QStringLiteral("UPDATE Skrypt SET Kursy = 1, SaZlecenia = 1, Poczta = 'List'"));
    // Set before the refresh, which would otherwise create the missing setting as "Nie" and leave
    // mnuAktualizujKontrahentow unchecked.
    CzytajParametr(QStringLiteral("Wyslij kontra"), QStringLiteral("Tak"), true);
    OdnowZnaczniki(okno);
    // Button key and expected caption. The two can differ, and a set request puts an asterisk in
    // front: SaZlecenia = 1 turns the button "Zlecenia" into "*Dewizy".
    const std::pair<const char*, const char*> podpisy[] = {
        {"Przelewy", "Przelewy"}, {"Wyciagi", "Wyciągi"}, {"Poczta", "*Poczta"}, {"Kursy walut", "*Kursy"},
        {"Gielda", "Giełda"},     {"Zlecenia", "*Dewizy"}, {"Pliki", "Pliki"},
    };
    for (const auto& [klucz, podpis] : podpisy)
        EXPECT_EQ(okno.przycisk(QString::fromLatin1(klucz))->text(), QString::fromUtf8(podpis)) << klucz;
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuKursy"))->isChecked());
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuPoczta"))->isChecked());
    EXPECT_FALSE(okno.akcja(QStringLiteral("mnuGielda"))->isChecked());
    EXPECT_TRUE(okno.akcja(QStringLiteral("mnuAktualizujKontrahentow"))->isChecked());
    EXPECT_FALSE(okno.akcja(QStringLiteral("mnuAktualizujExe"))->isChecked());

    // A failure leaves the marks as they were and is reported with the caption.
    sql(QStringLiteral("DELETE FROM Skrypt"));
    dialogi->pokazane.clear();
    OdnowZnaczniki(okno);
    EXPECT_EQ(okno.przycisk(QStringLiteral("Kursy walut"))->text(), QStringLiteral("*Kursy"));
    // Fatal on purpose: the next line reads element 0, which must exist.
    ASSERT_EQ(dialogi->pokazane.size(), 1u);
    EXPECT_TRUE(dialogi->pokazane[0].tekst.startsWith(okno.windowTitle() + QStringLiteral(" OdnowPasek ")));
}

// The main window's commands: a switch from the toolbar marks its button; the two
// settings follow their menu marks; "&Parametry..." reloads the settings afterwards,
// also when right 4 is refused.
TEST_F(ZadaniaTest, PoleceniaGlownegoOkna) {
    frmMain okno;
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    okno.tbTelvano_ButtonClick(QStringLiteral("Kursy walut"));
    EXPECT_TRUE(kolumna("Kursy"));
    EXPECT_EQ(okno.przycisk(QStringLiteral("Kursy walut"))->text(), QStringLiteral("*Kursy"));
    // The button must not stay pressed after the click; the request shows only as the asterisk in
    // its caption.
    EXPECT_FALSE(okno.przycisk(QStringLiteral("Kursy walut"))->isChecked());

    QAction* exe = okno.akcja(QStringLiteral("mnuAktualizujExe"));
    // The menu mark and the stored setting are checked after both clicks, since the next switch
    // starts from the mark and the two must not drift apart.
    exe->trigger();
    EXPECT_TRUE(exe->isChecked());
    EXPECT_EQ(CzytajParametr(QStringLiteral("Aktualizuj EXE"), QStringLiteral("Nie")), QStringLiteral("Tak"));
    exe->trigger();
    EXPECT_FALSE(exe->isChecked());
    EXPECT_EQ(CzytajParametr(QStringLiteral("Aktualizuj EXE"), QStringLiteral("Nie")), QStringLiteral("Nie"));

    sql(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"));
    modalne.anuluj();
    okno.wykonaj(QStringLiteral("mnuToolsOptions"));
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("frmOptions")});

    zalogujOperatora(baza(), 2, {7});
    // Written straight to the settings, so G().NazwaOkna can take the new name only through the
    // reload that follows the refused command.
    ZapiszParametr(QStringLiteral("Nazwa okna"), QStringLiteral("Kasa 2"));
    dialogi->pokazane.clear();
    okno.wykonaj(QStringLiteral("mnuToolsOptions"));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak uprawnienia  (4)")});
    EXPECT_EQ(G().NazwaOkna, QStringLiteral("Kasa 2"));
    // Still the one window from the earlier command: the refusal came before frmOptions was opened
    // again.
    EXPECT_EQ(modalne.pokazane.size(), 1);
}

class ZadanieWyciagowTest : public ZadaniaTest {
protected:
    void SetUp() override {
        ZadaniaTest::SetUp();
        // Two accounts let a test leave a period on one and clear the other. They start without
        // dates.
        for (int nr : {1, 2}) test::wstaw(baza(), QStringLiteral("Rachunki"), {{QStringLiteral("NrRach"), nr}});
    }
    // Looks at Do_daty alone; a test that needs Od_daty cleared as well has to ask for it
    // separately.
    int zOkresem() { return int(liczba(QStringLiteral("SELECT count(*) FROM Rachunki WHERE Do_daty IS NOT NULL"))); }
    int wypelnione = 0, okresy = 0;
    std::function<void()> wypelnij = [this] {
        ++wypelnione;
        sql(QStringLiteral("UPDATE Rachunki SET Od_daty = '2026-03-08', Do_daty = '2026-03-15'"));
    };
    // Changes no account, like a period window closed without an edit.
    std::function<void()> pokazOkresy = [this] { ++okresy; };
};

TEST_F(ZadanieWyciagowTest, TakWypelniaDomyslneTylkoGdyBrakOkresow) {
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    ASSERT_TRUE(ZadanieWyciagow(pokazOkresy, wypelnij));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Przysłać wyciągi ?")});
    EXPECT_EQ(dialogi->pokazane[0].przyciski, Przyciski::TakNieAnuluj);
    EXPECT_EQ(wypelnione, 1);
    EXPECT_EQ(okresy, 1);
    EXPECT_TRUE(kolumna("SaWyciagi"));

    // With a period on one account, nothing is filled; the request is set even though
    // the period window changed nothing.
    sql(QStringLiteral("UPDATE Rachunki SET Od_daty = NULL, Do_daty = NULL WHERE NrRach = 2"));
    // Reset so that the check after the second call proves that this call set the request, not the
    // first one.
    sql(QStringLiteral("UPDATE Skrypt SET SaWyciagi = 0"));
    dialogi->odpowiedzi = {Odpowiedz::Tak};
    ZadanieWyciagow(pokazOkresy, wypelnij);
    EXPECT_EQ(wypelnione, 1);
    EXPECT_EQ(okresy, 2);
    // Account 1 kept its period and account 2 stayed empty: a single period anywhere is enough to
    // skip the default filling.
    EXPECT_EQ(zOkresem(), 1);
    EXPECT_TRUE(kolumna("SaWyciagi"));
    // The call has to close the recordsets it used, whichever way they were opened.
    EXPECT_FALSE(db::Env().rsdatDatyWyciagow().otwarty());
    EXPECT_FALSE(db::Env().rsdatSkrypt().otwarty());
}

TEST_F(ZadanieWyciagowTest, NieCzysciOkresyAnulujNicNieZmienia) {
    // Called directly to give both accounts a period, so that there is something for Cancel to
    // keep and for No to clear.
    wypelnij();
    sql(QStringLiteral("UPDATE Skrypt SET SaWyciagi = 1"));
    dialogi->odpowiedzi = {Odpowiedz::Anuluj};
    // Cancel returns true as well, so the result does not tell whether statements were requested;
    // SaWyciagi does.
    EXPECT_TRUE(ZadanieWyciagow(pokazOkresy, wypelnij));
    EXPECT_EQ(zOkresem(), 2);
    EXPECT_TRUE(kolumna("SaWyciagi"));

    dialogi->odpowiedzi = {Odpowiedz::Nie};
    EXPECT_TRUE(ZadanieWyciagow(pokazOkresy, wypelnij));
    EXPECT_EQ(zOkresem(), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Rachunki WHERE Od_daty IS NOT NULL")), 0);
    EXPECT_FALSE(kolumna("SaWyciagi"));
    // Neither Cancel nor No opens the period window; that belongs to the Yes answer.
    EXPECT_EQ(okresy, 0);
}

TEST_F(ZadanieWyciagowTest, PustaBazaRachunkow) {
    sql(QStringLiteral("DELETE FROM Rachunki"));
    sql(QStringLiteral("UPDATE Skrypt SET SaWyciagi = 1"));
    // No answer is scripted, because without accounts an information message replaces the
    // question. The call still returns true and leaves the earlier request set.
    EXPECT_TRUE(ZadanieWyciagow(pokazOkresy, wypelnij));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Pusta baza rachunków\nPołącz się z bankiem")});
    EXPECT_EQ(dialogi->pokazane[0].ikona, Ikona::Informacja);
    EXPECT_TRUE(kolumna("SaWyciagi"));
}

} // namespace
