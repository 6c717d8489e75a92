/*
 * Builds and checks the blocks and headers exchanged over the modem line, and shapes the texts of
 * the dialogue. XmoBlock and SprawdzBlok share one running sum, so a block built here passes the
 * check. OdbiorBlokow holds the receiving state: its caller keeps appending line bytes to one
 * buffer and calls krok, which takes at most one good block per call.
 */
#include "transmission/ProtokolModemu.h"

namespace klient::transmisja {

namespace {

// Taking off 255 rather than 256 keeps the sum within 1 to 255 for both starts in use, so it fits
// one byte: 255 plus a byte of 1 gives 256, which becomes 1.
int sumaBiezaca(const char* dane, int start) {
    int s = start;
    for (int i = 0; i < DaneBloku; ++i) {
        s += static_cast<unsigned char>(dane[i]);
        if (s >= 256) s -= 255;
    }
    return s;
}

} // namespace

QByteArray ZadanieKonca() { return QByteArray(1, ZnakNAK) + QByteArrayLiteral("QUELTWAITQUELTEND"); }

unsigned char Lcr(const QByteArray& wejscie) {
    int s = 66;
    for (const char c : wejscie) {
        s += static_cast<unsigned char>(c);
        if (s >= 256) s -= 255;
    }
    return static_cast<unsigned char>(s);
}

QByteArray XmoBlock(const QByteArray& xblok, int xNumer) {
    // The second modulo brings negative numbers into 0 to 254 as well: 256 gives 1 and -1 gives
    // 254.
    const int numer = ((xNumer % 255) + 255) % 255;
    QByteArray b(DlugoscBloku, '\0');
    b[0] = ZnakSTX;
    b[1] = static_cast<char>(numer);
    b[2] = static_cast<char>(255 - numer);
    const qsizetype n = std::min<qsizetype>(xblok.size(), DaneBloku);
    std::copy_n(xblok.constData(), n, b.data() + 3);
    // Both sums run over all 1024 data bytes, the NUL filling included, so they must come after
    // the copy.
    b[1027] = static_cast<char>(sumaBiezaca(b.constData() + 3, 255));
    b[1028] = static_cast<char>(sumaBiezaca(b.constData() + 3, 125));
    return b;
}

int SprawdzBlok(const QByteArray& kandydat) {
    if (kandydat.size() != DlugoscBloku || kandydat[0] != ZnakSTX) return -1;
    const char* d = kandydat.constData() + 3;
    if (sumaBiezaca(d, 255) != static_cast<unsigned char>(kandydat[1027])) return -1;
    if (sumaBiezaca(d, 125) != static_cast<unsigned char>(kandydat[1028])) return -1;
    return static_cast<unsigned char>(kandydat[1]);
}

QByteArray NaglowekPaczki(qint64 rozmiar, const QByteArray& prefiks) {
    const QByteArray pole = QByteArray::number(rozmiar).rightJustified(9, ' ');
    QByteArray p = prefiks.left(8).leftJustified(8, ' ');
    return p + "VB" + static_cast<char>(Lcr(pole)) + "aAaA" + pole;
}

NaglowekBanku CzytajNaglowekBanku(const QByteArray& bufor) {
    NaglowekBanku n;
    const qsizetype i = bufor.indexOf("aAaA");
    if (i < 0) return n;
    if (bufor.size() < i + 4 + 9) {
        n.stan = NaglowekBanku::Niepelny;
        return n;
    }
    // Set for a wrong header too, so a caller can tell where it ends.
    n.koniec = i + 4 + 9;
    const QByteArray pole = bufor.mid(i + 4, 9);
    bool ok = false;
    const qint64 rozmiar = pole.trimmed().toLongLong(&ok);
    // No check byte before the marker counts as a wrong one.
    if (i == 0 || static_cast<unsigned char>(bufor[i - 1]) != Lcr(pole) || !ok || rozmiar < 0) {
        n.stan = NaglowekBanku::Bledny;
        return n;
    }
    n.stan = NaglowekBanku::Dobry;
    n.rozmiar = rozmiar;
    return n;
}

QString PokazPolecenie(const QString& tekst) {
    QString w = tekst;
    w.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (w.contains(QLatin1String("ATD")))
        for (QChar& c : w)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) c = QLatin1Char('*');
    return w;
}

// For example, CR LF "OK" CR LF shrinks to CR "OK" CR, loses its final CR and gives "OK".
QString OstatniaLinia(QString tekst) {
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    if (tekst.size() <= 1 || !tekst.endsWith(QLatin1Char('\r'))) return tekst;
    tekst.chop(1);
    const qsizetype i = tekst.lastIndexOf(QLatin1Char('\r'));
    return i < 0 ? tekst : tekst.mid(i + 1);
}

// Attempts wrap round the count: with 3 numbers, attempt 4 dials 1 and attempt 5 dials 2. A fixed
// telephone, or a result other than 2 or 3, gives 1.
int NumerTelefonu(bool stalyTelefon, int nrProby, int liczbaTelefonow) {
    int i = stalyTelefon ? 0 : nrProby;
    if (liczbaTelefonow > 0)
        while (i > liczbaTelefonow) i -= liczbaTelefonow;
    return (i == 2 || i == 3) ? i : 1;
}

OdbiorBlokow::Wynik OdbiorBlokow::krok(QByteArray& bufor, QByteArray& dane) {
    Wynik w = Wynik::Nic;
    while (bufor.size() >= DlugoscBloku) {
        const qsizetype stx = bufor.indexOf(ZnakSTX);
        if (stx < 0) {
            bufor.clear();
            break;
        }
        if (stx > 0) bufor.remove(0, stx);
        if (bufor.size() < DlugoscBloku) break;
        w = Wynik::NAK;
        const int numer = SprawdzBlok(bufor.left(DlugoscBloku));
        // Block numbers travel modulo 255, so the 255th block is expected as 0 and the 256th as 1.
        if (numer >= 0 && numer == nrBloku_ % 255) {
            // An answer of 1500 bytes takes 1024 from the first block and 476 from the second; the
            // rest is filling.
            const qint64 n = std::min<qint64>(pozostalo_, DaneBloku);
            dane.append(bufor.constData() + 3, n);
            pozostalo_ -= n;
            ++nrBloku_;
            bufor.remove(0, DlugoscBloku);
            return Wynik::ACK;
        }
        // Only the STX is dropped, because a real block may start inside the rejected 1029 bytes.
        // The search goes on, and NAK is returned only if no good block follows.
        bufor.remove(0, 1);
    }
    return w;
}

} // namespace klient::transmisja
