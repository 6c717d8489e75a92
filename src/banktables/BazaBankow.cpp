// The bank directory: banki.txt brings table Banki into line with the bank's list.
//
// A line: the sort code in its first eight characters, the name from the tenth up to
// the first comma at or after it (35 characters at most, apostrophes made blanks), and
// after that comma a tail whose third character is the account-number rule "0", "1"
// or "2" (read only when the tail has four characters or more; 0 otherwise). A line
// without such a comma, or equal to the last line taken, is passed over.
//
// Every stored bank the file names is kept (its row rewritten only when its name or
// rule changed), new codes are added, and the rest is deleted at the end: all in one
// transaction with the journal line, so a failure leaves the directory as it was. A
// file with no line to count leaves the directory untouched.
#include "banktables/Importery.h"
#include "banktables/RamkaImportu.h"

#include "common/Dziennik.h"
#include "common/base/StronyKodowe.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QHash>

#include <vector>

namespace klient::tabele {

namespace {

struct StaryBank {
    qint64 id;
    QString nazwa;
    QVariant aktIban;
    QVariant dzien;
    bool potwierdzony = false;
};

constexpr int DlugoscNazwy = 35;

} // namespace

WynikImportu PrzyslanoBazeBankow(db::Polaczenie& p, const QString& sciezka, const Postep& postep) {
    WynikImportu wynik;
    QList<QByteArray> linie;
    if (!WczytajPlik(sciezka, linie, wynik)) return wynik;

    int ile = 0;
    {
        QByteArray poprzednia;
        for (const QByteArray& l : linie) {
            if (l != poprzednia) {
                ++ile;
                poprzednia = l;
            }
        }
    }
    if (ile == 0) return wynik;

    db::Transakcja t(p);
    // The directory as it was: the first row of each code (by code, then identity).
    std::vector<StaryBank> stare;
    QHash<QString, std::size_t> wgKodu;
    {
        db::Zapytanie z = p.przygotuj(
            QStringLiteral("SELECT bank_id, Numer, Nazwa, Akt_Iban, dzien FROM Banki ORDER BY Numer, bank_id"));
        while (z.krok()) {
            const QString kod = z.tekst(1);
            if (!wgKodu.contains(kod)) wgKodu.insert(kod, stare.size());
            stare.push_back({z.liczba(0), z.tekst(2), z.wartosc(3), z.wartosc(4)});
        }
    }

    db::Zapytanie zmien = p.przygotuj(
        QStringLiteral("UPDATE Banki SET dzien = 1, Nazwa = ?, Akt_Iban = ? WHERE bank_id = ?"));
    db::Zapytanie dodaj = p.przygotuj(
        QStringLiteral("INSERT INTO Banki (Numer, Nazwa, Akt_Iban, dzien) VALUES (?, ?, ?, 1)"));

    const Ramka ramka(postep, QStringLiteral("Bank "), ile);
    QByteArray ostatnia;
    int wzietych = 0;
    for (const QByteArray& bajty : linie) {
        ramka.linia(wzietych);
        if (bajty == ostatnia) continue;
        const qsizetype przecinek = bajty.indexOf(',', 9);
        if (przecinek < 0) continue;
        ostatnia = bajty;
        ++wzietych;

        const QString linia = zWin1250(bajty);
        const QString kod = linia.left(8);
        QString nazwa = linia.mid(9, qMin<qsizetype>(przecinek - 9, DlugoscNazwy));
        nazwa.replace(QLatin1Char('\''), QLatin1Char(' '));
        const QString ogon = linia.mid(przecinek + 1);
        qint64 regula = 0;
        if (ogon.size() >= 4) {
            const QChar c = ogon[2];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('2')) regula = c.unicode() - '0';
        }

        const auto it = wgKodu.constFind(kod);
        if (it != wgKodu.constEnd()) {
            StaryBank& b = stare[*it];
            b.potwierdzony = true;
            const bool takiSam = b.nazwa == nazwa && !b.aktIban.isNull() && b.aktIban.toLongLong() == regula
                                 && !b.dzien.isNull() && b.dzien.toLongLong() == 1;
            if (takiSam) continue;
            zmien.bind(1, nazwa).bind(2, regula).bind(3, b.id);
            Wykonaj(zmien);
            b.nazwa = nazwa;
            b.aktIban = regula;
            b.dzien = 1;
            ++wynik.zmienione;
        } else {
            dodaj.bind(1, kod).bind(2, nazwa).bind(3, regula);
            Wykonaj(dodaj);
            ++wynik.dodane;
        }
    }

    std::vector<qint64> niepotwierdzone;
    for (const StaryBank& b : stare)
        if (!b.potwierdzony) niepotwierdzone.push_back(b.id);
    wynik.usuniete = UsunWiersze(p, QStringLiteral("Banki"), QStringLiteral("bank_id"), niepotwierdzone);
    ZapiszWDzienniku(p, QStringLiteral("Otrzymano nową bazę banków"));
    t.zatwierdz();
    return wynik;
}

} // namespace klient::tabele
