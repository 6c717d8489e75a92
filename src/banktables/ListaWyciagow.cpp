// The statement list: listawyc.dbf, one statement a line (account, year, number, date,
// two rates, funds, as-of text, arrears), added to ListaWyciagow. A statement already
// in the list keeps its first values: the unique index refuses the later line, which
// is passed over without a word.
//
// Fields 1 to 8 are the bank's literals, read for what they denote and bound as
// values: whole numbers, a date ("yyyy-mm-dd", or "m/d/yyyy" and "m-d-yyyy", each may
// stand between "#" or quotes), amounts with "." and a text that may stand between
// quotes (a doubled quote inside is one). A line whose literal denotes nothing of its
// column's kind is refused with a notice. Field 9, the arrears, is the part before its
// first "#", without double quotes; empty is 0.
#include "banktables/Importery.h"
#include "banktables/RamkaImportu.h"

#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QRegularExpression>

#include <limits>

namespace klient::tabele {

namespace {

constexpr int SzerNaDate = 20;

QString bezOtoczenia(const QString& t, const QString& znaki) {
    const QString s = PrzytnijSpacje(t);
    if (s.size() >= 2 && s.front() == s.back() && znaki.contains(s.front())) return s.mid(1, s.size() - 2);
    return s;
}

std::optional<qint64> liczbaCalkowita(const QString& t) {
    const auto k = LiczbaCala(t);
    if (!k || k->jednostki() % Kwota::Skala != 0) return std::nullopt;
    const qint64 v = k->jednostki() / Kwota::Skala;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) return std::nullopt;
    return v;
}

std::optional<QDate> data(const QString& t) {
    static const QRegularExpression rmd(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression mdr(QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4})$"));
    const QString s = PrzytnijSpacje(bezOtoczenia(t, QStringLiteral("#'\"")));
    QDate d;
    if (const auto m = rmd.match(s); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto m2 = mdr.match(s); m2.hasMatch())
        d = QDate(m2.captured(3).toInt(), m2.captured(1).toInt(), m2.captured(2).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString tekst(const QString& t) {
    const QString s = PrzytnijSpacje(t);
    if (s.size() >= 2 && s.front() == s.back() && (s.front() == QLatin1Char('"') || s.front() == QLatin1Char('\''))) {
        const QString q(s.front());
        return s.mid(1, s.size() - 2).replace(q + q, q);
    }
    return t;
}

} // namespace

WynikImportu ListaWyciagow(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    db::Transakcja t(p);
    db::Zapytanie dodaj = p.przygotuj(QStringLiteral(
        "INSERT OR IGNORE INTO ListaWyciagow (nrRach, rok, nrWyc, data, ProcMa, ProcWn, Srodki, NaDate, Zaleglosci) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const Ramka ramka(postep, QStringLiteral("Lista wyciągów "), wynik.linii);
    const QString przecinek = QStringLiteral(",");
    for (int k = 1; k <= wynik.linii; ++k) {
        ramka.linia(k);
        const QString linia = zWin1250(linie[k - 1]);
        if (!linia.contains(QLatin1Char(','))) continue;
        QStringList pola;
        for (int n = 1; n <= 9; ++n) pola << PoleNr(n, linia, przecinek);
        bool pustePole = false;
        for (int n = 0; n < 8; ++n) pustePole = pustePole || pola[n].isEmpty();
        if (pustePole) continue;

        const auto nrRach = liczbaCalkowita(pola[0]);
        const auto rok = liczbaCalkowita(pola[1]);
        const auto nrWyc = liczbaCalkowita(pola[2]);
        const auto dzien = data(pola[3]);
        const auto procMa = LiczbaCala(pola[4]);
        const auto procWn = LiczbaCala(pola[5]);
        const auto srodki = LiczbaCala(pola[6]);
        const QString naDate = tekst(pola[7]);
        QString zaleglosci = PoleNr(1, pola[8], QStringLiteral("#"));
        zaleglosci.remove(QLatin1Char('"'));
        zaleglosci = PrzytnijSpacje(zaleglosci);
        const auto kwotaZaleglosci = zaleglosci.isEmpty() ? std::optional<Kwota>(Kwota()) : LiczbaCala(zaleglosci);
        if (!nrRach || !rok || !nrWyc || !dzien || !procMa || !procWn || !srodki || !kwotaZaleglosci
            || naDate.size() > SzerNaDate) {
            wynik.uwagi << Uwaga(k, QStringLiteral("nieczytelna pozycja listy wyciągów, linia pominięta"));
            continue;
        }
        dodaj.bind(1, *nrRach).bind(2, *rok).bind(3, *nrWyc).bind(4, *dzien).bind(5, *procMa).bind(6, *procWn);
        dodaj.bind(7, *srodki).bind(8, naDate).bind(9, *kwotaZaleglosci);
        wynik.dodane += Wykonaj(dodaj);
    }
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
