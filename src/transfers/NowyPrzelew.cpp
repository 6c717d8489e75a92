/*
 * Fills a pending Przelewy row for the kind of transfer chosen in TrybOkna. NowyPrzelew writes the
 * columns shared by all kinds first, then a switch overwrites some of them and adds the sender
 * lines and title where the kind takes them. Most values come from the shared state behind G(), so
 * the chosen account, the bank and the sender names (loaded by DajNazweNadawcy) must be set before
 * the call. Some of that state is also changed here: the remembered title and TrybWyboru.
 */
#include "transfers/NowyPrzelew.h"

#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "db/Recordset.h"
#include "transfers/Numeracja.h"
#include "transfers/Przelew.h"

#include <QSettings>

namespace klient::przelewy {

QString rodzajNowego::nazwa(int numer) {
    switch (numer) {
    case Przelew: return QStringLiteral("Przelew");
    case Zus: return QStringLiteral("ZUS");
    case Lokata: return QStringLiteral("Lokata");
    case Wlasny: return QStringLiteral("Własny");
    case UrzadSkarbowy: return QStringLiteral("US");
    case ZlecenieOkresowe: return QStringLiteral("Zlecenie okresowe");
    case Autowyplata: return QStringLiteral("Autowypłata");
    case SplitPayment: return QStringLiteral("SplitPayment");
    // CelWlasnego (5) has no case above, so it gives "" as well.
    default: return QString();
    }
}

QString TytulUrzeduSkarbowego(const QDate& dzien, const QString& symbol) {
    // On 15 January 2024 the period is December 2023, so VAT7 gives
    // "/TI/N/OKR/23M12/SFP/VAT7/TXT/". Qt shortens the day where needed: 31 March goes to the last
    // day of February, never back into March.
    const QDate okres = dzien.addMonths(-1);
    return QStringLiteral("/TI/N/OKR/") + okres.toString(QStringLiteral("yy")) + QLatin1Char('M') +
           okres.toString(QStringLiteral("MM")) + QStringLiteral("/SFP/") + symbol + QStringLiteral("/TXT/");
}

QString OstatniFormularzUS() {
    QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
    s.beginGroup(QStringLiteral("Settings"));
    return s.value(QStringLiteral("Formularz US"), QStringLiteral("VAT7")).toString();
}

void DajNazweNadawcy(const db::Recordset& rachunki) {
    auto& g = G();
    QString* linie[] = {&g.NazwaNadawcy1, &g.NazwaNadawcy2, &g.NazwaNadawcy3, &g.NazwaNadawcy4};
    // Written for empty lines too, so no name line of a previously chosen account is left behind.
    for (int i = 0; i < 4; ++i) *linie[i] = rachunki.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1));
}

namespace {

void ustaw(db::Recordset& rs, const char* kolumna, const QVariant& v) { rs.setValue(QLatin1String(kolumna), v); }

// Rule S: each sender line that is not blank goes in as it is; a blank one stays NULL.
void liniNadawcy(db::Recordset& rs, int ile) {
    const auto& g = G();
    const QString linie[] = {g.NazwaNadawcy1, g.NazwaNadawcy2, g.NazwaNadawcy3, g.NazwaNadawcy4};
    for (int i = 0; i < ile; ++i)
        if (!linie[i].trimmed().isEmpty()) rs.setValue(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1), linie[i]);
}

// Rule T: the remembered title, unless the row is a split payment or titles are not remembered.
void tytul(db::Recordset& rs) {
    auto& g = G();
    // The kind is read back from the pending row, so Zus has to be written before this function is
    // called.
    if (rs.tekst(QStringLiteral("Zus")) != QLatin1String("V") && g.PamietajTytul) {
        ustaw(rs, "Tytul_1", g.TytulPrzelewu1);
        ustaw(rs, "Tytul_2", g.TytulPrzelewu2);
        ustaw(rs, "Tytul_3", g.TytulPrzelewu3);
        // With NrKontrahentaWTytule on, the fourth line of the row is left untouched.
        if (!g.NrKontrahentaWTytule) ustaw(rs, "Tytul_4", g.TytulPrzelewu4);
    } else {
        // Clears the shared copy, not the row: after a split payment the next ordinary transfer
        // finds no remembered title either.
        g.TytulPrzelewu1.clear();
        g.TytulPrzelewu2.clear();
        g.TytulPrzelewu3.clear();
        g.TytulPrzelewu4.clear();
    }
}

} // namespace

void NowyPrzelew(db::Recordset& rs) {
    auto& g = G();
    // Taken once, so both dates of the row, the choice of ZUS presets and the month in the tax
    // title agree even when midnight passes meanwhile.
    const QDate dzis = Dzis();
    rs.AddNew();
    ustaw(rs, "Poufne", g.PoufnyWybranyRachunek);
    ustaw(rs, "NumerPaczki", g.NumerPaczki);
    // Package number 0 means no package is open for the row, and the row is then marked closed
    // from the start.
    ustaw(rs, "Zamknieta", g.NumerPaczki == 0);
    ustaw(rs, "Bank_odbiorca", g.NumerBanku.toLongLong());
    ustaw(rs, "Nazwa_odbiorcy_1", przelew::NowyOdbiorca);
    ustaw(rs, "Numer_transmisji", przelew::wysylka::NieWyslany);
    ustaw(rs, "Numer_transmisji_2", 0);
    ustaw(rs, "Operator", g.NumerOperatora);
    ustaw(rs, "Rachunek_nadawcy", g.WybranyRachunek);
    ustaw(rs, "Bank_nadawca", g.NumerBanku.toLongLong());
    ustaw(rs, "Bank_1", g.NazwaBanku1);
    ustaw(rs, "Priorytet", 1);
    // With no transaction open, a failure is shown inside the call and 0 comes back; within one it
    // is thrown on to the caller.
    ustaw(rs, "Numer_przelewu", DajNumerPrzelewu());
    ustaw(rs, "Autoryzacje", przelew::BrakPodpisow);
    rs.setValue(QStringLiteral("Kwota"), Kwota());
    ustaw(rs, "Waluta", g.WalutaWybranegoRachunku);
    ustaw(rs, "Data_wyslania", dzis);
    ustaw(rs, "Data_przygotowania", dzis);
    ustaw(rs, "Statut", przelew::statut::Oczekujacy);
    // The starting kind; Przelew and Wlasny keep it, the other kinds with a case below replace it.
    ustaw(rs, "Zus", QString(QLatin1Char(przelew::rodzaj::Zwykly)));
    ustaw(rs, "Strona", QStringLiteral("1"));
    ustaw(rs, "Modul_2", QStringLiteral("R"));
    ustaw(rs, "Wyslij", false);
    ustaw(rs, "Elixir", true);
    ustaw(rs, "NrRach", g.WybranyNrRach);

    switch (g.TrybOkna) {
    case rodzajNowego::Przelew:
    case rodzajNowego::Wlasny:
    case rodzajNowego::Autowyplata:
        if (g.TrybOkna == rodzajNowego::Autowyplata) ustaw(rs, "Zus", QStringLiteral("A"));
        liniNadawcy(rs, 4);
        tytul(rs);
        break;
    case rodzajNowego::Zus:
        ustaw(rs, "Bank_2", QStringLiteral("NBP oddział depoztowy"));
        ustaw(rs, "Zus", QStringLiteral("Z"));
        ustaw(rs, "Nazwa_odbiorcy_1", QStringLiteral("ZUS"));
        // The clock's date picks the presets: 31 December 2017 still gets "P", "S" and one sender
        // line, 1 January 2018 gets empty titles and up to four.
        if (dzis >= QDate(2018, 1, 1)) {
            ustaw(rs, "Bank_odbiorca", 60000002);
            ustaw(rs, "Tytul_2", QString(""));
            ustaw(rs, "Tytul_3", QString(""));
            liniNadawcy(rs, 4);
        } else {
            ustaw(rs, "Bank_odbiorca", 10101023);
            ustaw(rs, "Tytul_2", QStringLiteral("P"));
            ustaw(rs, "Tytul_3", QStringLiteral("S"));
            liniNadawcy(rs, 1);
        }
        break;
    case rodzajNowego::UrzadSkarbowy: {
        ustaw(rs, "Bank_2", QStringLiteral("Bank"));
        ustaw(rs, "Bank_odbiorca", 0);
        ustaw(rs, "Nazwa_odbiorcy_1", QStringLiteral("Urząd Skarbowy"));
        ustaw(rs, "Zus", QStringLiteral("U"));
        const QString t = TytulUrzeduSkarbowego(dzis, OstatniFormularzUS());
        // The coded title runs over two lines, 35 characters and then up to 33. Its fixed parts
        // and the period take 25, so a symbol of up to 10 characters fits in the first line and
        // one of 12 puts 2 characters in the second.
        ustaw(rs, "Tytul_1", t.left(35));
        ustaw(rs, "Tytul_2", t.mid(35, 33));
        ustaw(rs, "Tytul_3", QString(""));
        ustaw(rs, "Tytul_4", QString(""));
        liniNadawcy(rs, 1);
        break;
    }
    // Takes neither sender lines nor the remembered title, which stays as it is for the next
    // transfer.
    case rodzajNowego::Lokata:
        ustaw(rs, "Modul_2", QStringLiteral("L"));
        ustaw(rs, "Zus", QStringLiteral("L"));
        ustaw(rs, "Bank_2", g.NazwaBanku1);
        ustaw(rs, "Bank_odbiorca", g.NumerBanku.toLongLong());
        break;
    case rodzajNowego::ZlecenieOkresowe: {
        const QDateTime teraz = Teraz();
        ustaw(rs, "Zus", QStringLiteral("O"));
        // Both ends carry the current time of day and lie 365 days apart: made on 1 March 2022,
        // the order runs from 2 March 2022 to 2 March 2023.
        ustaw(rs, "DataStart", teraz.addDays(1));
        ustaw(rs, "DataStop", teraz.addDays(366));
        ustaw(rs, "Skok", 1);
        liniNadawcy(rs, 4);
        tytul(rs);
        break;
    }
    case rodzajNowego::SplitPayment:
        ustaw(rs, "Zus", QStringLiteral("V"));
        g.TrybWyboru = false;
        liniNadawcy(rs, 4);
        // As Zus is already "V", this call writes no title and only clears the remembered one.
        tytul(rs);
        break;
    // Other numbers, CelWlasnego among them, leave the row with the common columns alone.
    default:
        break;
    }
}

} // namespace klient::przelewy
