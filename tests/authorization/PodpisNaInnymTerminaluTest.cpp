// The signing dialog over the transfer list while another terminal edits one of the
// listed transfers: the edit lands while the PIN is typed, after the list was read. The
// transfers before it are signed, the edited one is refused as changed by another user
// and stays unsigned with its new amount, and every signature stored is one its values
// were signed with.
#include "../shell/OknaShell.h"
#include "authorization/PinAutoryzacji.h"
#include "authorization/formy/frmAutoryzujPrzelewy.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class PodpisNaInnymTerminalu : public OknaShellTest {};

TEST_F(PodpisNaInnymTerminalu, PrzelewZmienionyPodczasPodpisuZostajeNiepodpisany) {
    G().TypAutoryzacji = 1;
    G().NumerKlienta = 13;
    WstawWiersz(baza(), QStringLiteral("Autoryzacje"),
                {{"Numer", 3}, {"Nazwa", "Anna"}, {"NrRach", 0}, {"Typx", "12343"}, {"K1", true}});
    autoryzacja::UstawPinOsoby(baza(), 3, QStringLiteral("4321"), false);
    for (int n = 1; n <= 3; ++n)
        WstawWiersz(baza(), QStringLiteral("Przelewy"),
                    {{"Numer_przelewu", n}, {"Rachunek_nadawcy", "11102010260000042270201111"},
                     {"Rachunek_odbiorcy", "22105010120000000000000001"}, {"Kwota", 10000 * n}, {"Zus", " "},
                     {"Wyslij", true}, {"Autoryzacje", "  /  "}});
    db::Recordset lista;
    lista.Open(baza(), QStringLiteral("SELECT * FROM Przelewy ORDER BY Numer_przelewu"));
    db::Polaczenie inny;
    inny.otworz(db::Env().sciezkaBazy(), kluczTestowy());

    modalne.potem([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    modalne.potem([&](QDialog& d) {
        // The other terminal's editor stores a new amount of transfer 2 meanwhile.
        inny.wykonaj(QStringLiteral("UPDATE Przelewy SET Kwota = 99990000 WHERE Numer_przelewu = 2"), {});
        auto* pin = d.findChild<QLineEdit*>(QStringLiteral("txtPIN"));
        QTest::keyClicks(pin, QStringLiteral("4321"));
        QTest::keyClick(pin, Qt::Key_Return);
    });
    EXPECT_EQ(autoryzacja::PodpiszPrzelewy(nullptr, baza(), lista, 1), 1);
    EXPECT_TRUE(dialogi->teksty().contains(
        QStringLiteral("Niektóre dane zostały zmienione przez innego użytkownika\nOdśwież zawartość okna i powtórz operację")))
        << dialogi->teksty().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT Kwota FROM Przelewy WHERE Numer_przelewu = 2")), 99990000);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Podpis_1 LIKE '03%'")), 1);
    db::Recordset podpisane;
    podpisane.Open(baza(), QStringLiteral("SELECT * FROM Przelewy WHERE Podpis_1 LIKE '03%'"));
    for (podpisane.MoveFirst(); !podpisane.Eof(); podpisane.MoveNext())
        EXPECT_EQ(podpisane.tekst(QStringLiteral("Podpis_1")), przelewy::DajAutoryzacje(baza(), podpisane, 3))
            << "transfer " << podpisane.liczba(QStringLiteral("Numer_przelewu"));
}

} // namespace
