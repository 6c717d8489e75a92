/*
 * Reads and writes domestic counterparties as XML. tekstPliku decodes the file to text, and
 * ImportujXml walks it with a stream reader, gathering the names and account of a KONTRAHENT
 * element and judging the record at its end tag. New records collect in a BazaImportu and are
 * stored by ZapiszBazy once the whole document has proved well-formed. EksportujXml builds the
 * document in memory from a query and hands it to ZapiszPlik, using the element names the import
 * looks for.
 */
#include "counterparties/PlikXml.h"

#include "common/base/Bledy.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikiKontrahentow.h"
#include "db/Polaczenie.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace klient::kontrahenci {
namespace {

QString tekstPliku(const QString& sciezka) {
    QByteArray b = CzytajPlik(sciezka, 53, QStringLiteral("klient"));
    // A byte-order mark says UTF-8 whatever the declaration: XML's own rule.
    const bool utf8 = MaZnacznikUtf8(b);
    // The mark has to go before the search below, because the declaration is matched at the very
    // start of the text.
    if (utf8) b.remove(0, 3);
    static const QRegularExpression deklaracja(QStringLiteral(R"(^\s*<\?xml[^>]*\?>)"));
    static const QRegularExpression kodowanie(QStringLiteral(R"(encoding\s*=\s*["']([^"']*)["'])"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The encoding is not known yet, but Latin-1 maps each byte to one character and leaves ASCII
    // intact, which is enough to read the declaration. One that does not end within these 200
    // bytes counts as absent, and without a byte-order mark the file is then read as Windows-1250.
    const QString poczatek = QString::fromLatin1(b.left(200));
    const auto m = deklaracja.match(poczatek);
    const QString nazwa = m.hasMatch() ? kodowanie.match(m.captured(0)).captured(1).toLower() : QString();
    QString t = (utf8 || nazwa == QLatin1String("utf-8") || nazwa == QLatin1String("utf8")) ? QString::fromUtf8(b) : zWin1250(b);
    // The text is decoded already: the declaration (with its encoding) is not parsed again.
    return t.remove(deklaracja);
}

} // namespace

WynikImportu ImportujXml(db::Polaczenie& p, const QString& sciezka) {
    QXmlStreamReader xml(tekstPliku(sciezka));
    WynikImportu w;
    BazaImportu baza(p, Krajowy);
    QString nazwa[4], rachunek;
    bool wRekordzie = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("KONTRAHENT")) {
                // The fields are emptied at the start tag, so a record lacking NAZWA3, say, does
                // not inherit it from the record before.
                wRekordzie = true;
                for (QString& x : nazwa) x.clear();
                rachunek.clear();
                continue;
            }
            if (!wRekordzie) continue;
            // `cel` points to the variable that takes the element's text and stays null for other
            // names, which are passed over. readElementText moves the reader to the element's end
            // tag, so the loop does not meet that tag again.
            QString* cel = nullptr;
            for (int i = 0; i < 4; ++i)
                if (n == QStringLiteral("NAZWA%1").arg(i + 1)) cel = &nazwa[i];
            if (n == QLatin1String("RACHUNEK")) cel = &rachunek;
            if (cel) *cel = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("KONTRAHENT")) {
            wRekordzie = false;
            // Counted before the checks, so `rekordow` includes incomplete records and duplicates,
            // while `wczytano` counts the added ones.
            ++w.rekordow;
            if (rachunek.isEmpty() || nazwa[0].isEmpty()) continue;
            if (rachunek.size() > DlugoscRachunku)
                throw BladFormatu(13, QStringLiteral("Linia %1: rachunek za długi").arg(xml.lineNumber()),
                                  QStringLiteral("klient"));
            // A row of the account with the same four name lines is the record already.
            QString n[4];
            // Compared as cut to the column width, because that is how the names are stored below;
            // a longer name would otherwise never match its own row.
            for (int k = 0; k < 4; ++k) n[k] = nazwa[k].left(DlugoscNazwy);
            // The account and names are captured by copy: the outer variables are cleared at the
            // next KONTRAHENT, while this function is also handed to `baza` along with the row.
            const auto tenSam = [rachunek, n](const WierszImportu& r) {
                if (r.rachunek != rachunek) return false;
                for (int k = 0; k < 4; ++k)
                    if (Tekst(r.nazwa[k]) != n[k]) return false;
                return true;
            };
            bool duplikat = false;
            // wgRachunku gives indexes into wiersze(), which narrows the comparison to candidates
            // for this account.
            for (const int i : baza.wgRachunku(rachunek))
                if (tenSam(baza.wiersze().at(static_cast<std::size_t>(i)))) {
                    duplikat = true;
                    break;
                }
            if (duplikat) continue;
            // The file has no identifier, so the first name line fills Bank_2. The sort code is
            // characters 3 to 10 of the account: "AA12345678..." gives "12345678", and a shorter
            // account gives a shorter piece or none.
            WartosciImportu v{{Kolumna::Bank_2, nazwa[0].left(DlugoscNazwy)}, {Kolumna::Rachunek, rachunek},
                              {Kolumna::Bank_otrzymujacy, rachunek.mid(2, 8)}, {Kolumna::NIP, QStringLiteral("0")},
                              {Kolumna::Kraj, QStringLiteral("POLAND")}};
            // Relies on Nazwa_1 to Nazwa_4 being consecutive values of Kolumna.
            for (int k = 0; k < 4; ++k) v.ustaw(Kolumna(int(Kolumna::Nazwa_1) + k), nazwa[k].left(DlugoscNazwy));
            baza.dodaj(std::move(v), [tenSam](const WierszImportu&, const WierszImportu& r) { return tenSam(r); });
            ++w.wczytano;
        }
    }
    // A parse error also ends the loop, so it must be tested before saving; otherwise the records
    // ahead of the broken place would be stored.
    if (xml.hasError())
        throw BladFormatu(13, QStringLiteral("Plik XML ") + sciezka + QStringLiteral(", linia %1: ").arg(xml.lineNumber())
                                  + xml.errorString(), QStringLiteral("klient"));
    ZapiszBazy(p, {&baza}, w);
    return w;
}

QString KomunikatImportuXml(const WynikImportu& w) {
    return QStringLiteral("Wczytano: ") + QString::number(w.wczytano) + QStringLiteral(" kontrahentów");
}

int EksportujXml(db::Polaczenie& p, const QString& sciezka) {
    QByteArray tresc;
    QXmlStreamWriter x(&tresc);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("KONTRAHENCI"));
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek FROM Kontrahenci WHERE Typ = 0 "
        "ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"));
    int n = 0;
    while (z.krok()) {
        // Rows without a first name or an account are left out, as the import would skip them. The
        // account's check digits are not tested here.
        if (z.tekst(0).trimmed().isEmpty() || z.tekst(4).trimmed().isEmpty()) continue;
        x.writeStartElement(QStringLiteral("KONTRAHENT"));
        for (int i = 0; i < 4; ++i) x.writeTextElement(QStringLiteral("NAZWA%1").arg(i + 1), z.tekst(i));
        x.writeTextElement(QStringLiteral("RACHUNEK"), z.tekst(4));
        x.writeEndElement();
        ++n;
    }
    x.writeEndElement();
    x.writeEndDocument();
    // The target is touched only now, so a failing query leaves the earlier file as it was.
    ZapiszPlik(sciezka, tresc);
    return n;
}

} // namespace klient::kontrahenci
