#pragma once
// The mail as the text window edits it. A signed mail is the header (the characters 3,
// 7 and 5), the code of the first and of the second person (11 characters each, blanks
// for a slot nobody signed), four blanks, and from position 30 the text the codes
// cover. Any other text is a plain mail: all of it is the text.
#include <QString>

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::poczta {

inline constexpr int DlugoscKodu = 11;
inline constexpr int PoczatekTekstu = 29;   // 0-based position of the text of a signed mail

// True when the mail begins with the header of a signed mail.
bool JestNaglowek(const QString& poczta);

// A plain mail never begins with the header, or it would read back as signed: the header's
// characters (control characters no letter holds) are dropped from its start.
QString BezNaglowka(QString tekst);

// A mail taken apart: the text and the two codes, each padded with blanks to 11.
struct RozlozonaPoczta {
    QString tekst;
    QString kod1 = QString(DlugoscKodu, QLatin1Char(' '));
    QString kod2 = QString(DlugoscKodu, QLatin1Char(' '));
};
RozlozonaPoczta RozlozPoczte(const QString& poczta);

// The signers as shown beside the toolbar: the numbers of both codes with "/" between
// ("  /  " when nobody signed).
QString Podpisujacy(const QString& kod1, const QString& kod2);

// True when the code holds something other than blanks.
bool JestKod(const QString& kod);

// Appends CR LF to a text longer than 2 characters that does not end with it.
void DodajKoniecWiersza(QString& tekst);

// The mail handed back by the editor (`edycja`) or a viewer: the editor's text gets its
// final line end; the header and codes go in front only in the editor, when a code is
// there, the text is not empty and signing is allowed (`typAutoryzacji` not 0).
struct ZlozonaPoczta {
    QString poczta;
    bool zNaglowkiem = false;
};
ZlozonaPoczta ZlozPoczte(QString tekst, const QString& kod1, const QString& kod2, bool edycja, int typAutoryzacji);

// Every line end as CR LF (a TAB becomes a line end too) and a CR LF at the end: the
// form of the text that a code covers.
QString NormalizujKonceWierszy(const QString& tekst);

// Signs the text for person `numer`: normalises `tekst` in place and returns the code of
// the whole normalised text, or "" when the person of the general set is missing or has
// no PIN record. The text may be of any length.
QString PodpiszTekst(db::Polaczenie& p, QString& tekst, int numer);

} // namespace klient::poczta
