/*
 * Matches each line of the bank's confirmation or rejection file to a stored transfer and writes
 * the status the bank gave it. A line is cut into fields, candidates are looked up by transfer
 * number among recent transmissions, and the first one that also agrees by year or by content is
 * updated. Lines without a number and transfers the database lacks become notices and do not stop
 * the file. The count is added to the results once, after the last line.
 */
#include "answers/Potwierdzenia.h"

#include "answers/Pola.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"

#include <cmath>

namespace klient::zwrotne {

namespace {

struct LiniaPotwierdzenia {
    QString pole[41];   // 1..40
    QString odbiorca;   // name lines joined with CR LF
    QString tytul;
};

// Fields as the outgoing transfers file wrote them and the bank's findings after
// them; a line whose fields end before the transfer number is not taken.
std::optional<LiniaPotwierdzenia> potnij(const QByteArray& linia) {
    LiniaPotwierdzenia l;
    CiecieLinii c(linia);
    const QString crlf = QStringLiteral("\r\n");
    for (int i = 1; i <= 40; ++i) {
        std::optional<QByteArray> p;
        // Title fields end at a quote, comma and quote together, so a comma inside the text does
        // not split them. Taking the wrong separator for one field would shift all that follow,
        // the transfer number in field 40 included.
        if (i >= 12 && i <= 15) p = c.doZnacznika("\",\"", 3);
        else if (i >= 35 && i <= 38) p = c.doZnacznika(",\"", 1);
        else p = c.doPrzecinka();
        if (!p) return std::nullopt;
        l.pole[i] = PoleCSVNaWindows(*p);
        if (i >= 8 && i <= 11) l.odbiorca += (i == 8 ? QString() : crlf) + l.pole[i];
        if (i >= 12 && i <= 15) l.tytul += (i == 12 ? QString() : crlf) + l.pole[i];
    }
    return l;
}

// The amount of a line as every window shows one; a field that is no amount as it stands.
QString kwotaNaEkranie(const QString& pole) {
    const auto k = Kwota::zTekstu(pole);
    return k ? KwotaWKomunikacie(*k) : pole;
}

} // namespace

void PotwierdzeniePrzelewow(StanObrobki& s, const QString& sciezka, bool odrzucone) {
    if (!JestPlik(sciezka, false)) return;
    db::Polaczenie& b = s.baza;
    const int start = s.wartoscPaska;
    const QList<QByteArray> linie = LiniePliku(sciezka);
    const qint64 biezaca = s.numerTransmisji;
    // Candidates are rows not yet tied to a transmission and rows from the latest ones. With
    // transmission 120 and ZIluTransmisji at 30 the bound is 90, so numbers from 91 up are taken.
    db::Zapytanie kandydaci = b.przygotuj(QStringLiteral(
        "SELECT rowid, Data_dotarcia, Nazwa_odbiorcy_1, Tytul_1, Kwota, Statut, Numer_transmisji, Numer_transmisji_2 "
        "FROM Przelewy WHERE (Numer_transmisji <= 0 OR Numer_transmisji > ?) AND Numer_przelewu = ? "
        "ORDER BY Numer_przelewu, rowid"));
    const QString prefiks = odrzucone ? QStringLiteral("Przelewy odrzucone: ") : QStringLiteral("Przelewy zrealizowane: ");
    const QString rodzaj = odrzucone ? QStringLiteral(" odrzucony ") : QStringLiteral(" zrealizowany ");
    int licznik = 0;
    qint64 n = 0;
    for (const QByteArray& linia : linie) {
        s.linia(prefiks, ++n, linie.size(), start);
        if (linia.size() <= 10) continue;
        const auto l = potnij(linia);
        bool ok = false;
        // Both a line cut short and a field 40 that is no whole number leave `ok` false, and both
        // end in the same notice.
        const qint64 numer = l ? l->pole[40].toLongLong(&ok) : 0;
        if (!l || !ok) {
            s.dopiszKomunikat(QStringLiteral(">>> Przelew") + rodzaj + QStringLiteral("- wiersz pliku bez numeru przelewu: ") +
                              QString::fromLatin1(linia.left(60)));
            continue;
        }
        const auto& f = l->pole;
        const int kod = static_cast<int>(std::lround(Val(f[26])));
        const int rok = static_cast<int>(Val(f[21].left(4)));
        // Brought to the whole units in which the database keeps amounts. It is rounded, not
        // truncated, because the product of a double may fall just below the whole number and the
        // comparison below is exact.
        const qint64 kwota = std::llround(Val(f[1]) * Kwota::Skala);

        kandydaci.bind(1, biezaca - G().ZIluTransmisji).bind(2, numer);
        qint64 wiersz = -1;
        int statut = 0;
        qint64 nrTransmisji = 0, nrTransmisji2 = 0;
        while (kandydaci.krok()) {
            const QString dotarcie = kandydaci.tekst(1);
            // The number alone does not decide. Either the year of Data_dotarcia equals the year
            // in field 21, or the first name line, the first title line and the amount all agree.
            // The second way also serves a row whose date is empty or unreadable. The lowest rowid
            // that passes wins.
            const bool wgRoku = !dotarcie.isEmpty() && DataZISO(dotarcie).isValid() && DataZISO(dotarcie).year() == rok;
            const bool wgTresci = kandydaci.tekst(2).trimmed() == f[8] && kandydaci.tekst(3).trimmed() == f[12] &&
                                  kandydaci.liczba(4) == kwota;
            if (wgRoku || wgTresci) {
                wiersz = kandydaci.liczba(0);
                statut = static_cast<int>(kandydaci.liczba(5));
                nrTransmisji = kandydaci.liczba(6);
                nrTransmisji2 = kandydaci.liczba(7);
                break;
            }
        }
        // Reset on both ways out of the loop, so the next line can bind its own number and read
        // from the first row.
        kandydaci.reset();
        if (wiersz < 0) {
            const QString wpis = QStringLiteral(">>> Przelew") + rodzaj + QStringLiteral(" - brak przelewu w bazie lokalnej programu") +
                                 QStringLiteral("\r\nKwota: ") + kwotaNaEkranie(f[1]) + QStringLiteral("\r\nRachunek: ") + f[2] +
                                 QStringLiteral("\r\nNumer przelewu: ") + f[40] + QStringLiteral("\r\n") + l->odbiorca +
                                 QStringLiteral("\r\n") + l->tytul;
            s.dopiszKomunikat(wpis);
            // Asked once the step is committed; a Nie there leaves the rest of this file's unshown.
            s.komunikaty.dodajWSerii(sciezka, QStringLiteral("Uwaga otrzymano informację!\r") + wpis +
                                                  QStringLiteral("\rPokazywać inne podobne komunikaty?"));
            continue;
        }
        // A stored status of 0 is final for every code except 4: a row at 0 that receives code 2
        // is neither changed nor counted here, while a row at 2 that receives 0 is updated.
        if (statut != 0 || kod == 4) {
            QVariant dataWyslania;
            // Only a realized transfer brings a date. The separators at positions 4 and 7 are
            // skipped, so "2024-03-15" gives 2024, 3 and 15. Any other length or an impossible
            // date leaves the variant null, and COALESCE then keeps the stored date.
            if (kod == 0 && f[38].size() == 10) {
                const QDate d(f[38].left(4).toInt(), f[38].mid(5, 2).toInt(), f[38].mid(8, 2).toInt());
                if (d.isValid()) dataWyslania = d;
            }
            // Numer_transmisji_2 records the answering transmission, which the branch below relies
            // on when the answer is applied again. A row still without a sending transmission
            // (below 1) takes the current number; a positive one is kept.
            b.wykonaj(QStringLiteral("UPDATE Przelewy SET Statut = ?, Numer_transmisji_2 = ?, Opis = ?, "
                                     "Data_wyslania = COALESCE(?, Data_wyslania), "
                                     "Numer_transmisji = CASE WHEN Numer_transmisji < 1 THEN ? ELSE Numer_transmisji END "
                                     "WHERE rowid = ?"),
                      {kod, biezaca, kod == 0 ? QStringLiteral("ZREALIZOWANY") : f[25].left(35), dataWyslania, biezaca, wiersz});
            ++licznik;
        } else if (nrTransmisji2 == biezaca && nrTransmisji > 0 && statut == kod) {
            // Set so by this very answer already (the answer is processed again).
            ++licznik;
        }
    }
    (odrzucone ? s.wyniki.przelewyOdrzucone : s.wyniki.przelewyZrealizowane) += licznik;
}

} // namespace klient::zwrotne
