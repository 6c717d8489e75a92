/*
 * Writes the rows of a transfer list to a file in one of three line layouts. ZapiszPrzelew asks
 * for the path and reports the result, ZapiszPrzelewy walks the recordset, and LiniaEksportu picks
 * the builder for the current row. The builders work on whatever row the recordset stands on, so
 * moving it is left to ZapiszPrzelewy. A row that cannot be written is signalled by BladFormatu,
 * which passes up through the loop to the handler in ZapiszPrzelew.
 */
#include "exchange/EksportPrzelewow.h"

#include "exchange/ImportPrzelewow.h"
#include "exchange/ZnakiWymiany.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Kursor.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/RekordElixir.h"

#include <QDir>
#include <QFileInfo>

namespace klient::wymiana {

namespace {

QString kolumna(const char* nazwa, int i) { return QLatin1String(nazwa) + QString::number(i); }

// Counts bytes, so the text must already be in its code page. A longer value loses its end,
// whichever side it is aligned to; "12.50" at width 19 to the right becomes 14 blanks and the 5
// characters.
QByteArray dopelnij(QByteArray b, int szerokosc, bool wPrawo) {
    if (b.size() > szerokosc) return b.left(szerokosc);
    const QByteArray odstep(szerokosc - b.size(), ' ');
    return wPrawo ? odstep + b : b + odstep;
}

// The decimal sign is fixed as a dot, since a comma would split the amount into two fields of a
// Delimited line: 1234.5 gives "1234.50".
QString kwotaPliku(const db::Recordset& rs) {
    if (rs.jestNull(QStringLiteral("Kwota"))) throw BladFormatu(0, QStringLiteral("Przelew bez kwoty"));
    return FormatujWzorcem(rs.kwota(QStringLiteral("Kwota")), QStringLiteral("0.00"), QLatin1Char('.'));
}

QByteArray dataPliku(const db::Recordset& rs) {
    const QDate d = rs.data(QStringLiteral("Data_wyslania"));
    if (!d.isValid()) throw BladFormatu(0, QStringLiteral("Przelew bez daty wysłania"));
    return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// The position of a field is the sum of the widths before it, so no width can change alone. The
// total is 690 bytes: 87 for the amount and accounts, 420 for twelve text lines, 32 for the next
// four fields, 13 for the zeros and date, 19 for the banks and currency, 118 blanks and 1 for Zus.
QByteArray liniaSDF(const db::Recordset& rs) {
    QByteArray l = dopelnij(kwotaPliku(rs).toLatin1(), 19, true);
    l += xFormSDF(rs.value(QStringLiteral("Rachunek_nadawcy")), QStringLiteral("C"), 34);
    l += xFormSDF(rs.value(QStringLiteral("Rachunek_odbiorcy")), QStringLiteral("C"), 34);
    for (const char* n : {"Nazwa_nadawcy_", "Nazwa_odbiorcy_", "Tytul_"})
        for (int i = 1; i <= 4; ++i) l += xFormSDF(rs.value(kolumna(n, i)), QStringLiteral("C"), 35);
    l += xFormSDF(rs.value(QStringLiteral("Konto")), QStringLiteral("C"), 6);
    l += xFormSDF(rs.value(QStringLiteral("Subkonto")), QStringLiteral("C"), 15);
    l += xFormSDF(rs.value(QStringLiteral("Klient")), QStringLiteral("C"), 6);
    l += xFormSDF(rs.value(QStringLiteral("Wklad")), QStringLiteral("C"), 5);
    l += "00000" + dataPliku(rs);
    l += xFormSDF(rs.value(QStringLiteral("Bank_odbiorca")), QStringLiteral("C"), 8);
    l += xFormSDF(rs.value(QStringLiteral("Bank_nadawca")), QStringLiteral("C"), 8);
    l += xFormSDF(rs.value(QStringLiteral("Waluta")), QStringLiteral("C"), 3);
    l += QByteArray(118, ' ');
    l += xFormSDF(rs.value(QStringLiteral("Zus")), QStringLiteral("C"), 1);
    return l;
}

// Gives 35 fields, each followed by a comma, the last one included. Constant fields such as
// "F,F,0," hold places in the order and cannot be dropped without shifting what follows.
QByteArray liniaDelimited(const db::Recordset& rs) {
    const QByteArray przec(",");
    auto del = [&rs](const char* pole) { return doWin1250(xFormDEL(rs, QLatin1String(pole))) + ','; };
    QByteArray l = kwotaPliku(rs).toLatin1() + przec;
    l += del("Rachunek_nadawcy");
    l += del("Rachunek_odbiorcy");
    for (const char* n : {"Nazwa_nadawcy_", "Nazwa_odbiorcy_", "Tytul_"})
        for (int i = 1; i <= 4; ++i) l += DoPliku(xFormDEL(rs, kolumna(n, i)), StronaEksportu()) + przec;
    for (const char* p : {"Konto", "Subkonto", "Klient", "Wklad"}) l += del(p);
    l += "0," + dataPliku(rs) + przec;
    for (const char* p : {"Bank_odbiorca", "Bank_nadawca", "Waluta"}) l += del(p);
    l += "\"\",\"\",";
    for (const char* p : {"Modul_2", "Bank_1", "Bank_2"}) l += del(p);
    l += "\"\",";
    l += QByteArray::number(rs.liczba(QStringLiteral("Numer_przelewu"))) + przec;
    l += "F,F,0,";
    l += del("Zus");
    return l;
}

} // namespace

QByteArray xFormSDF(const QVariant& wartosc, const QString& typ, int szerokosc) {
    if (typ == QLatin1String("N")) {
        if (!wartosc.isValid() || wartosc.isNull()) throw BladFormatu(0, QStringLiteral("Przelew bez kwoty"));
        const Kwota k = Kwota::zTekstu(wartosc.toString()).value_or(Kwota());
        return dopelnij(FormatujWzorcem(k, QStringLiteral("0.00"), QLatin1Char('.')).toLatin1(), szerokosc, true);
    }
    if (typ == QLatin1String("C")) {
        // Conversion comes first, so that the padding below counts the bytes really written. The
        // replacements swap one byte for one and leave the length alone.
        QByteArray b = DoPliku(TekstWartosci(wartosc), StronaEksportu());
        b.replace(',', ' ').replace('"', ' ');
        return dopelnij(b, szerokosc, false);
    }
    // An unknown type gives no bytes at all, not blanks, which would move every later field of the
    // line.
    return {};
}

// A column that cannot be read is reported and gives an empty string without quotes; the caller
// still adds its comma, so later fields keep their places. A missing amount or date is treated
// more strictly and stops the export.
QString xFormDEL(const db::Recordset& rs, const QString& pole) {
    try {
        QString w = rs.tekst(pole).trimmed();
        w.replace(QLatin1Char(','), QLatin1Char(' '));
        return QLatin1Char('"') + w + QLatin1Char('"');
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("ExportPrzelewow xFormDEL ") + pole, e);
        return QString();
    }
}

QByteArray LiniaEksportu(const db::Recordset& rs, const QString& rodzaj) {
    if (rodzaj == eksport::SDF) return liniaSDF(rs);
    if (rodzaj == eksport::Delimited) return liniaDelimited(rs);
    // Any kind other than the two above ends here, not just Elixir; the file extension in
    // ZapiszPrzelew is chosen the same way.
    return doWin1250(przelewy::DajRekordElixir(rs));
}

// The count and the sum grow after a line is written, so they describe written lines. If the third
// row has no date in an SDF export, the file is kept with two lines and the exception goes on to
// the caller, which then shows no summary.
WynikEksportu ZapiszPrzelewy(db::Recordset& rs, const QString& rodzaj, const QString& sciezka) {
    ZapisPliku f(sciezka);
    WynikEksportu w;
    try {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            f.zapisz(LiniaEksportu(rs, rodzaj) + "\r\n");
            ++w.zapisane;
            // The SDF and Delimited builders have already refused a row without an amount; the
            // test matters for the remaining kind, whose line is built elsewhere.
            if (!rs.jestNull(QStringLiteral("Kwota"))) w.suma = w.suma + rs.kwota(QStringLiteral("Kwota"));
            PrzetworzZdarzenia();
        }
    } catch (const BladPliku&) {
        throw;   // a file the disk refused never replaces the one that was there
    } catch (...) {
        // A row whose line cannot be built ends the export with the whole lines before it.
        f.zatwierdz();
        throw;
    }
    f.zatwierdz();
    rs.MoveFirst();
    return w;
}

void ZapiszPrzelew(const QString& rodzaj) {
    db::Recordset& rs = db::Env().rsdatPrzelewy();
    if (!rs.otwarty() || rs.Bof() || rs.Eof()) return;
    QString sciezka = dialogs().zapiszPlik(QString(), G().PlikDoZapisu, QStringLiteral("Wszystkie (*.*)"));
    if (sciezka.isEmpty()) {
        // Leaves the list on its first row, as a finished export does.
        rs.MoveFirst();
        return;
    }
    // Set before the file is opened, so a path without a folder is taken from the program's
    // folder.
    QDir::setCurrent(G().KatalogProgramu);
    // An extension typed by the user is kept: for SDF "lista" becomes "lista.sdf", while
    // "lista.dat" stays as it is.
    if (QFileInfo(sciezka).suffix().isEmpty())
        sciezka += rodzaj == eksport::SDF ? QStringLiteral(".sdf") : rodzaj == eksport::Delimited ? QStringLiteral(".txt") : QStringLiteral(".elx");
    try {
        const WynikEksportu w = ZapiszPrzelewy(rs, rodzaj, sciezka);
        // Said as the import says what it read: how many, for how much, and where.
        MsgBox(QStringLiteral("Zapisano %1 na kwotę %2").arg(w.zapisane).arg(KwotaWKomunikacie(w.suma))
                   + QStringLiteral("\r\ndo pliku ") + QDir::toNativeSeparators(sciezka),
               Przyciski::OK, Ikona::Informacja);
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("ExportPrzelewów ZapiszPrzelew"), e);
    }
}

} // namespace klient::wymiana
