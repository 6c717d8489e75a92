#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "db/Kopie.h"
#include "db/Redukcja.h"
#include "db/formy/frmRedukcja.h"
#include "BazaOtwarta.h"
#include "InnyTerminal.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::db;

namespace {

const QString Pytanie = QStringLiteral("Wykonać redukcję zapisów?");

class RedukcjaTest : public test::BazaOtwarta {
protected:
    // Runs before each test, so every one starts from the same seven transfers, three packages,
    // one bank, one counterparty and two journal rows. The expected lists and counts below depend
    // on exactly these rows; adding one here shifts them.
    void SetUp() override {
        BazaOtwarta::SetUp();
        otworzNowa();
        // Transfers: (number, status, sent by, answered by, sending date).
        const struct { int nr, statut, tr1, tr2; const char* data; } przelewy[] = {
            {1, 0, 5, 6, "2025-01-10"},            // realized, answered
            {2, 0, 5, 6, "2025-06-30"},            // realized, answered, on the cutoff day
            {3, 0, 5, 6, "2025-06-30 14:00:00"},   // the cutoff day, after midnight
            {4, 2, 5, 6, "2025-02-01"},            // rejected, answered
            {5, 1, 5, 0, "2025-02-01"},            // waiting, sent
            {6, 0, 0, 0, "2025-02-01"},            // not sent
            {7, 0, 5, 6, "1998-12-31"},            // before the period
        };
        // Values bind in the order of the question marks, which differs from that of the struct:
        // date, transfer number, both transmission numbers, status.
        for (const auto& p : przelewy)
            baza().wykonaj(QStringLiteral(
                "INSERT INTO Przelewy (Nazwa_nadawcy_1, Nazwa_odbiorcy_1, Rachunek_nadawcy, Rachunek_odbiorcy, Waluta,"
                " Bank_nadawca, Bank_odbiorca, Wyslij, Data_wyslania, Data_przygotowania, Priorytet, Zus, Numer_przelewu,"
                " Elixir, Strona, Operator, Modul_2, Numer_transmisji, Numer_transmisji_2, Statut)"
                " VALUES ('N', 'O', '1', '2', 'PLN', 0, 0, 0, ?, '2025-01-01', 0, ' ', ?, 0, 'S', 1, 'K', ?, ?, ?)"),
                {QString::fromLatin1(p.data), p.nr, p.tr1, p.tr2, p.statut});
        // One closed package early enough to go, one open on the same day, and one closed after
        // the June cutoff, so each reason for keeping a package has its own row.
        baza().wykonaj(QStringLiteral("INSERT INTO Paczki (Data, Zamknieta, Nazwa) VALUES ('2025-03-01', 1, 'a'), ('2025-03-01', 0, 'b'), ('2025-08-01', 1, 'c')"));
        baza().wykonaj(QStringLiteral("INSERT INTO Banki (Nazwa, Numer) VALUES ('Bank', '10100000')"));
        baza().wykonaj(QStringLiteral("INSERT INTO Kontrahenci (Nazwa_1, Rachunek, Bank_otrzymujacy, Kraj, Numer_kontrahenta, Zus) VALUES ('K', '1', '10100000', 'PL', 1, 0)"));
        // The cutoffs 2025-06-30 and 2025-02-15 fall between these two rows and remove one of
        // them; 2025-12-31 takes in both.
        for (const char* d : {"2025-01-05", "2025-09-01"})
            baza().wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) VALUES (?, '10:00:00', 1, 'x')"), {QString::fromLatin1(d)});
    }
    // Sorted by number, so a comparison shows which transfers survived regardless of how the table
    // stores them.
    QStringList numery() {
        QStringList w;
        auto z = baza().przygotuj(QStringLiteral("SELECT Numer_przelewu FROM Przelewy ORDER BY Numer_przelewu"));
        while (z.krok()) w << z.tekst(0);
        return w;
    }
    // Only the number and the date matter to these tests; the remaining columns get neutral
    // values.
    void transmisja(int nr, const char* data) {
        baza().wykonaj(QStringLiteral(
            "INSERT INTO Transmisje (Numer_transmisji, Data, Czas, Wersja, Przelewy, Przelewy_zrealizowane, Przelewy_odrzucone,"
            " Zlecenia, Zlecenia_zrealizowane, Zlecenia_odrzucone, Jest_Poczta_z_banku, Jest_Poczta_do_banku, Jest_Tabela_Kursow,"
            " Jest_Tabela_Gielda, Pliki_we, Pliki_wy, Baza_bankow, Wyciagi, Opis, Czas_polaczenia)"
            " VALUES (?, ?, '10:00:00', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0)"),
            {nr, QString::fromLatin1(data)});
    }
    // Starts from the standard first day, because any other start date brings up a warning before
    // the question. No kind is ticked here; each test ticks its own.
    WyborRedukcji wybor(const QDate& do_) {
        WyborRedukcji w;
        w.od = PoczatekRedukcji();
        w.do_ = do_;
        return w;
    }
};

TEST_F(RedukcjaTest, DeletesExactlyTheTickedKindsUpToTheEndDate) {
    WyborRedukcji w = wybor(QDate(2025, 6, 30));
    w.przelewy = true;
    w.dziennik = true;
    RedukcjaZapisow(w, true, zapisz());
    // Realized and answered up to midnight of the end day, within the period.
    EXPECT_EQ(numery(), (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
    // Closed packages up to the end date, with no lower bound.
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT group_concat(Nazwa, '') FROM (SELECT Nazwa FROM Paczki ORDER BY Nazwa)")).toString(),
              QStringLiteral("bc"));
    // The row of 2025-01-05 goes and that of 2025-09-01 stays. The two lines journaled by this run
    // reach only the list, not the table, or the count would be 3.
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 1);
    EXPECT_EQ(dziennik, (QStringList{QStringLiteral("Usunięcie przelewów archiwalnych od 1999-01-01 do dnia 2025-06-30"),
                                     QStringLiteral("Usunięcie dziennika zmian od 1999-01-01 do dnia 2025-06-30")}));
    // A kind that was handled is unticked, so the same selection can be used again without
    // repeating it.
    EXPECT_FALSE(w.przelewy);
    EXPECT_FALSE(w.dziennik);
    EXPECT_EQ(teksty(), (QStringList{Pytanie, QStringLiteral("Redukcja wykonana")}));

    // The other edition archives sent transfers still waiting; rejected ones go by their own box.
    w.przelewy = w.przelewyOdrzucone = true;
    // With false, transfer 5 goes although nothing answered it, and transfer 4 goes through the
    // rejected box. Transfer 6 stays because it was never sent, 3 because it lies past midnight of
    // the end day, 7 because it precedes the period.
    RedukcjaZapisow(w, false, zapisz());
    EXPECT_EQ(numery(), (QStringList{QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("7")}));

    // Whole tables, whatever the dates.
    w.banki = w.kontrahenci = true;
    RedukcjaZapisow(w, true, zapisz());
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Banki")) + liczba(QStringLiteral("SELECT count(*) FROM Kontrahenci")), 0);
    // The list still holds the lines of the earlier runs, so only its last two entries are
    // compared.
    EXPECT_EQ(dziennik.mid(dziennik.size() - 2),
              (QStringList{QStringLiteral("Usunięcie bazy banków, rachunków kontrolowanych i fromularzu US"),
                           QStringLiteral("Usunięcie bazy kontrahentów")}));
}

// The missing table makes the run fail at the counterparties, after other kinds have already been
// deleted inside the same transaction.
TEST_F(RedukcjaTest, AFailureRollsBackTheWholeRunJournalIncluded) {
    baza().wykonaj(QStringLiteral("DROP TABLE Kontrahenci"));
    // Unlike the usual writer, this one also inserts into the journal table, over the same
    // connection. Its lines therefore belong to the run's transaction and must vanish with it.
    auto piszDoBazy = [this](const QString& t) {
        dziennik << t;
        baza().wykonaj(QStringLiteral("INSERT INTO Dziennik (Data, Czas, Operator, Tresc) VALUES ('2026-03-15', '10:20:30', 1, ?)"), {t});
    };
    WyborRedukcji w = wybor(QDate(2025, 12, 31));
    w.przelewy = w.wyciagi = w.dziennik = w.banki = w.kontrahenci = true;
    EXPECT_THROW(RedukcjaZapisow(w, true, piszDoBazy), BladBazy);
    EXPECT_EQ(numery().size(), 7);
    // Both original rows lie before the end date, so the run had deleted them. Finding exactly 2
    // shows that they came back and that no line of the failed run remained.
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 2);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Banki")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Paczki")), 3);
    EXPECT_FALSE(w.przelewy || w.banki);   // handled before the failure
    // Flags live in memory and are not rolled back: the kinds done before the failure stay
    // unticked although their rows are back, while the failing kind stays ticked.
    EXPECT_TRUE(w.kontrahenci);
    EXPECT_EQ(baza().poziomTransakcji(), 0);
    // The error leaves as an exception and no window shows it; reporting is up to the caller.
    EXPECT_EQ(teksty(), QStringList{Pytanie});
}

TEST_F(RedukcjaTest, QuestionsAndTheTransmissionLimit) {
    // A changed start date warns; Yes stops. Nothing ticked does nothing. No to the question stops.
    WyborRedukcji w = wybor(QDate(2025, 12, 31));
    w.od = QDate(2000, 1, 1);
    w.przelewy = true;
    okna->odpowiedzi = {Odpowiedz::Tak};
    RedukcjaZapisow(w, true, zapisz());
    EXPECT_TRUE(teksty().front().startsWith(QStringLiteral("Uwaga zmiana daty początkowej jest niewskazane")));
    w = wybor(QDate(2025, 12, 31));
    RedukcjaZapisow(w, true, zapisz());
    w.przelewy = true;
    okna->odpowiedzi = {Odpowiedz::Nie};
    RedukcjaZapisow(w, true, zapisz());
    // Three calls give two texts: the warning from the first, none from the second, where nothing
    // was ticked, and the question from the third.
    EXPECT_EQ(teksty().size(), 2);
    EXPECT_EQ(numery().size(), 7);
    EXPECT_TRUE(w.przelewy);

    // Transmissions only up to the day before the last one; what came before is kept done.
    transmisja(1, "2025-05-01");
    transmisja(2, "2025-07-01");
    okna->pokazane.clear();
    w = wybor(QDate(2025, 7, 1));
    w.przelewy = w.transmisje = w.wyciagi = true;
    RedukcjaZapisow(w, true, zapisz());
    // The last transmission is of 2025-07-01, so the limit is 2025-06-30, one day short of the end
    // date asked for.
    EXPECT_EQ(teksty(), (QStringList{Pytanie, QStringLiteral("Transmisje możesz usunąć tylko do dnia 2025-06-30")}));
    EXPECT_FALSE(w.przelewy);
    // The run stops at the limit, so the transmissions and the statements after them stay ticked,
    // ready for another try with an earlier date.
    EXPECT_TRUE(w.transmisje && w.wyciagi);
    // With the end date at 2025-07-01, transfer 3 of 2025-06-30 14:00 is now inside the period, so
    // 1, 2 and 3 go and four remain.
    EXPECT_EQ(numery().size(), 4);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Transmisje")), 2);

    // Moved to the limit itself, the same selection passes: the transmission of 2025-05-01 goes
    // and the last one stays.
    w.do_ = QDate(2025, 6, 30);
    RedukcjaZapisow(w, true, zapisz());
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Transmisje")), 1);
    EXPECT_FALSE(w.transmisje || w.wyciagi);
}

// The message of the transmissions' limit waits for the commit of what was deleted
// before it: while it is shown, another terminal can write.
TEST_F(RedukcjaTest, TheTransmissionLimitIsShownAfterTheCommit) {
    transmisja(1, "2025-05-01");
    transmisja(2, "2025-07-01");
    // A second connection to the same database file. It tries its access whenever a window is
    // shown and notes in zablokowane what was held up, so the list must end empty.
    test::InnyTerminal inny(Env().sciezkaBazy(), KluczBazy());
    inny.sprawdzajPrzyOknach(*okna);
    WyborRedukcji w = wybor(QDate(2025, 7, 1));
    w.przelewy = w.transmisje = true;
    RedukcjaZapisow(w, true, zapisz());
    EXPECT_EQ(teksty(), (QStringList{Pytanie, QStringLiteral("Transmisje możesz usunąć tylko do dnia 2025-06-30")}));
    EXPECT_TRUE(inny.zablokowane.isEmpty()) << inny.zablokowane.join(u'|').toStdString();
    EXPECT_EQ(numery().size(), 4);
}

TEST_F(RedukcjaTest, AutomaticReductionOncePerMonthThenCompacts) {
    std::map<QString, QString> ustawienia;
    // Stands in for the settings store: returns the stored value, but first writes the given one
    // when the key is missing or blank, or when wymus forces it. Autoredukcja can thus both read
    // and record its date through one function.
    CzytajParametrFn parametr = [&](const QString& k, const QString& d, bool wymus) {
        auto it = ustawienia.find(k);
        if (it == ustawienia.end() || wymus || it->second.trimmed().isEmpty()) ustawienia[k] = d;
        return ustawienia[k];
    };
    // 12 months never reduce.
    G().CzasAutoredukcji = 12;
    Autoredukcja(parametr, zapisz());
    EXPECT_TRUE(okna->pokazane.empty());
    // The zero date is stored even though nothing was reduced, because reading a missing setting
    // writes its default.
    EXPECT_EQ(ustawienia[QStringLiteral("Data autoredukcji")], QStringLiteral("1899-12-30 00:00:00"));

    // 13: asked; No keeps the zero date and deletes nothing.
    G().CzasAutoredukcji = 13;
    okna->odpowiedzi = {Odpowiedz::Nie};
    Autoredukcja(parametr, zapisz());
    EXPECT_EQ(teksty(), QStringList{QStringLiteral("Wykonać autoredukcję danych?")});
    EXPECT_EQ(numery().size(), 7);
    EXPECT_EQ(ustawienia[QStringLiteral("Data autoredukcji")], QStringLiteral("1899-12-30 00:00:00"));

    // Yes: cutoff 13 months before the start (2025-02-15 10:20:30), then compaction.
    okna->pokazane.clear();
    Autoredukcja(parametr, zapisz());
    // Transfers 1, 4 and 7 go: they were answered and precede 2025-02-15. Unlike the manual run,
    // this one has no lower bound, so 1998-12-31 is included, and the rejected transfer needs no
    // separate choice. Transfers 5 and 6 are as old but unanswered or unsent.
    EXPECT_EQ(numery(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6")}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM Dziennik")), 1);
    EXPECT_EQ(ustawienia[QStringLiteral("Data autoredukcji")], QStringLiteral("2025-02-15 10:20:30"));
    EXPECT_EQ(G().DataAutoredukcji, QDateTime(QDate(2025, 2, 15), QTime(10, 20, 30)));
    EXPECT_EQ(dziennik, (QStringList{QStringLiteral("Usunięcie przelewów archiwalnych do dnia 2025-02-15"),
                                     QStringLiteral("Kompaktowanie bazy danych")}));
    EXPECT_EQ(teksty(), (QStringList{QStringLiteral("Wykonać autoredukcję danych?"), QStringLiteral("Kompaktowanie zakończono poprawnie")}));
    // The connection must be usable again once compaction has ended, since the terminal goes on
    // working.
    EXPECT_TRUE(Env().polaczona());

    // Same month again: nothing asked.
    okna->pokazane.clear();
    // The recorded cutoff of 2025-02-15 plus 13 months falls in March 2026, so the last day of
    // March still counts as done and the first of April does not.
    test::ustawZegar(QDateTime(QDate(2026, 3, 31), QTime(8, 0)));
    Autoredukcja(parametr, zapisz());
    EXPECT_TRUE(okna->pokazane.empty());
    // Next month: asked again.
    test::ustawZegar(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
    okna->odpowiedzi = {Odpowiedz::Nie};
    Autoredukcja(parametr, zapisz());
    EXPECT_EQ(okna->pokazane.size(), 1u);
}

// Two terminals started at the start of a month both ask; the one whose operator answers
// later finds this month's reduction done by the other meanwhile: it runs nothing again (no
// journal line, no period recorded, no compaction) and takes the other's cutoff.
TEST_F(RedukcjaTest, AutomaticReductionDoneByAnotherTerminalWhileAskingIsNotRunAgain) {
    std::map<QString, QString> ustawienia;
    CzytajParametrFn parametr = [&](const QString& k, const QString& d, bool wymus) {
        if (!ustawienia.count(k) || wymus) ustawienia[k] = d;
        return ustawienia[k];
    };
    G().CzasAutoredukcji = 13;
    okna->odpowiedzi = {Odpowiedz::Tak};
    // The other terminal's run commits while this one's question is shown.
    okna->przyPokazaniu = [&](const Komunikat&) { ustawienia[QStringLiteral("Data autoredukcji")] = QStringLiteral("2025-02-15 09:00:00"); };
    Autoredukcja(parametr, zapisz());
    // The callback refers to a local map, so it is removed while that map still exists.
    okna->przyPokazaniu = {};
    EXPECT_EQ(teksty(), QStringList{QStringLiteral("Wykonać autoredukcję danych?")});
    EXPECT_TRUE(dziennik.isEmpty());
    EXPECT_EQ(numery().size(), 7);
    EXPECT_EQ(liczba(QStringLiteral("SELECT count(*) FROM WyciagiRedukowane")), 0);
    // The time tells the two runs apart: 09:00 is the other terminal's cutoff, while this one
    // would have computed 10:20:30. The setting must be read again after the answer.
    EXPECT_EQ(G().DataAutoredukcji, QDateTime(QDate(2025, 2, 15), QTime(9, 0)));
    EXPECT_EQ(baza().poziomTransakcji(), 0);
}

TEST_F(RedukcjaTest, AutomaticReductionFailureRollsBackAndKeepsNoCutoff) {
    baza().wykonaj(QStringLiteral("DROP TABLE Wyciagi"));
    std::map<QString, QString> ustawienia;
    CzytajParametrFn parametr = [&](const QString& k, const QString& d, bool wymus) {
        if (!ustawienia.count(k) || wymus) ustawienia[k] = d;
        return ustawienia[k];
    };
    G().CzasAutoredukcji = 24;
    Autoredukcja(parametr, zapisz());
    // Going back 24 months gives a cutoff in March 2024, which only the transfer of 1998-12-31
    // precedes. That row still being there is what shows the rollback.
    EXPECT_EQ(numery().size(), 7);
    EXPECT_EQ(ustawienia[QStringLiteral("Data autoredukcji")], QStringLiteral("1899-12-30 00:00:00"));
    // The question and the error, with no compaction message. It must stop the test here when it
    // fails, because the next line indexes the second entry.
    ASSERT_EQ(okna->pokazane.size(), 2u);
    // Here the failure is shown in a window and does not reach the caller as an exception, unlike
    // in RedukcjaZapisow.
    EXPECT_TRUE(okna->pokazane[1].tekst.startsWith(QStringLiteral("Modyfikacje Autoredukcja no such table: Wyciagi")));
    EXPECT_EQ(baza().poziomTransakcji(), 0);
}

// Finds the controls by object name, so renaming one breaks the test even if the dialog looks the
// same.
TEST_F(RedukcjaTest, DialogControlsCaptionsAndOneRun) {
    frmRedukcja f(zapisz());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Redukcja zapisów"));
    const struct { const char* nazwa; const char* opis; } pola[] = {
        {"chbPrzelewy", "&Przelewy archiwalne"},
        {"chbPrzelewyOdrzucone", "Przelewy &odrzucone"},
        {"chbZlecenia", "&Zlecenia archiwalne"},
        {"chbTransmisje", "&Transmisje archiwalne"},
        {"chbWyciagi", "W&yciągi"},
        {"chbDziennik", "&Dziennik"},
        {"chkBanki", "&Baza banków, fromularze US, rachunki US i ZUS"},
        {"chkKontrahenci", "&Kontrahenci"},
    };
    for (const auto& p : pola) {
        auto* c = f.findChild<QCheckBox*>(QLatin1String(p.nazwa));
        ASSERT_NE(c, nullptr) << p.nazwa;
        EXPECT_EQ(c->text(), QString::fromUtf8(p.opis));
        EXPECT_FALSE(c->isChecked());
    }
    auto* od = f.findChild<QDateEdit*>(QStringLiteral("DTPicker0"));
    auto* do_ = f.findChild<QDateEdit*>(QStringLiteral("DTPicker1"));
    ASSERT_TRUE(od && do_);
    EXPECT_EQ(od->date(), QDate(1999, 1, 1));
    // The proposed end date lies 31 days before the test clock's 2026-03-15.
    EXPECT_EQ(do_->date(), QDate(2026, 2, 12));
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("cmdAnuluj"))->text(), QStringLiteral("Po&wrót"));
    QStringList ramki;
    for (auto* g : f.findChildren<QGroupBox*>()) ramki << g->title();
    // The order follows the dialog's object tree, and the last frame has no title.
    EXPECT_EQ(ramki, (QStringList{QStringLiteral("Usuń za okres"), QStringLiteral("Wybierz rodzaj zapisów"), QString()}));

    // Kontrahenci fails (table gone): the run is rolled back and reported with the caption.
    baza().wykonaj(QStringLiteral("DROP TABLE Kontrahenci"));
    f.findChild<QCheckBox*>(QStringLiteral("chbPrzelewy"))->setChecked(true);
    f.findChild<QCheckBox*>(QStringLiteral("chkKontrahenci"))->setChecked(true);
    f.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(teksty().back().startsWith(QStringLiteral("Redukcja zapisów cmdOK_Click   SQLite\r\n")));
    // The boxes take over the flags after a failed run too: transfers are unticked although all
    // seven are back, and the kind that failed stays ticked.
    EXPECT_FALSE(f.findChild<QCheckBox*>(QStringLiteral("chbPrzelewy"))->isChecked());
    EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("chkKontrahenci"))->isChecked());
    EXPECT_EQ(numery().size(), 7);
}

} // namespace
