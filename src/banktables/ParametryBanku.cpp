// The bank's settings: parametry.dbf (the bank's own settings, keys beginning with "!",
// in Mazovia) and tqwla.dbf (new values of settings the terminal has).
//
// A line: the key before the first comma, cleaned; when the rest holds another comma
// the value is the part before it, cleaned, otherwise the whole rest as it stands. A
// line without a comma or with an empty key is passed over; a key longer than 30 or a
// value longer than 255 characters (the widths of Parametry) refuses the line.
//
// parametry.dbf replaces the "!" settings as a whole (an existing file without a usable
// line leaves none): rows equal to a line stay, the others go, the lines left over are
// added. A key without "!" sets the value of the rows of that key, or is added when no
// row has it (never a second row beside the first). tqwla.dbf only sets the values of
// rows that have the key. Each file is applied in one transaction.
#include "banktables/Importery.h"
#include "banktables/Parowanie.h"
#include "banktables/RamkaImportu.h"

#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <functional>
#include <utility>
#include <vector>

namespace klient::tabele {

namespace {

constexpr int SzerKlucza = 30, SzerWartosci = 255;

struct Ustawienie {
    QString klucz, wartosc;
};

enum class Plik { Parametry, Aktualizacja };

std::optional<Ustawienie> czytajUstawienie(const QByteArray& linia, Plik plik) {
    const qsizetype przecinek = linia.indexOf(',');
    if (przecinek < 0) return std::nullopt;
    auto czysc = [plik](const QByteArray& b) {
        return plik == Plik::Parametry ? PoleCSVNaWindows(b) : CzystePole(zWin1250(b));
    };
    Ustawienie u;
    u.klucz = czysc(linia.left(przecinek));
    if (u.klucz.isEmpty()) return std::nullopt;
    const QByteArray reszta = linia.mid(przecinek + 1);
    const qsizetype drugi = reszta.indexOf(',');
    if (drugi >= 0) {
        u.wartosc = czysc(reszta.left(drugi));
    } else {
        u.wartosc = zWin1250(reszta);
        if (plik == Plik::Parametry && u.wartosc.size() >= 2 && u.wartosc.startsWith(QLatin1Char('"'))
            && u.wartosc.endsWith(QLatin1Char('"')))
            u.wartosc = u.wartosc.mid(1, u.wartosc.size() - 2);
    }
    return u;
}

// The usable lines of the file, with notices for the refused ones.
std::vector<Ustawienie> czytajPlik(const QList<QByteArray>& linie, Plik plik, const Postep& postep,
                                   WynikImportu& wynik) {
    std::vector<Ustawienie> lista;
    const Ramka ramka(postep, QStringLiteral("Parametry "), static_cast<int>(linie.size()));
    for (int k = 1; k <= linie.size(); ++k) {
        ramka.linia(k);
        auto u = czytajUstawienie(linie[k - 1], plik);
        if (!u) continue;
        if (u->klucz.size() > SzerKlucza || u->wartosc.size() > SzerWartosci) {
            wynik.uwagi << Uwaga(k, QStringLiteral("za długi parametr %1, linia pominięta").arg(u->klucz.left(SzerKlucza)));
            continue;
        }
        lista.push_back(std::move(*u));
    }
    return lista;
}

bool bankowy(const QString& klucz) { return klucz.startsWith(QLatin1Char('!')); }

} // namespace

WynikImportu ParametryBanku(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;
    const std::vector<Ustawienie> lista = czytajPlik(linie, Plik::Parametry, postep, wynik);

    const int ile = static_cast<int>(lista.size());
    Parowanie<QString> para(ile);
    for (int i = 0; i < ile; ++i)
        if (bankowy(lista[static_cast<std::size_t>(i)].klucz)) para.dodaj(lista[static_cast<std::size_t>(i)].klucz, i);

    db::Transakcja t(p);
    std::vector<qint64> doUsuniecia;
    {
        db::Zapytanie z = p.przygotuj(QStringLiteral(
            "SELECT rowid, Parametr, Wartosc FROM Parametry WHERE substr(Parametr, 1, 1) = '!' ORDER BY rowid"));
        while (z.krok()) {
            const QString wartosc = z.tekst(2);
            const bool zostaje = para.wez(z.tekst(1), [&](int i) {
                return lista[static_cast<std::size_t>(i)].wartosc == wartosc;
            }) >= 0;
            if (!zostaje) doUsuniecia.push_back(z.liczba(0));
        }
    }
    wynik.usuniete = UsunWiersze(p, QStringLiteral("Parametry"), QStringLiteral("rowid"), doUsuniecia);

    db::Zapytanie dodaj = p.przygotuj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"));
    db::Zapytanie jest = p.przygotuj(QStringLiteral("SELECT COUNT(*) FROM Parametry WHERE Parametr = ?"));
    db::Zapytanie ustaw = p.przygotuj(QStringLiteral(
        "UPDATE Parametry SET Wartosc = ? WHERE Parametr = ? AND Wartosc IS NOT ? COLLATE BINARY"));
    for (int i = 0; i < ile; ++i) {
        const Ustawienie& u = lista[static_cast<std::size_t>(i)];
        if (bankowy(u.klucz)) {
            if (!para.wolny(i)) continue;
        } else {
            jest.bind(1, u.klucz);
            jest.krok();
            const bool ma = jest.liczba(0) > 0;
            jest.reset();
            if (ma) {
                ustaw.bind(1, u.wartosc).bind(2, u.klucz).bind(3, u.wartosc);
                wynik.zmienione += Wykonaj(ustaw);
                continue;
            }
        }
        dodaj.bind(1, u.klucz).bind(2, u.wartosc);
        Wykonaj(dodaj);
        ++wynik.dodane;
    }
    t.zatwierdz();
    return wynik;
}

WynikImportu ParametryBankuAktualizuj(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;
    const std::vector<Ustawienie> lista = czytajPlik(linie, Plik::Aktualizacja, postep, wynik);

    db::Transakcja t(p);
    db::Zapytanie ustaw = p.przygotuj(QStringLiteral(
        "UPDATE Parametry SET Wartosc = ? WHERE Parametr = ? AND Wartosc IS NOT ? COLLATE BINARY"));
    for (const Ustawienie& u : lista) {
        ustaw.bind(1, u.wartosc).bind(2, u.klucz).bind(3, u.wartosc);
        wynik.zmienione += Wykonaj(ustaw);
    }
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
