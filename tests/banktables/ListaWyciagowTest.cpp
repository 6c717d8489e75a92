/*
 * Checks that ListaWyciagow adds the statements of listawyc.dbf to the table ListaWyciagow once
 * each, passes over lines it cannot use, and adds nothing at all when an insert fails.
 */
#include "BazaTabel.h"

#include "common/base/Bledy.h"

using namespace klient;
using namespace klient::tabele;

namespace {

const QString Lista = QStringLiteral(
    "SELECT nrRach, rok, nrWyc, data, ProcMa, ProcWn, Srodki, NaDate, Zaleglosci FROM ListaWyciagow "
    "ORDER BY nrRach, rok, nrWyc");

class ListaWyciagow_ : public test::BazaTabel {
protected:
    // Three of the eight lines give a row. A statement is known by its first three fields, so the
    // second line is dropped although its other values differ.
    QString plikListy() {
        return plik(QStringLiteral("listawyc.dbf"),
                    win({QStringLiteral("1,2026,5,2026-03-01,1.5,2.25,1000.00,\"na 1 marca\",12.34#x"),
                         QStringLiteral("1,2026,5,2026-03-02,9,9,9,\"druga\",1"),      // the same statement: dropped
                         QStringLiteral("1,2026,6,#03/02/2026#,0,0,-5.5,'dzień ''zero''',"),
                         QStringLiteral("2,2026,1,2026-03-01,0,0,0,x,#abc"),
                         QStringLiteral("bez przecinka"),
                         QStringLiteral("3,2026,1,2026-03-01,0,0,0,,1"),               // an empty field: no row
                         QStringLiteral("4,2026,1,2026-13-45,0,0,0,x,1"),               // no such date
                         QStringLiteral("5,2026,1,2026-03-01,0,0,0,x,1); DROP TABLE Banki; --")}));
    }
};

} // namespace

TEST_F(ListaWyciagow_, AddsTheStatementsOnce) {
    const WynikImportu w = ListaWyciagow(baza(), plikListy());
    // Amounts are stored in ten-thousandths: 1.5 gives 15000, "12.34#x" is read up to the # as
    // 123400, and "#abc" gives 0.
    EXPECT_EQ(wiersze(Lista), (QStringList{
                                  "1|2026|5|2026-03-01|15000|22500|10000000|na 1 marca|123400",
                                  "1|2026|6|2026-03-02|0|0|-55000|dzień 'zero'|0",
                                  "2|2026|1|2026-03-01|0|0|0|x|0",
                              }));
    EXPECT_EQ(w.dodane, 3);
    EXPECT_EQ(w.uwagi.size(), 2);
    // The last line carries SQL text, which must not be run.
    EXPECT_TRUE(baza().maTabele(QStringLiteral("Banki")));

    const WynikImportu drugi = ListaWyciagow(baza(), plikListy());
    EXPECT_EQ(drugi.dodane, 0);
    EXPECT_EQ(wiersze(Lista).size(), 3);
}

TEST_F(ListaWyciagow_, AFailureHalfWayAddsNothing) {
    // Account 2 comes after two good statements of account 1, which must vanish with it.
    awariaPrzyDodaniu(QStringLiteral("ListaWyciagow"), QStringLiteral("NEW.nrRach = 2"));
    EXPECT_THROW(ListaWyciagow(baza(), plikListy()), BladBazy);
    EXPECT_TRUE(wiersze(Lista).isEmpty());
}
