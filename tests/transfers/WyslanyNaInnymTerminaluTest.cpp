// A transfer another terminal has sent (or is sending) since this one read it: a change
// written from the older read is refused by the result set's check, whichever column it
// changes; a change of an unrelated column by the other terminal still lets it through.
#include "BazaListy.h"

#include "common/base/Bledy.h"

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class WyslanyNaInnymTerminalu : public BazaListyTest {};

TEST_F(WyslanyNaInnymTerminalu, ZmianaZeStaregoOdczytuOdrzucona) {
    struct {
        const char* opis;
        const char* zmiana;   // run on the other terminal after the read
        bool odmowa;
    } przypadki[] = {
        {"wysłany", "UPDATE Przelewy SET Numer_transmisji = 7, Wyslij = 0 WHERE Numer_przelewu = 1", true},
        {"w trakcie wysyłania", "UPDATE Przelewy SET Numer_transmisji = -1 WHERE Numer_przelewu = 1", true},
        {"inna kolumna", "UPDATE Przelewy SET Opis = 'uwaga' WHERE Numer_przelewu = 1", false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        baza().wykonaj(QStringLiteral("DELETE FROM Przelewy"));
        dodaj(1, {{"Kwota", 15000000}});
        db::Recordset& r = otworzKolejke();
        ASSERT_TRUE(naNumerze(1));
        druga().wykonaj(QString::fromUtf8(c.zmiana), {});
        r.setValue(QStringLiteral("Kwota"), Kwota::zZlotych(2300));
        if (c.odmowa) {
            try {
                r.UpdateBatch(db::adAffectCurrent);
                ADD_FAILURE() << "the change went through";
            } catch (const BladBazy& e) {
                EXPECT_EQ(e.numer(), BladBazy::ZmienionyPrzezInnego);
            }
            r.CancelBatch();
            EXPECT_EQ(kolumna(1, "Kwota").toLongLong(), 15000000);
        } else {
            r.UpdateBatch(db::adAffectCurrent);
            EXPECT_EQ(kolumna(1, "Kwota").toLongLong(), 23000000);
            EXPECT_EQ(kolumna(1, "Opis").toString().trimmed(), QStringLiteral("uwaga"));
        }
    }
}

} // namespace
