/*
 * Prints transfer confirmations as PDF, one page per row, and opens the result. Each public
 * function checks its row or collects rows, and czytajWiersz copies them into Strona values before
 * any writer exists, so drawing needs no result set. zapiszIOtworz then runs przygotuj,
 * rysujStrone for each page and zakoncz, in that order, and returns the path, or an empty string
 * when nothing was written. Rodzaj travels along the whole path and selects the columns, the
 * layout and the legal note.
 */
#include "pdf/Potwierdzenia.h"

#include "authorization/KodujTekst.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Processes.h"
#include "db/Recordset.h"
#include "pdf/clsPDFCreator.h"

#include <QDir>

#include <optional>

namespace klient::pdf {

namespace potwierdzenie {

// A field filled to 35 characters is joined to the next without a blank, as its text may run on in
// the middle of a word; shorter fields get one blank between them.
QString ZlaczTytul(const QString& t1, const QString& t2, const QString& t3, const QString& t4) {
    const QString pola[4] = {PrzytnijSpacje(t1), PrzytnijSpacje(t2), PrzytnijSpacje(t3), PrzytnijSpacje(t4)};
    QString t = pola[0];
    for (int i = 1; i < 4; ++i) t += (pola[i - 1].size() == 35 ? QString() : QStringLiteral(" ")) + pola[i];
    // Two passes reduce a run of up to four blanks to one; a run of five still leaves two.
    for (int i = 0; i < 2; ++i) t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t;
}

// Titles of up to 55 characters stay on one line. Longer ones break at the first blank found from
// a little before the middle: with 80 characters the search starts at position 35. If no blank
// turns up by position 60, or the title exceeds 120, it is cut exactly in half, even inside a
// word: 130 characters break after 65. A title of 56 to 60 characters without a late blank stays
// whole on the first line.
Tytul PodzielTytul(const QString& t) {
    const int n = static_cast<int>(t.size());
    if (n <= 55) return {t, QString()};
    int p = n / 2 - 5;                                   // 1-based position
    while (p < n && t[p - 1] != QLatin1Char(' ')) ++p;
    if (p > 60 || n > 120) p = n / 2;
    return {t.left(p).trimmed(), t.mid(p)};
}

} // namespace potwierdzenie

namespace {

using potwierdzenie::Tytul;

constexpr auto Czcionka = "Fnt1";
const QString Fnt = QString::fromLatin1(Czcionka);

enum class Rodzaj { Przelew, Historia, Biezaca, Wyciag };

// What one page prints, read from the row before the writer exists.
struct Strona {
    QString rachunekNadawcy, nadawca1, nadawca2, rachunekOdbiorcy, odbiorca1, odbiorca2;
    QString kwota;
    Tytul tytul;
    QString data1, data2;
    struct Podpis { QString osoba, kiedy; };
    // Filled only for Rodzaj::Przelew and only when PDFKto is set; an empty entry prints nothing
    // beside its date.
    std::optional<Podpis> podpisy[2];
};

QString polaczone(const db::Recordset& rs, const QString& a, const QString& b) {
    return PrzytnijSpacje(rs.tekst(a)) + QLatin1Char(' ') + PrzytnijSpacje(rs.tekst(b));
}

QString data(const db::Recordset& rs, const QString& pole) {
    const QDate d = rs.data(pole);
    // A missing date becomes empty text, so the label is still printed with nothing after it.
    return d.isValid() ? FormatujDate(d, QStringLiteral("yyyy-mm-dd")) : QString();
}

QString kwota(const db::Recordset& rs) {
    const QString waluta = rs.tekst(QStringLiteral("Waluta")).left(3);
    const Kwota k = rs.kwota(QStringLiteral("Kwota"));
    // The pattern is applied to the absolute value and its outer blanks are trimmed; the minus is
    // added afterwards, so it stands directly before the first character of the number.
    const QString liczba = FormatujWzorcem(k < Kwota() ? -k : k, QStringLiteral("### ### ### ##0.00")).trimmed();
    return (k < Kwota() ? QStringLiteral("-") : QString()) + liczba + QLatin1Char(' ') + waluta;
}

Strona czytajWiersz(const db::Recordset& rs, Rodzaj r) {
    Strona s;
    s.rachunekNadawcy = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
    s.nadawca1 = polaczone(rs, QStringLiteral("Nazwa_nadawcy_1"), QStringLiteral("Nazwa_nadawcy_2"));
    s.nadawca2 = polaczone(rs, QStringLiteral("Nazwa_nadawcy_3"), QStringLiteral("Nazwa_nadawcy_4"));
    s.rachunekOdbiorcy = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    if (r == Rodzaj::Historia || r == Rodzaj::Wyciag) {
        // The column is looked up first because a result set may lack it. Only a reference longer
        // than 25 characters replaces the recipient's account; otherwise the account read above
        // stays.
        const QString mps = rs.indeksPola(QStringLiteral("MPS")) >= 0 ? rs.tekst(QStringLiteral("MPS")) : QString();
        // The column keeps the reference padded to 32 places: group it without the blanks.
        if (PrzytnijSpacje(mps).size() > 25) s.rachunekOdbiorcy = PrzytnijSpacje(mps);
    }
    s.odbiorca1 = polaczone(rs, QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("Nazwa_odbiorcy_2"));
    s.odbiorca2 = polaczone(rs, QStringLiteral("Nazwa_odbiorcy_3"), QStringLiteral("Nazwa_odbiorcy_4"));
    s.kwota = kwota(rs);
    // Here the four title fields are paired into two lines as they stand; the other kinds join
    // them all and let PodzielTytul choose the break.
    if (r == Rodzaj::Biezaca)
        s.tytul = {polaczone(rs, QStringLiteral("Tytul_1"), QStringLiteral("Tytul_2")),
                   polaczone(rs, QStringLiteral("Tytul_3"), QStringLiteral("Tytul_4"))};
    else
        s.tytul = potwierdzenie::PodzielTytul(potwierdzenie::ZlaczTytul(
            rs.tekst(QStringLiteral("Tytul_1")), rs.tekst(QStringLiteral("Tytul_2")), rs.tekst(QStringLiteral("Tytul_3")),
            rs.tekst(QStringLiteral("Tytul_4"))));
    // data1 and data2 fill the same two date rows of the page for every kind; rysujStrone picks
    // the labels to match.
    switch (r) {
    case Rodzaj::Przelew:
        s.data1 = data(rs, QStringLiteral("Data_wyslania"));
        s.data2 = data(rs, QStringLiteral("Data_dotarcia")) + QLatin1Char(' ') + rs.tekst(QStringLiteral("Czas"));
        break;
    case Rodzaj::Historia:
    case Rodzaj::Wyciag:
        s.data1 = data(rs, QStringLiteral("Data_ksiegowania"));
        s.data2 = data(rs, QStringLiteral("Data_waluty"));
        break;
    case Rodzaj::Biezaca:
        s.data1 = data(rs, QStringLiteral("Data"));
        s.data2 = data(rs, QStringLiteral("Data_waluty"));
        break;
    }
    return s;
}

// The person who gave a signature code, "" when the code names nobody. A lookup that
// fails leaves the signatory out, as a missing one.
std::optional<Strona::Podpis> podpis(db::Polaczenie& baza, const QString& kod, const QString& kiedy) {
    if (kod.isEmpty()) return std::nullopt;
    bool liczba = false;
    const int numer = kod.left(2).toInt(&liczba);
    // A code needs a positive number in its first two characters and Znacznik as the third: "07"
    // followed by the mark gives number 7. The size is tested before kod[2] is read, so a short
    // code is never indexed past its end.
    if (!liczba || numer <= 0 || kod.size() < 3 || kod[2] != QChar(autoryzacja::kodowanie::Znacznik)) return std::nullopt;
    try {
        db::Recordset rs;
        rs.Open(baza, QStringLiteral("SELECT Nazwisko, Imie FROM Autoryzacje WHERE Numer = ? AND TRIM(Nazwisko) <> '' ORDER BY Numer"),
                {numer}, true);
        if (rs.Eof()) return std::nullopt;
        // At most 50 characters are kept, because the time is printed on the same line further
        // right.
        const QString osoba = (PrzytnijSpacje(rs.tekst(QStringLiteral("nazwisko"))) + QLatin1Char(' ')
                               + PrzytnijSpacje(rs.tekst(QStringLiteral("imie")))).left(50);
        return Strona::Podpis{osoba, kiedy};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// One file per operator number, Potw7.pdf for operator 7, so each new confirmation takes the place
// of that operator's previous one.
QString plikPotwierdzenia() {
    return QDir(G().KatalogProgramu).filePath(QStringLiteral("Potw%1.pdf").arg(G().NumerOperatora));
}

QString plikLogo() { return QDir(G().KatalogProgramu).filePath(QStringLiteral("logo.bmp")); }

// The writer set up for a confirmation document.
void przygotuj(clsPDFCreator& pdf, QString& plik) {
    pdf.setTitle(QStringLiteral("Potwierdzenie przelewu"));
    pdf.setScaleMode(3);
    pdf.setPaperSize(0);
    pdf.setMargin(0);
    pdf.setOrientation(0);
    pdf.setEncodeASCII85(true);
    pdf.InitPDFFile(plik);
    QString rodzina = QStringLiteral("Times New Roman");
    pdf.LoadFont(Fnt, rodzina, 0);
    if (JestPlik(plikLogo(), false)) pdf.LoadImgFromBMPFile(QStringLiteral("Img2"), plikLogo(), 0);
}

void tekst(clsPDFCreator& pdf, double x, double y, const QString& t, double rozmiar) {
    pdf.DrawTextPL(x, y, t, Fnt, rozmiar, 0);
}

void linia(clsPDFCreator& pdf, double x1, double y1, double x2, double y2) {
    pdf.MoveTo(x1, y1);
    pdf.LineTo(x2, y2, 1);
}

// Draws one page at fixed coordinates, with y growing upwards: the bank header is near 28, the
// frame runs from 26 down to 19, and the notes lie below it. A transfer has its own left edge,
// logo size and name size; the other kinds share a second set, apart from the page number.
void rysujStrone(clsPDFCreator& pdf, const Strona& s, Rodzaj r) {
    const bool przelew = r == Rodzaj::Przelew;
    pdf.BeginPage();
    // Same test as in przygotuj, so that the image is drawn only where it was loaded.
    if (JestPlik(plikLogo(), false)) {
        if (przelew) pdf.DrawImg(QStringLiteral("Img2"), 0.8, 28.2, 1.5, 1.0);
        else pdf.DrawImg(QStringLiteral("Img2"), 1.7, 28.2, 2.3, 1.0);
    }
    // Statement documents can have many pages, and the number starts slightly further left, before
    // the total that "Footers" prints at 19.5.
    double x = r == Rodzaj::Wyciag ? 18.8 : 19.0;
    pdf.DrawText(x, 1.5, QStringLiteral("strona ") + QString::number(pdf.Pages()), Fnt, 8, 1, 0);
    // Refers by name to an object that zakoncz defines after the last page, since the page total
    // is not known yet.
    pdf.DrawObject(QStringLiteral("Footers"));
    pdf.SetLineWidth(0.01);
    const double regula = przelew ? 2.3 : 3.6, bank = przelew ? 2.5 : 3.7;
    linia(pdf, regula, 28.2, regula, 27.2);
    tekst(pdf, bank, 28.0, G().NazwaBanku1, 8);
    tekst(pdf, bank, 27.6, G().NazwaBanku2, 7);
    tekst(pdf, bank, 27.2, G().NazwaBanku3, 7);
    tekst(pdf, 18.5, 28.0, FormatujDate(Dzis(), QStringLiteral("yyyy-mm-dd")), 8);
    tekst(pdf, przelew ? 7.0 : 8.0, 26.3, QStringLiteral("Potwierdzenie wykonania operacji"), 15);
    const double lewa = przelew ? 1.0 : 2.3;
    linia(pdf, lewa, 26.0, 20.0, 26.0);
    linia(pdf, lewa, 26.0, lewa, 19.0);
    linia(pdf, 20.0, 26.0, 20.0, 19.0);
    linia(pdf, lewa, 19.0, 20.0, 19.0);

    const double etykiety = przelew ? 2.0 : 2.5;
    const double nazwy = przelew ? 12 : 10;
    tekst(pdf, etykiety, 25.5, QStringLiteral("Z rachunku:"), 8);
    tekst(pdf, 5.0, 25.5, potwierdzenie::WzorzecRachunku(s.rachunekNadawcy), 12);
    tekst(pdf, 5.0, 25.0, s.nadawca1, nazwy);
    tekst(pdf, 5.0, 24.5, s.nadawca2, nazwy);
    tekst(pdf, etykiety, 23.5, QStringLiteral("Na rachunek:"), 8);
    tekst(pdf, 5.0, 23.5, potwierdzenie::WzorzecRachunku(s.rachunekOdbiorcy), 12);
    tekst(pdf, 5.0, 23.0, s.odbiorca1, nazwy);
    tekst(pdf, 5.0, 22.5, s.odbiorca2, nazwy);
    tekst(pdf, etykiety, 22.0, QStringLiteral("Szczegóły operacji:"), 8);
    tekst(pdf, 2.5, 21.5, QStringLiteral("Kwota:"), 8);
    tekst(pdf, 5.0, 21.5, s.kwota, 12);
    tekst(pdf, 2.5, 21.0, QStringLiteral("Tytuł:"), 8);
    tekst(pdf, 5.0, 21.0, s.tytul.linia1, 10);
    tekst(pdf, 5.0, 20.5, s.tytul.linia2, 10);
    tekst(pdf, 2.5, 20.0, przelew ? QStringLiteral("Data planowana:") : QStringLiteral("Data księgowania:"), 8);
    tekst(pdf, 5.0, 20.0, s.data1, 12);
    tekst(pdf, 2.5, 19.5, przelew ? QStringLiteral("Data wysłania:") : QStringLiteral("Data waluty:"), 8);
    tekst(pdf, 5.0, 19.5, s.data2, 12);
    // The heights of the two date rows, so the first signature stands beside data1 and the second
    // beside data2.
    const double wiersze[2] = {20.0, 19.5};
    for (int i = 0; i < 2; ++i) {
        if (!s.podpisy[i]) continue;
        tekst(pdf, 13.0, wiersze[i], s.podpisy[i]->osoba, 8);
        tekst(pdf, 17.2, wiersze[i], s.podpisy[i]->kiedy, 8);
    }
    const double stopka = przelew ? 1.0 : 2.5;
    tekst(pdf, stopka, 18.5, QStringLiteral("Telvano - potwierdzenie wygenerowane elektronicznie."), 6);
    QString notka;
    // There is no default branch: a kind added to Rodzaj without a case here would print an empty
    // note.
    switch (r) {
    case Rodzaj::Przelew:
        notka = QStringLiteral("Dokument sporządony na podstawie art. 7 Ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j. t. z póź.zm.) Nie wymaga podpisu ani stempla. ");
        break;
    case Rodzaj::Historia:
        notka = QStringLiteral("Dokument sporządzony na podstawie art. 7 ustawy Prawo Bankowe ((Dz.U. 2015r. poz.128 -j. t. z póź.zm.). Nie wymaga podpisu ani stempla.");
        break;
    case Rodzaj::Biezaca:
        notka = QStringLiteral("Dokument sporządzony na podstawie art. 7 ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j.t. z póź.zm.). Nie wymaga podpisu ani stempla.");
        break;
    case Rodzaj::Wyciag:
        notka = QStringLiteral("Dokument sporządzony na podstawie art. 7 ustawy Prawo Bankowe (Dz.U. 2015r. poz.128 -j. t. z póź.zm.). Nie wymaga podpisu ani stempla.");
        break;
    }
    tekst(pdf, stopka, 18.2, notka, 6);
    pdf.EndPage();
}

// Must run after the last page and before the file is closed: only then does Pages() give the
// total. The single object serves every page, so page 3 of 12 reads "strona 3" and "z 12".
void zakoncz(clsPDFCreator& pdf) {
    pdf.StartObject(QStringLiteral("Footers"), 7);
    double x = 19.5;
    pdf.DrawText(x, 1.5, QStringLiteral("z ") + QString::number(pdf.Pages()), Fnt, 8, 1, 0);
    pdf.EndObject();
    pdf.ClosePDFFile();
}

// Writes the document with `strony` and opens it. A failure removes the unfinished
// file and goes to the error handler under `etykieta`.
QString zapiszIOtworz(const QList<Strona>& strony, Rodzaj r, const QString& etykieta) {
    QString plik = plikPotwierdzenia();
    // The writer puts the file in its place only when whole: a failure leaves the
    // earlier file as it was.
    const bool zapisany = zObsluga(etykieta, [&] {
        // The writer lives inside the guarded block, so it is destroyed before the file is handed
        // to a viewer.
        clsPDFCreator pdf;
        przygotuj(pdf, plik);
        for (const Strona& s : strony) rysujStrone(pdf, s, r);
        zakoncz(pdf);
    });
    if (!zapisany) return QString();
    OtworzPlikLubPowiedz(plik);   // a viewer that does not start: the operator is told where the file is
    return plik;
}

// The open test comes first, so the position is asked only of an open result set. Both end
// positions count as having no row.
bool bezWiersza(const db::Recordset& rs) { return !rs.otwarty() || rs.Eof() || rs.Bof(); }

} // namespace

// Confirms the current row without moving the cursor. Any status other than 0 stops with a
// message, while a missing row returns an empty string silently.
QString PotwierdzeniePrzelewuPDF(db::Recordset& rsPrzelewy, db::Polaczenie& baza) {
    const QString etykieta = QStringLiteral("Przelewy.PotwierdzeniePrzelewuPDF");
    if (bezWiersza(rsPrzelewy)) return QString();
    // Only a realised transfer is confirmed; a transfer without a status is not one.
    if (rsPrzelewy.jestNull(QStringLiteral("Statut")) || rsPrzelewy.liczba(QStringLiteral("Statut")) != 0) {
        MsgBox(QStringLiteral("Wydruk PDF możliwy tylko dla przelewów zrealizowanych"), Przyciski::OK, Ikona::Informacja);
        return QString();
    }
    Strona s = czytajWiersz(rsPrzelewy, Rodzaj::Przelew);
    // Signatories are looked up only when this setting is on; a code that cannot be resolved still
    // lets the confirmation print.
    if (G().PDFKto) {
        s.podpisy[0] = podpis(baza, rsPrzelewy.tekst(QStringLiteral("Podpis_1")), rsPrzelewy.tekst(QStringLiteral("Kiedy1")));
        s.podpisy[1] = podpis(baza, rsPrzelewy.tekst(QStringLiteral("Podpis_2")), rsPrzelewy.tekst(QStringLiteral("Kiedy2")));
    }
    return zapiszIOtworz({s}, Rodzaj::Przelew, etykieta);
}

QString PotwierdzenieHistoriiPDF(db::Recordset& rsWyciagi) {
    if (bezWiersza(rsWyciagi)) return QString();
    return zapiszIOtworz({czytajWiersz(rsWyciagi, Rodzaj::Historia)}, Rodzaj::Historia,
                         QStringLiteral("Przelewy.PotwierdzenieHistoriiPDF"));
}

QString PotwierdzenieBiezacychPDF(db::Recordset& rsBiezace) {
    if (bezWiersza(rsBiezace)) return QString();
    return zapiszIOtworz({czytajWiersz(rsBiezace, Rodzaj::Biezaca)}, Rodzaj::Biezaca,
                         QStringLiteral("Przelewy.PotwierdzenieBiezacychPDF"));
}

// Collects one page for each row with the given statement number and booking year, in the order of
// the result set, and writes them as one document. The hourglass set here has to be taken back on
// every later way out.
QString UtworzPotwierdzeniaPDF(db::Recordset& rsWyciagi, int numer, int rok) {
    if (!rsWyciagi.otwarty()) return QString();
    Klepsydra();
    QList<Strona> strony;
    // Remembers the current row, as the loop leaves the cursor past the end. With no current row
    // the bookmark stays empty and nothing is restored.
    const db::Zakladka powrot = rsWyciagi.Eof() || rsWyciagi.Bof() ? db::Zakladka{} : rsWyciagi.Bookmark();
    const bool przeczytane = zObsluga(QStringLiteral("Przelewy.UtworzPotwierdzeniaPDF"), [&] {
        // Every row of the statement, wherever it stands among the rows of others.
        for (rsWyciagi.MoveFirst(); !rsWyciagi.Eof(); rsWyciagi.MoveNext()) {
            if (rsWyciagi.jestNull(QStringLiteral("numer_wyc")) || rsWyciagi.liczba(QStringLiteral("numer_wyc")) != numer) continue;
            // The number alone does not select a row; the booking year must match too. A row
            // without a booking date has year 0 and is passed over for any real year.
            if (rsWyciagi.data(QStringLiteral("data_ksiegowania")).year() != rok) continue;
            strony.append(czytajWiersz(rsWyciagi, Rodzaj::Wyciag));
        }
    });
    // Done before the result is checked, so the row comes back after a failed read as well.
    if (powrot.isValid()) rsWyciagi.setBookmark(powrot);
    if (!przeczytane) { KursorNormalny(); return QString(); }
    if (strony.isEmpty()) {
        // The normal cursor returns before the message box, so the operator does not answer it
        // under an hourglass.
        KursorNormalny();
        MsgBox(QStringLiteral("Brak zapisów"));
        return QString();
    }
    const QString plik = zapiszIOtworz(strony, Rodzaj::Wyciag, QStringLiteral("Przelewy.UtworzPotwierdzeniaPDF"));
    KursorNormalny();
    return plik;
}

} // namespace klient::pdf
