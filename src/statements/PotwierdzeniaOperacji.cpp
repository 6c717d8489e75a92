/*
 * Turns booked operations into filled transfer forms and prints them in pairs. DrukujOperacjeZOkna
 * builds the forms of all rows with FormatkaOperacji before the first sheet goes out, so printing
 * and waiting work on copies. The pause is passed in by the caller; PrzerwaMiedzyFormatkami reads
 * it from the user's settings.
 */
#include "statements/PotwierdzeniaOperacji.h"

#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "db/Recordset.h"
#include "printing/Formatki.h"

#include <QSettings>

#include <limits>

namespace klient::wyciagi {

namespace {

// `wzor` is a column name with %1 for the part number: "Tytul_%1" reads Tytul_1 to Tytul_4.
QString polacz4PolaOperacji(const db::Recordset& r, const QString& wzor) {
    return Polacz4(r.value(wzor.arg(1)), r.value(wzor.arg(2)), r.value(wzor.arg(3)), r.value(wzor.arg(4)));
}

QString dataFormatkiOperacji(const db::Recordset& r, const QString& pole) {
    return r.jestNull(pole) ? QString() : DataISO(r.data(pole));
}

} // namespace

rachunki::Formatka FormatkaOperacji(const db::Recordset& w) {
    rachunki::Formatka f;
    f.odbiorca = polacz4PolaOperacji(w, QStringLiteral("Nazwa_odbiorcy_%1"));
    const QString mps = w.tekst(QStringLiteral("MPS")).trimmed();
    // The length is taken after trimming, so blanks cannot make a short reference pass as an
    // account.
    f.rachunekOdbiorcy = mps.size() >= 26 ? mps : w.tekst(QStringLiteral("Rachunek_odbiorcy"));
    f.waluta = w.tekst(QStringLiteral("Waluta"));
    f.kwota = w.jestNull(QStringLiteral("Kwota")) ? Kwota() : w.kwota(QStringLiteral("Kwota"));
    f.nadawca = polacz4PolaOperacji(w, QStringLiteral("Nazwa_nadawcy_%1"));
    f.rachunekNadawcy = w.tekst(QStringLiteral("Rachunek_nadawcy"));
    f.tytul = polacz4PolaOperacji(w, QStringLiteral("Tytul_%1"));
    f.bezNoty = false;
    f.podpis = QStringLiteral(" (księgowany ") + dataFormatkiOperacji(w, QStringLiteral("Data_ksiegowania")) +
               QStringLiteral(" nadany ") + dataFormatkiOperacji(w, QStringLiteral("DataNadania")) + QLatin1Char(')');
    return f;
}

int PrzerwaMiedzyFormatkami() {
    const QString nazwa = QStringLiteral("Przerwa między wydrukami nową formatką");
    QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
    s.beginGroup(QStringLiteral("Settings"));
    bool liczba = false;
    const int przerwa = s.value(nazwa, QStringLiteral("0")).toString().trimmed().toInt(&liczba);
    // Text and numbers out of range, such as 40000, become 0. A negative number in range is kept,
    // and the printing loop then makes no pause, as it waits only from 1 up.
    const int wynik = liczba && przerwa >= std::numeric_limits<qint16>::min() && przerwa <= std::numeric_limits<qint16>::max()
                          ? przerwa
                          : 0;
    s.setValue(nazwa, QString::number(wynik));
    return wynik;
}

int DrukujOperacjeZOkna(db::Polaczenie& p, db::Recordset& w, int przerwaMs, const std::function<void(int)>& czekaj) {
    if (!w.otwarty() || w.Bof() || w.Eof()) return 0;
    QList<rachunki::Formatka> formatki;
    for (w.MoveFirst(); !w.Eof(); w.MoveNext()) formatki.append(FormatkaOperacji(w));
    w.MoveLast();
    int arkuszy = 0;
    // Five rows give the sheets 1 and 2, 3 and 4, then 5 alone, so the answer is 3. The pause
    // comes before each sheet but the first, never after the last.
    for (qsizetype i = 0; i < formatki.size(); i += 2) {
        if (i > 0 && przerwaMs >= 1 && czekaj) czekaj(przerwaMs);
        if (i + 1 < formatki.size()) wydruki::DrukujFormatki2(p, formatki[i], formatki[i + 1]);
        else wydruki::DrukujFormatke(p, formatki[i]);
        ++arkuszy;
    }
    return arkuszy;
}

} // namespace klient::wyciagi
