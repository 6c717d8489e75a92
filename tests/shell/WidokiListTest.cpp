// The list views of transfers and currency orders: for each operator's rights and each
// view, the rows the opened result set holds, in their order; the refusals; the flags.
#include "DaneTestowe.h"
#include "OknaShell.h"
#include "db/EnvTQ.h"
#include "transfers/WidokiList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

// Runs the list views against one small set of transfers and orders and compares what each view
// opens with rows worked out by hand. SetUp fills the tables; every view is then given a callback
// in place of the list window, and the callback reads the result set or the flags in G() while the
// view is still running. One test goes through rights and views as a table, one checks the query
// text without opening a list, and one follows refusals, messages and shared flags. The operator
// number in G() decides whose rights apply, so it is set before a view is called.
class WidokiListTest : public OknaShellTest {
protected:
    void SetUp() override {
        OknaShellTest::SetUp();
        for (int nr : {1, 2})
            test::wstaw(baza(), QStringLiteral("Rachunki"), {{QStringLiteral("NrRach"), nr}, {QStringLiteral("Aktywne"), 1}});
        // Operators 1 and 2 see account 1; account 2 is operator 1's alone.
        for (const auto& [nr, op] : {std::pair{1, 1}, {2, 1}, {1, 2}})
            test::wstaw(baza(), QStringLiteral("RachunkiDostepne"), {{QStringLiteral("NrRach"), nr}, {QStringLiteral("Numer"), op}});
        // odpowiedz goes into Numer_transmisji_2, the second transmission number, and wyslanie
        // into Data_wyslania.
        struct P {
            int numer, rach, transmisja, odpowiedz, statut, poufne;
            const char* wyslanie;
        };
        // The expected rows depend on these combinations. Transfers 1, 2, 3 and 7 have a
        // transmission number below 1 and so are queued, 7 with -1 to cover the negative side. 4
        // and 8 are sent with no second number, thus in realisation. 5 and 6 both have second
        // number 6, and only the status tells realised (0) from rejected (2). Account 2 holds just
        // 2 and 6, and only 3 is confidential.
        const P przelewy[] = {
            {1, 1, 0, 0, 1, 0, "2026-03-02"},  {2, 2, 0, 0, 1, 0, "2026-03-01"},  {3, 1, 0, 0, 1, 1, "2026-03-03"},
            {4, 1, 5, 0, 1, 0, "2026-02-20"},  {5, 1, 5, 6, 0, 0, "2026-02-10"},  {6, 2, 4, 6, 2, 0, "2026-02-01"},
            {7, 1, -1, 0, 1, 0, "2026-02-28"}, {8, 1, 3, 0, 1, 0, "2026-02-15"},
        };
        for (const P& p : przelewy)
            test::wstaw(baza(), QStringLiteral("Przelewy"),
                  {{QStringLiteral("Numer_przelewu"), p.numer}, {QStringLiteral("NrRach"), p.rach},
                   {QStringLiteral("Numer_transmisji"), p.transmisja}, {QStringLiteral("Numer_transmisji_2"), p.odpowiedz},
                   {QStringLiteral("Statut"), p.statut}, {QStringLiteral("Poufne"), p.poufne},
                   {QStringLiteral("Data_wyslania"), QString::fromLatin1(p.wyslanie)}});
        // Orders 12 and 13 share transmission 3, so status alone separates realised (0) from
        // rejected (2). No account is set on them.
        const int zlecenia[][3] = {{11, 0, 1}, {12, 3, 0}, {13, 3, 2}};   // number, transmission, status
        for (const auto& z : zlecenia)
            test::wstaw(baza(), QStringLiteral("Zlecenia"),
                  {{QStringLiteral("Numer_przelewu"), z[0]}, {QStringLiteral("Numer_transmisji"), z[1]},
                   {QStringLiteral("Statut"), z[2]}});
    }
    // The numbers of the rows of a result set, in its order.
    static std::vector<int> numery(db::Recordset& rs) {
        // MoveFirst makes the result independent of where the view left the cursor; a set with no
        // rows gives an empty vector.
        std::vector<int> n;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) n.push_back(int(rs.liczba(QStringLiteral("Numer_przelewu"))));
        return n;
    }
};

using Widok = std::function<void(const std::function<void()>&)>;
// These wrappers drop the bool that the views return, so the table below judges a view by its
// callback, its messages and its rows.
const Widok kolejkaPrzelewow = [](const auto& f) { PokazPrzelewyDoWyslania(f); };
const Widok kolejkaZlecen = [](const auto& f) { PokazZleceniaDoWyslania(f); };
// k is captured by value because the returned Widok is called after this function has ended.
Widok archiwumPrzelewow(int k) { return [k](const auto& f) { PokazPrzelewyArchiwalne(k, f); }; }
Widok archiwumZlecen(int k) { return [k](const auto& f) { PokazZleceniaArchiwalne(k, f); }; }

struct Przypadek {
    const char* opis;
    // An initializer_list does not own its numbers: they live as long as the local array of cases
    // initialised with them, so a case should be used in place and not copied out of that array.
    std::initializer_list<int> prawa;   // of operator 2; empty: operator 1 (every right)
    Widok widok;
    bool zlecenia;
    std::vector<int> wiersze;
};

} // namespace

TEST_F(WidokiListTest, WierszeWidokuWedlugPraw) {
    // The order of the rows counts too. By sending date the queue would be 7, 2, 1, 3, so the
    // expected 1, 2, 3, 7 shows it opens in number order. Archive 1 goes by transmission, then
    // number descending: 7 (-1), 3, 2, 1 (0), 8 (3), 6 (4), 5, 4 (5). With right 8 alone it loses
    // 2 and 6, on account 2, and the confidential 3.
    const Przypadek przypadki[] = {
        {"queue, supervisor", {}, kolejkaPrzelewow, false, {1, 2, 3, 7}},
        {"queue, own accounts, no confidential", {7, 8}, kolejkaPrzelewow, false, {1, 7}},
        {"queue, own accounts, confidential allowed", {7, 6, 13}, kolejkaPrzelewow, false, {1, 3, 7}},
        {"all, by transmission then number descending", {}, archiwumPrzelewow(1), false, {7, 3, 2, 1, 8, 6, 5, 4}},
        {"all, own accounts", {8}, archiwumPrzelewow(1), false, {7, 1, 8, 5, 4}},
        {"realised", {}, archiwumPrzelewow(2), false, {5}},
        {"rejected", {}, archiwumPrzelewow(3), false, {6}},
        {"rejected, own accounts", {8, 13}, archiwumPrzelewow(3), false, {}},
        {"in realisation, by sending date", {}, archiwumPrzelewow(4), false, {8, 4}},
        {"order queue", {7, 6}, kolejkaZlecen, true, {11}},
        {"orders all, without restriction", {8}, archiwumZlecen(1), true, {11, 12, 13}},
        {"orders realised", {8}, archiwumZlecen(2), true, {12}},
        {"orders rejected", {8}, archiwumZlecen(3), true, {13}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // All cases run on one database, so operator 2's row from an earlier case must not carry
        // its rights into the next.
        baza().wykonaj(QStringLiteral("DELETE FROM Hasla WHERE Numer = 2"));
        G().NumerOperatora = 1;
        // An empty list leaves operator 1, set just above, in place.
        if (p.prawa.size()) zalogujOperatora(baza(), 2, p.prawa);
        dialogi->pokazane.clear();
        bool pokazana = false;
        std::vector<int> wiersze;
        p.widok([&] {
            pokazana = true;
            wiersze = numery(p.zlecenia ? db::Env().rsdatZlecenia() : db::Env().rsdatPrzelewy());
        });
        // Needed beside the row check: "rejected, own accounts" expects no rows, and a view that
        // never opened would give the same empty vector.
        EXPECT_TRUE(pokazana);
        EXPECT_TRUE(dialogi->pokazane.empty());
        EXPECT_EQ(wiersze, p.wiersze);
    }
}

// The operator number reaches the query as a bound value, never as text.
TEST_F(WidokiListTest, OgraniczenieDostepuZWartosciaWiazana) {
    WidokListy w = WidokKolejkiPrzelewow(QStringLiteral("Data"));
    // With both flags false the text gains the confidentiality condition and the join to
    // RachunkiDostepne; the 7 appears there only as the question mark.
    OgraniczDostep(w, false, false, 7);
    EXPECT_EQ(TekstZapytania(w),
              QStringLiteral("SELECT Przelewy.* FROM Przelewy , RachunkiDostepne WHERE (Numer_transmisji < 1)  and poufne = false  "
                             "and (Przelewy.NrRach = RachunkiDostepne.NrRach) and (RachunkiDostepne.Numer = ?) "
                             "ORDER BY data_wyslania, Numer_przelewu"));
    EXPECT_EQ(w.parametry, QVariantList{qint64(7)});
    // With both flags true nothing is added and nothing is bound. TRUE keeps the where clause
    // valid when the view has no condition of its own.
    WidokListy pelny = WidokArchiwumPrzelewow(1);
    OgraniczDostep(pelny, true, true, 7);
    EXPECT_EQ(TekstZapytania(pelny), QStringLiteral("SELECT Przelewy.* FROM Przelewy    where TRUE  ORDER BY Numer_transmisji, numer_przelewu DESC"));
    EXPECT_TRUE(pelny.parametry.isEmpty());
}

TEST_F(WidokiListTest, OdmowyIWartosciWspolne) {
    // Right 7 alone: one refusal for the transfer queue, two for the order queue.
    zalogujOperatora(baza(), 2, {7});
    bool pokazana = false;
    const auto lista = [&] { pokazana = true; };
    // The result does not say whether a list was shown: a refusal for missing rights returns true,
    // while having no active account returns false, as checked further down.
    EXPECT_TRUE(PokazPrzelewyDoWyslania(lista));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak uprawnienia  (8)")});
    dialogi->pokazane.clear();
    EXPECT_TRUE(PokazZleceniaDoWyslania(lista));
    EXPECT_EQ(dialogi->teksty(), (QStringList{QStringLiteral("Brak uprawnienia  (8)"), QStringLiteral("Brak uprawnienia  (6)")}));
    EXPECT_FALSE(pokazana);

    // Only inactive accounts: the message, and no list even for viewing.
    baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Aktywne = 0"));
    // Operator 1 has every right, so the message about accounts is the only one to expect.
    G().NumerOperatora = 1;
    dialogi->pokazane.clear();
    EXPECT_FALSE(PokazPrzelewyDoWyslania(lista));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak rachunków, z których można robić przelewy")});
    EXPECT_EQ(dialogi->pokazane[0].tytul, QStringLiteral("Uwaga"));
    dialogi->pokazane.clear();
    EXPECT_FALSE(PokazZleceniaDoWyslania(lista));
    EXPECT_EQ(dialogi->teksty(), QStringList{QStringLiteral("Brak rachunków, z których można robić zlecenia dewizowe")});
    EXPECT_FALSE(pokazana);
    baza().wykonaj(QStringLiteral("UPDATE Rachunki SET Aktywne = 1"));

    // The realised archive marks its printouts; the queue opened after it does not.
    PokazPrzelewyArchiwalne(2, [&] {
        EXPECT_TRUE(G().ListaZrealizowanych);
        EXPECT_FALSE(G().ListaDoWyslania);
        EXPECT_EQ(G().TrybOkna, 2);
        EXPECT_EQ(G().TytulDialogu, QStringLiteral("Przelewy wszystkie zrealizowane"));
    });
    PokazPrzelewyDoWyslania([&] {
        EXPECT_FALSE(G().ListaZrealizowanych);
        EXPECT_TRUE(G().ListaDoWyslania);
        EXPECT_EQ(G().TytulDialogu, QStringLiteral("Przelewy przygotowane do wysłania "));
        // The stored query stops before the condition, and for operator 1 its FROM names Przelewy
        // alone, without the join a restricted operator gets.
        EXPECT_EQ(G().ZapytanieListy, QStringLiteral("SELECT Przelewy.* FROM Przelewy "));
        EXPECT_TRUE(G().FiltrListy.isEmpty());
    });
    // The transfer queue sets this flag for the time of its callback and it is down again on
    // return; after the order queue below it is still up.
    EXPECT_FALSE(G().ListaDoWyslania);
    PokazZleceniaDoWyslania([] {});
    EXPECT_TRUE(G().ListaDoWyslania);
    EXPECT_EQ(G().RodzajPrzelewu, QStringLiteral("Dewizy"));
}
