/*
 * Frames an outgoing package for the TCP link and takes the bank's answer apart. WysylkaTcp walks
 * through the package in fixed-size sends, while OdbiorTcp gathers arriving bytes until the
 * announcement is whole, passes on the announced number of bytes and then waits for the end word.
 * Arrivals may be cut anywhere, since unfinished pieces stay in its buffer between calls.
 */
#include "transmission/ProtokolTcp.h"

#include <algorithm>

namespace klient::transmisja {

QByteArray ZapowiedzTcp(qint64 rozmiar) {
    return (QByteArrayLiteral("ACCEPT") + QByteArray::number(rozmiar)).leftJustified(DlugoscZapowiedzi, ' ');
}

// Blanks are skipped between digits too, so "12 34" reads as 1234; at most 14 digits are read,
// which fits qint64.
std::optional<qint64> RozmiarZZapowiedzi(const QByteArray& zapowiedz) {
    if (zapowiedz.size() < DlugoscZapowiedzi || !zapowiedz.startsWith("ACCEPT")) return std::nullopt;
    const QByteArray pole = zapowiedz.mid(6, DlugoscZapowiedzi - 6);
    qint64 w = 0;
    bool cyfry = false;
    for (const char c : pole) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        w = w * 10 + (c - '0');
        cyfry = true;
    }
    if (!cyfry) return std::nullopt;
    return w;
}

QByteArray WysylkaTcp::nastepna(qsizetype& dlugosc) {
    dlugosc = std::min<qsizetype>(PaczkaTcp, paczka_.size() - pozycja_);
    if (dlugosc < 0) dlugosc = 0;
    // A package of 1300 bytes goes as 512, 512 and 276; the third send still ends with 236 bytes
    // of the second.
    std::copy_n(paczka_.constData() + pozycja_, dlugosc, bufor_.data());
    pozycja_ += dlugosc;
    return bufor_;
}

OdbiorTcp::Zdarzenie OdbiorTcp::dodaj(const QByteArray& bajty, QByteArray& dane) {
    bufor_.append(bajty);
    if (!zapowiedziano_) {
        const qsizetype i = bufor_.indexOf("ACCEPT");
        if (i < 0) {
            if (bufor_.contains(SlowoOdmowy)) return Zdarzenie::Odmowa;
            // Keep only what may still begin an announcement.
            if (bufor_.size() > 5) bufor_.remove(0, bufor_.size() - 5);
            return Zdarzenie::Nic;
        }
        if (bufor_.size() - i < DlugoscZapowiedzi) return Zdarzenie::Nic;
        const auto rozmiar = RozmiarZZapowiedzi(bufor_.mid(i, DlugoscZapowiedzi));
        if (!rozmiar) return Zdarzenie::BlednaZapowiedz;
        zapowiedziano_ = true;
        rozmiar_ = pozostalo_ = *rozmiar;
        bufor_.remove(0, i + DlugoscZapowiedzi);
    }
    // No return separates the stages, so one call can finish the announcement, the answer and the
    // end word.
    if (pozostalo_ > 0) {
        const qint64 n = std::min<qint64>(pozostalo_, bufor_.size());
        dane.append(bufor_.constData(), n);
        bufor_.remove(0, n);
        pozostalo_ -= n;
    }
    if (pozostalo_ == 0 && bufor_.contains(SlowoKonca)) {
        bufor_.clear();
        return Zdarzenie::Koniec;
    }
    // The 16 bytes kept are enough for an end word split between two arrivals.
    if (pozostalo_ == 0 && bufor_.size() > 64) bufor_.remove(0, bufor_.size() - 16);
    return Zdarzenie::Nic;
}

} // namespace klient::transmisja
