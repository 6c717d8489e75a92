// Writes that rest on an earlier read while another terminal changes what they rest on,
// the other terminal's write landing at the point that matters: a transfer put into a
// package that another terminal closes meanwhile is refused with the closed-package
// message and nothing is stored; an edit saved over a row signed meanwhile, and a
// signature written over a row edited meanwhile, are refused as changed by another user,
// so that no row ends signed over values its code was not made from.
#include "BazaEdytora.h"
#include "BazaListy.h"

#include "authorization/Podpisywanie.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Paczki.h"
#include "transfers/Transze.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::przelewy;
using namespace klient::test;

namespace {

const QString ZmienionyPrzezInnego =
    QStringLiteral("Niektóre dane zostały zmienione przez innego użytkownika\nOdśwież zawartość okna i powtórz operację");

class PaczkaNaInnymTerminalu : public BazaListyTest {};

// The question of the move waits; meanwhile the other terminal closes the package. The
// move is refused and the transfer stays where it was; into a package that stays open
// the same move goes through.
TEST_F(PaczkaNaInnymTerminalu, PrzeniesienieDoPaczkiZamknietejWTrakciePytania) {
    dodaj(1, {{"Wyslij", true}});
    db::Recordset& r = otworzKolejke();
    qint64 wybrana = 0;
    OknaListy okna;
    okna.listaPaczek = [&] {
        G().TrybOkna = static_cast<int>(wybrana);
        G().TekstDialogu = QStringLiteral("Nowa paczka");
    };
    for (const bool zamykana : {true, false}) {
        SCOPED_TRACE(zamykana ? "zamknięta w trakcie pytania" : "otwarta");
        wybrana = DodajPaczke(baza());
        bool zamknieta = false;
        dialogi().przyPokazaniu = [&](const Komunikat& k) {
            if (zamykana && k.tekst.startsWith(QStringLiteral("Przenieść przelew do paczki")))
                zamknieta = ZamknijPaczke(druga(), wybrana);
        };
        odpowiedzi(zamykana ? std::initializer_list<Odpowiedz>{Odpowiedz::Tak, Odpowiedz::Tak}
                            : std::initializer_list<Odpowiedz>{Odpowiedz::Tak});
        r.MoveFirst();
        const ZmianaPaczki z = PrzeniesDoPaczki(baza(), r, okna);
        dialogi().przyPokazaniu = nullptr;
        EXPECT_EQ(zamknieta, zamykana);
        EXPECT_EQ(z.zmieniona, !zamykana);
        EXPECT_TRUE(z.odswiez);
        EXPECT_EQ(r.EditMode(), db::adEditNone);
        if (zamykana) {
            EXPECT_EQ(teksty().last(), KomunikatPaczkiZamknietej);
            EXPECT_EQ(kolumna(1, "NumerPaczki").toLongLong(), 0);
            EXPECT_EQ(kolumna(1, "Zamknieta").toInt(), 1);
            EXPECT_EQ(kolumna(1, "Wyslij").toInt(), 1);
            EXPECT_TRUE(dziennik().isEmpty());
        } else {
            EXPECT_EQ(kolumna(1, "NumerPaczki").toLongLong(), wybrana);
            EXPECT_EQ(kolumna(1, "Zamknieta").toInt(), 0);
            EXPECT_EQ(kolumna(1, "Wyslij").toInt(), 0);
            EXPECT_EQ(dziennik(), QStringList{QStringLiteral("Przeniesienie przelewu1 do paczki %1").arg(wybrana)});
        }
    }
}

class EdycjaNaInnymTerminalu : public BazaEdytoraTest {
protected:
    void SetUp() override {
        BazaEdytoraTest::SetUp();
        G().TypAutoryzacji = 1;
        G().NumerKlienta = 13;
        osoba(3, QStringLiteral("Anna"), QStringLiteral("48213"), 0, {1});
    }
    void TearDown() override {
        inna_.reset();
        BazaEdytoraTest::TearDown();
    }
    db::Polaczenie& druga() {
        if (!inna_) {
            inna_ = std::make_unique<db::Polaczenie>();
            inna_->otworz(db::Env().sciezkaBazy(), kluczTestowy());
        }
        return *inna_;
    }
    // Person 3 signs transfer `numer` in slot 1 on the other terminal, through the signing
    // run of its own list.
    void podpiszNaDrugim(int numer) {
        db::Recordset lista;
        lista.Open(druga(), QStringLiteral("SELECT * FROM Przelewy WHERE Numer_przelewu = ?"), {numer});
        autoryzacja::Podpisywanie run;
        run.osoba = 3;
        run.zakres = autoryzacja::ZakresPodpisu::Biezaca;
        run.kod = [this](db::Recordset& rs, int osoba) { return DajAutoryzacje(druga(), rs, osoba); };
        run.kolumnyKodu = KolumnyKoduPrzelewu;
        ASSERT_EQ(autoryzacja::Podpisz(druga(), lista, run), 1);
    }
    // Every stored transfer that carries a signature carries one its values were signed with.
    void podpisyZgodne() {
        db::Recordset lista;
        lista.Open(baza(), QStringLiteral("SELECT * FROM Przelewy WHERE Podpis_1 IS NOT NULL AND Podpis_1 <> ''"));
        for (lista.MoveFirst(); !lista.Eof(); lista.MoveNext())
            EXPECT_EQ(lista.tekst(QStringLiteral("Podpis_1")), DajAutoryzacje(baza(), lista, 3))
                << "transfer " << lista.liczba(QStringLiteral("Numer_przelewu"));
    }

private:
    std::unique_ptr<db::Polaczenie> inna_;
};

// A new transfer of the list's package is being written when another terminal closes the
// package: the save is refused with the closed-package message and stores nothing (no
// row, no journal line); the same save into a package that stays open stores the row as
// a member of the open package.
TEST_F(EdycjaNaInnymTerminalu, NowyPrzelewDoPaczkiZamknietejWTrakcieEdycji) {
    for (const bool zamykana : {true, false}) {
        SCOPED_TRACE(zamykana ? "zamknięta w trakcie edycji" : "otwarta");
        const qint64 n = DodajPaczke(baza());
        G().NumerPaczki = static_cast<int>(n);
        auto& e = dobryKrajowy();
        ASSERT_EQ(rs.liczba(QStringLiteral("NumerPaczki")), n);
        if (zamykana) {
            okna->odpowiedzi = {Odpowiedz::Tak};
            ASSERT_TRUE(ZamknijPaczke(druga(), n));
        }
        const qint64 przed = ile("Przelewy");
        okna->pokazane.clear();
        if (zamykana) {
            EXPECT_EQ(e.Zapisz(), WynikZapisu::Zatrzymany);
            EXPECT_EQ(okna->teksty(), QStringList{KomunikatPaczkiZamknietej});
            EXPECT_EQ(ile("Przelewy"), przed);
            EXPECT_EQ(ile("Dziennik"), 0);
            e.Anuluj();
            G().EdycjaAnulowana = false;
        } else {
            ASSERT_EQ(e.Zapisz(), WynikZapisu::Zapisany) << okna->teksty().join(" | ").toStdString();
            EXPECT_EQ(wartosc("SELECT COUNT(*) FROM Przelewy WHERE NumerPaczki = ? AND Zamknieta = 0", {n}).toInt(), 1);
        }
        G().NowyRekord = false;
    }
}

// The editor has read an unsigned transfer; the other terminal signs it; the editor's save
// of a new amount is refused as changed by another user, and the row keeps the amount its
// signature was made over. Then the other way round: a signature made from a read older
// than the other terminal's edit is refused.
TEST_F(EdycjaNaInnymTerminalu, PodpisIEdycjaTegoSamegoPrzelewu) {
    wstawPrzelew({{"Numer_przelewu", 7}, {"Kwota", 1000000}, {"Wyslij", false}, {"Rachunek_nadawcy", RachunekWN},
                  {"Rachunek_odbiorcy", RachunekMA}, {"Bank_odbiorca", 10501012}, {"Autoryzacje", "  /  "},
                  {"Nazwa_odbiorcy_1", "ODBIORCA SP. Z O.O."}});
    rs.Requery();
    rs.MoveFirst();
    edycja = std::make_unique<EdycjaPrzelewu>(RodzajEdytora::Krajowy, rs, wybory);
    ASSERT_TRUE(edycja->WczytajRachunki());
    edycja->PokazWiersz();
    ASSERT_EQ(edycja->Modyfikuj(), WynikModyfikacji::WMiejscu);
    edycja->pola.kwota = QStringLiteral("150");
    podpiszNaDrugim(7);
    okna->pokazane.clear();
    EXPECT_EQ(edycja->Zapisz(), WynikZapisu::Zatrzymany);
    EXPECT_EQ(okna->teksty(), QStringList{ZmienionyPrzezInnego});
    EXPECT_EQ(wartosc("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 7").toLongLong(), 1000000);
    EXPECT_EQ(ile("Dziennik"), 1);   // the other terminal's signature line only
    edycja->Anuluj();
    G().EdycjaAnulowana = G().EdycjaRekordu = false;
    podpisyZgodne();

    // The list re-reads the row; the signature is taken off on the other terminal and the
    // amount changed there after this list's read: signing from the older read is refused.
    rs.Requery();
    rs.MoveFirst();
    druga().wykonaj(QStringLiteral("UPDATE Przelewy SET Podpis_1 = NULL, Autoryzacje = '  /  ' WHERE Numer_przelewu = 7"));
    rs.Requery();
    rs.MoveFirst();
    druga().wykonaj(QStringLiteral("UPDATE Przelewy SET Kwota = 2000000 WHERE Numer_przelewu = 7"));
    autoryzacja::Podpisywanie run;
    run.osoba = 3;
    run.zakres = autoryzacja::ZakresPodpisu::Biezaca;
    run.kod = [this](db::Recordset& r, int osoba) { return DajAutoryzacje(baza(), r, osoba); };
    run.kolumnyKodu = KolumnyKoduPrzelewu;
    okna->pokazane.clear();
    EXPECT_EQ(autoryzacja::Podpisz(baza(), rs, run), 0);
    EXPECT_EQ(okna->teksty(), QStringList{ZmienionyPrzezInnego});
    EXPECT_TRUE(wartosc("SELECT Podpis_1 FROM Przelewy WHERE Numer_przelewu = 7").isNull());
    EXPECT_EQ(rs.EditMode(), db::adEditNone);
    podpisyZgodne();
}

} // namespace
