#pragma once
// The wire format of the TCP link: the size announcement, the 512-byte sends, the end
// words, and the receiver of the bank's answer.
#include <QByteArray>

#include <optional>

namespace klient::transmisja {

inline constexpr int PaczkaTcp = 512;
inline constexpr int DlugoscZapowiedzi = 20;
inline constexpr const char* SlowoKonca = "KONIEC";
inline constexpr const char* SlowoOdmowy = "ZRYWAM";
inline constexpr const char* PotwierdzenieKonca = "QUELTENDQUELTEND";

// "ACCEPT", the size in decimal digits, blanks up to 20 characters.
QByteArray ZapowiedzTcp(qint64 rozmiar);

// The size read from the 14 characters after "ACCEPT" in a complete 20-character
// announcement: blanks are skipped and reading stops at the first character that is
// not a digit. No digits at all: nothing.
std::optional<qint64> RozmiarZZapowiedzi(const QByteArray& zapowiedz);

// Splits a package into the sends of the link: every send is the whole 512-byte buffer,
// the chunk's bytes first and, after a short last chunk, what the buffer still holds of
// the chunk before it (zeros for a package shorter than one buffer).
class WysylkaTcp {
public:
    explicit WysylkaTcp(QByteArray paczka) : paczka_(std::move(paczka)), bufor_(PaczkaTcp, '\0') {}
    bool koniec() const { return pozycja_ >= paczka_.size(); }
    // The next send; `dlugosc` gets the bytes of the package it carries.
    QByteArray nastepna(qsizetype& dlugosc);
    qsizetype wyslano() const { return pozycja_; }
    qsizetype rozmiar() const { return paczka_.size(); }

private:
    QByteArray paczka_;
    QByteArray bufor_;
    qsizetype pozycja_ = 0;
};

// Receives the bank's side: the announcement, exactly the announced bytes, then the end
// word or the refusal. The end word and the refusal are looked for only among the bytes
// that follow the announced answer (or, for the refusal, stand where an announcement is
// awaited), never inside the answer itself.
class OdbiorTcp {
public:
    enum class Zdarzenie { Nic, Koniec, Odmowa, BlednaZapowiedz };

    // Takes arrived bytes; the answer's bytes go to `dane`. Returns what the bytes
    // completed, if anything.
    Zdarzenie dodaj(const QByteArray& bajty, QByteArray& dane);

    bool zapowiedziano() const { return zapowiedziano_; }
    bool odpowiedzKompletna() const { return zapowiedziano_ && pozostalo_ == 0; }
    qint64 rozmiar() const { return rozmiar_; }
    qint64 pozostalo() const { return pozostalo_; }

private:
    QByteArray bufor_;
    bool zapowiedziano_ = false;
    qint64 rozmiar_ = 0;
    qint64 pozostalo_ = 0;
};

} // namespace klient::transmisja
