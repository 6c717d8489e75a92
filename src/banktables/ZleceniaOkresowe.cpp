// The standing orders the bank keeps for the client: zlcokres.txt, the complete set,
// one order a line with fields separated by "#", brings ZleceniaOkresowe into line.
//
// An order is found by its account and order number and rewritten in place (its Lp
// stays), or added; every row the file confirms carries the import's mark, and the
// rows without it are deleted at the end. The mark is the moment of the import in
// seconds since 1970 (UTC), above every mark stored before, so a row written by an
// earlier import can never pass for one of this import. All in one transaction: a
// failure leaves the orders as they were. A file without any order line empties the
// table, since the bank sends the complete set.
#include "banktables/Importery.h"
#include "banktables/RamkaImportu.h"

#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QStringList>

namespace klient::tabele {

namespace {

constexpr int DlugoscMinimalna = 31;
constexpr int SzerLinii = 35, SzerRachunku = 34, SzerKodu = 3, SzerTypu = 3;

const QString Kolumny = QStringLiteral(
    "Internet = ?, NrRachunku = ?, NrZlec = ?, Nadawca1 = ?, Nadawca2 = ?, Nadawca3 = ?, Nadawca4 = ?, "
    "Odbiorca1 = ?, Odbiorca2 = ?, Odbiorca3 = ?, Odbiorca4 = ?, Tytul1 = ?, Tytul2 = ?, Tytul3 = ?, Tytul4 = ?, "
    "RachunekOdb = ?, Kwota = ?, Kod = ?, Typ = ?, Skok = ?, DataStart = ?, DataStop = ?, Znacznik = ?");

// A date field "yyyy-mm-dd"; an empty field is no date.
QVariant dataZlecenia(const QString& pole) {
    if (PrzytnijSpacje(pole).isEmpty()) return QVariant();
    return TekstNaDate(pole);
}

} // namespace

WynikImportu ZleceniaOkresowezBanku(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    db::Transakcja t(p);
    const qint64 najwiekszy = p.wartosc(QStringLiteral("SELECT MAX(Znacznik) FROM ZleceniaOkresowe")).toLongLong();
    const qint64 znacznik = qMax(Teraz().toSecsSinceEpoch(), najwiekszy + 1);

    db::Zapytanie szukaj = p.przygotuj(QStringLiteral(
        "SELECT Lp FROM ZleceniaOkresowe WHERE NrRachunku = ? AND NrZlec = ? ORDER BY DataStart, Lp LIMIT 1"));
    db::Zapytanie zmien = p.przygotuj(QStringLiteral("UPDATE ZleceniaOkresowe SET %1 WHERE Lp = ?").arg(Kolumny));
    db::Zapytanie dodaj = p.przygotuj(QStringLiteral("INSERT INTO ZleceniaOkresowe DEFAULT VALUES"));
    db::Zapytanie zachowaj = p.przygotuj(
        QStringLiteral("UPDATE ZleceniaOkresowe SET Znacznik = ? WHERE NrRachunku = ? AND NrZlec = ?"));

    const Ramka ramka(postep, QStringLiteral("Zlecenia okresowe:"), wynik.linii);
    const QString krzyzyk = QStringLiteral("#");
    for (int k = 1; k <= wynik.linii; ++k) {
        ramka.linia(k);
        const QString linia = zWin1250(linie[k - 1]);
        if (linia.size() < DlugoscMinimalna) continue;
        auto pole = [&](int n) { return PoleNr(n, linia, krzyzyk); };
        const qint64 rachunek = LiczbaZPola(pole(2));
        const qint64 zlecenie = LiczbaZPola(pole(3));

        QVariantList w;
        w << (pole(1) == QLatin1String("T")) << rachunek << zlecenie;
        for (int n = 4; n <= 15; ++n) w << pole(n).left(SzerLinii);   // name and title lines
        QString odmowa;
        QVariant start, stop;
        if (pole(16).size() > SzerRachunku) odmowa = QStringLiteral("za długi rachunek odbiorcy");
        else if (pole(18).size() > SzerKodu) odmowa = QStringLiteral("za długi kod");
        else if (pole(19).size() > SzerTypu) odmowa = QStringLiteral("za długi typ");
        else {
            try {
                start = dataZlecenia(pole(21));
                stop = dataZlecenia(pole(22));
            } catch (const BladFormatu&) {
                odmowa = QStringLiteral("zła data");
            }
        }
        if (!odmowa.isEmpty()) {
            // The stored order stays as it was, and stays in the table.
            wynik.uwagi << Uwaga(k, QStringLiteral("%1 zlecenia %2 rachunku %3, linia pominięta")
                                        .arg(odmowa).arg(zlecenie).arg(rachunek));
            zachowaj.bind(1, znacznik).bind(2, rachunek).bind(3, zlecenie);
            Wykonaj(zachowaj);
            continue;
        }
        w << pole(16) << QVariant::fromValue(KwotaZPola(pole(17))) << pole(18) << pole(19)
          << LiczbaZPola(pole(20)) << start << stop << znacznik;

        szukaj.bind(1, rachunek).bind(2, zlecenie);
        qint64 lp = -1;
        if (szukaj.krok()) lp = szukaj.liczba(0);
        szukaj.reset();
        if (lp < 0) {
            Wykonaj(dodaj);
            lp = p.ostatniRowid();
            ++wynik.dodane;
        } else {
            ++wynik.zmienione;
        }
        zmien.bindAll(w);
        zmien.bind(static_cast<int>(w.size()) + 1, lp);
        Wykonaj(zmien);
    }

    wynik.usuniete = p.wykonaj(QStringLiteral("DELETE FROM ZleceniaOkresowe WHERE Znacznik IS NOT ?"), {znacznik});
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
