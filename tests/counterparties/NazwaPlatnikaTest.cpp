// The client's name proposed for a new tax-office payer: two lines of 35 and 19 characters
// made of the client header's four lines, the town kept where the street has to go.
#include "counterparties/Platnicy.h"

#include <gtest/gtest.h>

namespace klient::kontrahenci {
namespace {

TEST(NazwaKlientaPlatnikaTest, KeepsTheTownBeforeTheStreet) {
    struct {
        QStringList naglowek;
        const char* linia1;
        const char* linia2;
    } przypadki[] = {
        // Fits: broken between words.
        {{"FIRMA ABC SP. Z O.O.", "00-950 WARSZAWA", "", ""}, "FIRMA ABC SP. Z O.O. 00-950", "WARSZAWA"},
        // Street and town on one line: the street goes, the town stays.
        {{"PRZEDSIĘBIORSTWO HANDLOWE \"ŁAN\"", "ul. Źródlana 5, 90-001 Łódź", "  ", ""},
         "PRZEDSIĘBIORSTWO HANDLOWE \"ŁAN\"", "90-001 Łódź"},
        // Street and town on lines of their own.
        {{"ZAKŁADY MIĘSNE SPÓŁKA AKCYJNA", "UL. PRZEMYSŁOWA 124 LOKAL 5", "62-800 KALISZ", ""},
         "ZAKŁADY MIĘSNE SPÓŁKA AKCYJNA", "62-800 KALISZ"},
        // A name too long for anything: cut as before.
        {{QString(40, 'A'), "62-800 KALISZ", "", ""}, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "AAAAA 62-800 KALISZ"},
        {{"", "", "", ""}, "", ""},
    };
    for (const auto& p : przypadki) {
        const auto linie = NazwaKlientaPlatnika(p.naglowek);
        EXPECT_EQ(linie[0], QString::fromUtf8(p.linia1)) << p.naglowek.join('|').toStdString();
        EXPECT_EQ(linie[1], QString::fromUtf8(p.linia2)) << p.naglowek.join('|').toStdString();
        EXPECT_LE(linie[0].size(), 35);
        EXPECT_LE(linie[1].size(), 19);
    }
}

} // namespace
} // namespace klient::kontrahenci
