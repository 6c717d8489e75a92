// The check and completion of an imported transfer before it is saved.
#include "exchange/ImportPrzelewow.h"

#include "common/Banki.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Formatowanie.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"

namespace klient::wymiana {

namespace {

const QString Zus = QStringLiteral("Zus");

QString kolumna(const char* nazwa, int i) { return QLatin1String(nazwa) + QString::number(i); }

// The sort code of a whole-number column as text ("" for 0 or none).
QString kodBanku(const db::Recordset& rs, const QString& pole) {
    const qint64 n = rs.liczba(pole);
    // The number has lost its leading zeros: 1234567 is padded back to "01234567".
    return n == 0 ? QString() : QString::number(n).rightJustified(8, QLatin1Char('0'));
}

// `jest` tells a bank missing from the directory from one whose name is empty; it is set anew by
// each call.
QString nazwaZKatalogu(db::Polaczenie& p, const QString& numer, bool& jest) {
    db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT Nazwa FROM Banki WHERE Numer = ? LIMIT 1"));
    z.bind(1, numer);
    jest = z.krok();
    return jest ? z.tekst(0) : QString();
}

// Title tags: a tax-office or split-payment title is re-cut into 35-character lines.
void tagiTytulu(db::Recordset& rs) {
    QString t;
    // The lines are joined without a blank, so a tag broken across two lines is found whole.
    for (int i = 1; i <= 4; ++i) t += rs.tekst(kolumna("Tytul_", i));
    t.replace(QLatin1String("//"), QLatin1String("/"));
    QString rodzaj;
    if (t.startsWith(QLatin1String("/TI/")) && t.contains(QLatin1String("/OKR/")) && t.contains(QLatin1String("/SFP/")))
        rodzaj = QStringLiteral("U");
    else if (t.startsWith(QLatin1String("/VAT/")) && t.contains(QLatin1String("/IDC/")) && t.contains(QLatin1String("/INV/")))
        rodzaj = QStringLiteral("V");
    // An untagged title keeps its own lines, double slashes included; the joined text is written
    // back only when a kind was recognised, and what lies beyond 140 characters is dropped.
    for (int i = 1; i <= 4; ++i)
        rs.setValue(kolumna("Tytul_", i), rodzaj.isEmpty() ? rs.tekst(kolumna("Tytul_", i)) : t.mid((i - 1) * 35, 35));
    if (!rodzaj.isEmpty()) rs.setValue(Zus, rodzaj);
}

// An account number as two forms of one account compare: without blanks, "-" and "/",
// in capitals, without the country code in front of the 26 digits.
QString rachunekDoPorownania(QString r) {
    r.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    r = r.toUpper();
    if (r.size() == 28 && r.startsWith(QLatin1String("PL"))) r.remove(0, 2);
    return r;
}

// The operator's active account whose number is the sender account (the whole number: a
// part of one does not match); its data go into the row. False when there is none.
bool rachunekNadawcy(db::Polaczenie& p, db::Recordset& rs, const QString& rachunek) {
    const QString szukany = rachunekDoPorownania(rachunek);
    // An empty number would equal an account row whose own number is empty, so it is refused
    // before the query.
    if (szukany.isEmpty()) return false;
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT r.Rachunek, r.Aktywne, r.Nazwa_nadawcy_1, r.Nazwa_nadawcy_2, r.Nazwa_nadawcy_3, r.Nazwa_nadawcy_4, "
        "r.Modul, r.Klient, r.Konto, r.Subkonto, r.Wklad, r.Poufne, r.NrRach "
        "FROM Rachunki r, RachunkiDostepne d WHERE r.NrRach = d.NrRach AND d.Numer = ? ORDER BY r.rowid"));
    z.bind(1, static_cast<qint64>(G().NumerOperatora));
    while (z.krok()) {
        // Compared here and not in SQL because both sides must be normalised first. An inactive
        // match is passed over, and a later active one can still be taken.
        if (rachunekDoPorownania(z.tekst(0)) != szukany || z.liczba(1) == 0) continue;
        const QString rodzaj = rs.tekst(Zus);
        // Kinds Z and U keep the sender names already in the row; for the others they come from
        // the account, result columns 2 to 5.
        if (rodzaj != QLatin1String("Z") && rodzaj != QLatin1String("U"))
            for (int i = 1; i <= 4; ++i) rs.setValue(kolumna("Nazwa_nadawcy_", i), z.tekst(1 + i).trimmed());
        // The account's stored notation replaces the normalised number that was searched for.
        rs.setValue(QStringLiteral("Rachunek_nadawcy"), z.tekst(0));
        rs.setValue(QStringLiteral("Modul_2"), z.tekst(6));
        rs.setValue(QStringLiteral("Klient"), z.tekst(7));
        rs.setValue(QStringLiteral("Konto"), z.tekst(8));
        rs.setValue(QStringLiteral("Subkonto"), z.tekst(9));
        rs.setValue(QStringLiteral("Wklad"), z.tekst(10));
        rs.setValue(QStringLiteral("Poufne"), z.liczba(11) != 0);
        rs.setValue(QStringLiteral("NrRach"), z.liczba(12));
        return true;
    }
    return false;
}

// The recipient's sort code and bank name; false when they cannot be found.
bool bankOdbiorcy(db::Polaczenie& p, db::Recordset& rs) {
    const QString poleR = QStringLiteral("Rachunek_odbiorcy");
    QString r = rs.tekst(poleR);
    QString b = kodBanku(rs, QStringLiteral("Bank_odbiorca"));
    bool dobry = true;
    // Without an eight-character code in the row, it is taken from the account: the first eight
    // characters when the dash follows them, or characters 3-10 when there is no dash. A dash
    // elsewhere leaves the code unknown.
    if (b.size() != 8) {
        const int kreska = r.indexOf(QLatin1Char('-'));
        if (kreska == 8) b = r.left(8);
        else if (kreska < 0) b = r.mid(2, 8);
        else dobry = false;
    } else if ((r.contains(QLatin1Char('-')) && r.left(8) != b) ||
               (!r.contains(QLatin1Char('-')) && r.size() >= 19 && r.size() <= 21)) {
        // The code is put in front when the account has a dash but begins with something else, or
        // has 19 to 21 characters and no dash. A 20-character number becomes 29 characters long.
        r = b + QLatin1Char('-') + r;
    }
    bool jest = false;
    const QString nazwa = nazwaZKatalogu(p, b, jest);
    if (jest) rs.setValue(QStringLiteral("Bank_2"), nazwa);
    else if (!r.contains(QLatin1Char('-')) && r.size() == 26) {
        // The row's code is not in the directory, so the one inside the 26-character account gets
        // a try. It replaces the first only when it is found.
        const QString b2 = r.mid(2, 8);
        const QString n2 = nazwaZKatalogu(p, b2, jest);
        if (jest) {
            rs.setValue(QStringLiteral("Bank_2"), n2);
            b = b2;
        } else dobry = false;
    } else dobry = false;
    // Account and code are written back on failure as well; a code that is not a number is stored
    // as 0.
    rs.setValue(poleR, r);
    bool liczba = false;
    const qint64 kod = b.toLongLong(&liczba);
    rs.setValue(QStringLiteral("Bank_odbiorca"), liczba ? kod : 0);
    return dobry;
}

} // namespace

// Completes the row in place and gathers failures in `dobry` instead of returning at the first
// one, so a refused row is filled in as far as possible before it is listed.
bool SprawdzPrzelew(db::Polaczenie& p, db::Recordset& rs, StanImportu& stan) {
    const Globalne& g = G();
    bool dobry = true;
    // Must come first: it can set Zus, which rachunekNadawcy and the test for kind A read below.
    tagiTytulu(rs);

    QString nad = rs.tekst(QStringLiteral("Rachunek_nadawcy")).trimmed();
    nad.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString odb = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    // The recipient's dashes stay, unlike the sender's, because bankOdbiorcy reads the sort code
    // by the position of the dash.
    odb.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-')).remove(QLatin1Char(' '));
    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), odb);

    rs.setValue(QStringLiteral("Poufne"), false);
    rs.setValue(QStringLiteral("Paczka"), false);
    rs.setValue(QStringLiteral("NumerPaczki"), g.NumerPaczki);
    if (g.NumerPaczki != 0) {
        rs.setValue(QStringLiteral("Poufne"), g.NumerPaczki == g.PaczkaPlac);
        rs.setValue(QStringLiteral("Zamknieta"), false);
    } else rs.setValue(QStringLiteral("Zamknieta"), true);

    nad.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (nad.size() == 28 && nad.startsWith(QLatin1String("PL"), Qt::CaseInsensitive)) nad.remove(0, 2);   // the country code
    // A number that is not 26 characters long and has the bank's own code neither at its start nor
    // after two characters gets that code and a dash in front, cut to 34 characters. The added
    // dash does not disturb the search, which ignores dashes.
    if (nad.size() != 26 && nad.mid(0, 8) != g.NumerBanku && nad.mid(2, 8) != g.NumerBanku)
        nad = (g.NumerBanku + QLatin1Char('-') + nad).left(34);
    rs.setValue(QStringLiteral("Rachunek_nadawcy"), nad);
    if (!rachunekNadawcy(p, rs, nad)) dobry = false;

    if (rs.tekst(QStringLiteral("Modul_2")) == QLatin1String("K")) rs.setValue(QStringLiteral("Modul_2"), QStringLiteral("R"));
    // Kind A passes without the recipient checks, here and further down.
    const bool wyplata = rs.tekst(Zus) == QLatin1String("A");
    if (!wyplata && !bankOdbiorcy(p, rs)) dobry = false;

    bool jest = false;
    // The sender's bank must be in the directory too; its name goes to Bank_1.
    const QString bank1 = nazwaZKatalogu(p, kodBanku(rs, QStringLiteral("Bank_nadawca")), jest);
    if (jest) rs.setValue(QStringLiteral("Bank_1"), bank1);
    else dobry = false;

    for (const char* n : {"Nazwa_odbiorcy_", "Tytul_"})
        for (int i = 1; i <= 4; ++i) rs.setValue(kolumna(n, i), rs.tekst(kolumna(n, i)).remove(QLatin1Char('|')));

    if (!wyplata) {
        QString r = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
        const QString b = kodBanku(rs, QStringLiteral("Bank_odbiorca"));
        // SprawdzRachunek is asked only while the row is still good; it gets the local copy `r`,
        // and the position test below reads the column again.
        if (dobry) dobry = SprawdzRachunek(r, b, false);
        // The code must stand at position 0, as in "code-account", or at 2, after two leading
        // characters. An empty code is given -1, since indexOf would find an empty string at 0 and
        // let the row pass.
        const int gdzie = b.isEmpty() ? -1 : rs.tekst(QStringLiteral("Rachunek_odbiorcy")).indexOf(b);
        if (gdzie != 0 && gdzie != 2) dobry = false;
    }

    // Listed last, so the entry shows the account and texts as normalised above.
    if (!dobry) DopiszNiepoprawny(rs, stan);
    return dobry;
}

bool TylkoPoprawne(StanImportu& stan) {
    // 0 means not asked yet, 1 all transfers, 2 only the correct ones. The answer stays in `stan`,
    // so the operator is asked once for as long as that state is kept.
    if (stan.OdpowiedzTylkoPoprawne == 0)
        stan.OdpowiedzTylkoPoprawne =
            MsgBox(QStringLiteral("Wczytywać tylko przelewy poprawne ?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak
                ? 2 : 1;
    return stan.OdpowiedzTylkoPoprawne == 2;
}

QString LiniaNiepoprawnego(const db::Recordset& rs, const QString& kwotaZPliku) {
    const QString kwota = kwotaZPliku.isEmpty()
        ? FormatujWzorcem(rs.kwota(QStringLiteral("Kwota")), QStringLiteral("### ### ### ##0.00")).trimmed()
        : kwotaZPliku;
    // The amount ends at column 20, the account starts at 22, the name at 57 and the title at 93.
    // Padding does not cut, so a longer field pushes the later ones to the right.
    QString l = kwota.rightJustified(20);
    l += QLatin1Char(' ') + rs.tekst(QStringLiteral("Rachunek_odbiorcy")).trimmed();
    l = l.leftJustified(56);
    l += rs.tekst(QStringLiteral("Nazwa_odbiorcy_1")).trimmed();
    l = l.leftJustified(92);
    return l + rs.tekst(QStringLiteral("Tytul_1")).trimmed();
}

void DopiszNiepoprawny(const db::Recordset& rs, StanImportu& stan, const QString& powod, const QString& kwotaZPliku) {
    // The flag and the text change together; each entry ends with CR LF.
    stan.SaNiepoprawne = true;
    stan.ListaNiepoprawnych += LiniaNiepoprawnego(rs, kwotaZPliku) + (powod.isEmpty() ? QString() : QStringLiteral("  ") + powod)
                               + QStringLiteral("\r\n");
}

} // namespace klient::wymiana
