#pragma once
// The block protocol spoken over an established modem line, and the small texts of the
// modem dialogue. Everything here works on bytes: one character of the line is one byte.
#include <QByteArray>
#include <QString>

namespace klient::transmisja {

inline constexpr char ZnakPowtorz = 1;     // asks the other side to send its header again
inline constexpr char ZnakSTX = 2;         // first byte of a block
inline constexpr char ZnakACK = 6;
inline constexpr char ZnakNAK = 21;
inline constexpr char ZnakStart = 'C';     // the receiver of a header asks for the first block

inline constexpr int DaneBloku = 1024;
inline constexpr int DlugoscBloku = 1029;
inline constexpr int DlugoscNaglowkaPaczki = 24;
inline constexpr int DlugoscNaglowkaBanku = 14;

// The end request after the last answer block, and the bank's end marker.
QByteArray ZadanieKonca();
inline constexpr const char* ZnacznikKonca = "QUELTEND";

// The check byte of a text: from 66, each byte added, 255 taken off at 256 or more.
unsigned char Lcr(const QByteArray& wejscie);

// A block: STX, number modulo 255, its complement, 1024 data bytes (NUL filled) and the
// two running sums (from 255 and from 125). `xblok` holds at most 1024 bytes.
QByteArray XmoBlock(const QByteArray& xblok, int xNumer);

// The number of a good block (STX, 1029 bytes, both sums right), otherwise -1.
int SprawdzBlok(const QByteArray& kandydat);

// The client's 24-byte header for a package of `rozmiar` bytes: the 8-byte prefix
// agreed with the bank, "VB", the check byte of the size field, "aAaA", and the size
// padded with blanks on the left to 9 characters.
QByteArray NaglowekPaczki(qint64 rozmiar, const QByteArray& prefiks);

// The bank's 14-byte header in a received buffer: a check byte, "aAaA" and a 9-byte size.
struct NaglowekBanku {
    enum Stan { Brak, Niepelny, Bledny, Dobry } stan = Brak;
    qint64 rozmiar = 0;
    qsizetype koniec = 0;     // bytes of the buffer up to the end of the header
};
NaglowekBanku CzytajNaglowekBanku(const QByteArray& bufor);

// The display form of a command or reply: every "&" doubled; in a dial command every
// digit shown as "*".
QString PokazPolecenie(const QString& tekst);

// The last line of a reply (CR LF counted as CR): the text unchanged when it has at most
// one character or does not end with CR; otherwise the part after the last CR but the
// final one.
QString OstatniaLinia(QString tekst);

// Which of the bank's numbers an attempt dials (1, 2 or 3).
int NumerTelefonu(bool stalyTelefon, int nrProby, int liczbaTelefonow);

// Receives answer blocks from a buffer. Noise before an STX is dropped; a block that
// fails its check, or that is not the expected one, is answered with NAK.
class OdbiorBlokow {
public:
    explicit OdbiorBlokow(qint64 rozmiar = 0) { zacznij(rozmiar); }
    void zacznij(qint64 rozmiar) { pozostalo_ = rozmiar; nrBloku_ = 1; }

    enum class Wynik { Nic, ACK, NAK };
    // Looks at the buffer for one block (consumed from it). The data of a good block,
    // without its filling, is appended to `dane`.
    Wynik krok(QByteArray& bufor, QByteArray& dane);

    qint64 pozostalo() const { return pozostalo_; }
    int nrBloku() const { return nrBloku_; }
    bool koniec() const { return pozostalo_ <= 0; }

private:
    qint64 pozostalo_ = 0;
    int nrBloku_ = 1;
};

} // namespace klient::transmisja
