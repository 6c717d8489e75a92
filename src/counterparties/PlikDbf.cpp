/*
 * Moves counterparties between the Kontrahenci table and a dBASE table handled by shapelib. On
 * import a Rekordy object opens the file and refuses one shorter than its header promises; each
 * record then goes to one of two BazaImportu plans, chosen by whether it has a PESEL, after a
 * search for a row that already holds it. The two plans are handed to ZapiszBazy together once the
 * last record has been read. Export takes the opposite path: the query's rows go into a work file
 * beside the target, the library closes it, its bytes are checked against its own header, and then
 * they replace the target.
 */
#include "counterparties/PlikDbf.h"

#include "common/Banki.h"
#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "counterparties/Kontrahent.h"
#include "counterparties/PlikiKontrahentow.h"
#include "db/Polaczenie.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace klient::kontrahenci {
namespace {

// Deleter of the Dbf pointer, so the library's handle is closed on every way out, exceptions
// included; unique_ptr does not call it for a null handle.
struct ZamknijDbf {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
using Dbf = std::unique_ptr<DBFInfo, ZamknijDbf>;

// Builds the exception and leaves the throwing to the caller, so the call can stand in a throw
// expression with the path and the reason worded alike.
BladFormatu bladPliku(const QString& sciezka, const QString& co) {
    return BladFormatu(3343, QStringLiteral("Plik ") + QDir::toNativeSeparators(sciezka) + QStringLiteral(": ") + co,
                       QStringLiteral("klient"));
}

// The file's text as the old program read it: CP852 codes repaired by the letter map.
QString tekstDbf(const char* bajty) { return MazoviaJakoLatin2NaWindows(QByteArrayView(bajty)); }

// shapelib opens its files by name through its hooks: the reader hands it the descriptor
// opened as every file the operator chose is (DeskryptorDoOdczytu), for the table alone
// (no code-page file beside it is looked for, whatever stands there).
thread_local int tabelaDoOtwarcia = -1;
// Ignores the name and the mode and hands over the waiting descriptor once. The exchange leaves -1
// behind, so a further call by the library, for another spelling of the name or a file beside the
// table, gets null, as for a file that is not there.
SAFile otworzTabele(const char*, const char*) {
    const int fd = std::exchange(tabelaDoOtwarcia, -1);
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    // When fdopen fails the descriptor is still ours and has to be closed here; when it succeeds
    // the FILE owns it.
    if (!f && fd >= 0) ::close(fd);
    return reinterpret_cast<SAFile>(f);
}

class Rekordy {
public:
    // Opens and checks the table in an order that matters: the descriptor is put in the thread's
    // variable, measured, then taken by the hook inside DBFOpenLL. A throw leaves no descriptor or
    // handle open.
    Rekordy(const QString& sciezka) : sciezka_(sciezka) {
        tabelaDoOtwarcia = DeskryptorDoOdczytu(sciezka, 53, QStringLiteral("klient"));
        struct stat s {};
        // The size is taken now because after the open the descriptor belongs to the library.
        const bool zbadany = ::fstat(tabelaDoOtwarcia, &s) == 0;
        SAHooks haki;
        SASetupDefaultHooks(&haki);
        haki.FOpen = otworzTabele;
        // The name only satisfies the library's interface; otworzTabele does not look at it.
        h_.reset(DBFOpenLL("tabela.dbf", "rb", &haki));
        // Still set only when the library gave up before calling the hook; closing it here also
        // keeps it from the next table opened on this thread.
        if (tabelaDoOtwarcia >= 0) ::close(std::exchange(tabelaDoOtwarcia, -1));
        if (!h_) throw bladPliku(sciezka, QStringLiteral("to nie jest tabela dBASE"));
        // Counted in 64 bits, as records times record length can pass the range of int. A header
        // of 385 bytes with 10 records of 301 needs 385 + 3010 = 3395 bytes, and a file of 3394 is
        // refused.
        const qint64 potrzeba = qint64(h_->nHeaderLength) + qint64(h_->nRecords) * h_->nRecordLength;
        if (h_->nRecords < 0 || !zbadany || s.st_size < potrzeba)
            throw bladPliku(sciezka, QStringLiteral("plik jest uszkodzony (krótszy niż jego rekordy)"));
    }
    int liczba() const { return DBFGetRecordCount(h_.get()); }
    bool usuniety(int r) const { return DBFIsRecordDeleted(h_.get(), r) != 0; }
    // Gives the column's index, or -1 for an optional column that is absent, which tekst() then
    // reads as empty. An absent required column throws, so it is found before the first record is
    // read.
    int pole(const char* nazwa, bool wymagane) const {
        const int i = DBFGetFieldIndex(h_.get(), nazwa);
        if (i < 0 && wymagane) throw bladPliku(sciezka_, QStringLiteral("brak kolumny ") + QLatin1String(nazwa));
        return i;
    }
    // Text of a column, trimmed by the library; a missing column gives "".
    QString tekst(int r, int pole) const {
        if (pole < 0 || DBFIsAttributeNULL(h_.get(), r, pole)) return QString();
        // The returned pointer is into the library's own buffer, which the next read may
        // overwrite, so the text is converted at once and no pointer is kept.
        const char* w = DBFReadStringAttribute(h_.get(), r, pole);
        if (!w) throw bladPliku(sciezka_, QStringLiteral("nie można odczytać rekordu %1").arg(r + 1));
        return tekstDbf(w);
    }

private:
    QString sciezka_;
    Dbf h_;
};

// Gives exactly 54 characters, padded with blanks, which the caller splits into lines of 35 and
// 19. An empty first part means the client's own name from G() is used, even when the second part
// has text.
QString nazwaPlatnika(const QString& n1, const QString& n2) {
    QString nazwa;
    if (!n1.isEmpty()) {
        nazwa = QString(n1).replace(QLatin1Char('"'), QLatin1Char(' '));
        if (!n2.isEmpty()) nazwa += QLatin1Char(' ') + QString(n2).replace(QLatin1Char('"'), QLatin1Char(' '));
    } else {
        nazwa = G().NazwaKlienta1.trimmed() + QLatin1Char(' ') + G().NazwaKlienta2.trimmed();
    }
    nazwa.replace(QStringLiteral("  "), QStringLiteral(" "));
    return nazwa.left(54).leftJustified(54, QLatin1Char(' '));
}

// A domestic row's names and sort code joined, the key of a record already stored.
QString KluczNazwIBanku(const WierszImportu& w) { return NazwyWiersza(w) + w.numerBanku; }

// Accepts the ASCII digits alone, which QChar::isDigit would not ensure, and answers false for an
// empty text.
bool cyfry(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A text read as a number in full (the usual NIP, of digits only, without the conversion).
bool numeryczny(const QString& t) {
    if (cyfry(t)) return true;
    bool ok = false;
    // Reached by texts with something other than digits; forms such as "-5" or "1e3" count as
    // numbers too.
    t.toDouble(&ok);
    return ok;
}

// Is the number the text begins with 0 (the usual sort code, of digits only, read directly)?
bool zero(const QString& t) {
    // For digits alone the first one that is not 0 decides: "00000000" is zero, "10200000" is not.
    // Other texts, the empty one included, are left to Val.
    if (cyfry(t)) {
        for (const QChar c : t)
            if (c != QLatin1Char('0')) return false;
        return true;
    }
    return Val(t) == 0;
}

} // namespace

WynikImportu ImportujDbf(db::Polaczenie& p, const QString& sciezka, const std::function<void(int)>& postep) {
    const Rekordy dbf(sciezka);
    // The columns are looked up once, before the plans are made, so a table lacking N1, NIP or
    // RACH_OT is refused before anything is prepared.
    const int pN1 = dbf.pole("N1", true), pNIP = dbf.pole("NIP", true), pRach = dbf.pole("RACH_OT", true);
    const int pN[4] = {pN1, dbf.pole("N2", false), dbf.pole("N3", false), dbf.pole("N4", false)};
    const int pBank = dbf.pole("BANK_OT", false), pBank2 = dbf.pole("BANK_2", false),
              pBankA2 = dbf.pole("BANK_A2", false), pKraj = dbf.pole("KRAJ", false),
              pPesel = dbf.pole("PESEL", false), pNazw1 = dbf.pole("NAZWISKO1", false),
              pNazw2 = dbf.pole("NAZWISKO2", false), pTpesel = dbf.pole("TPESEL", false);

    WynikImportu w;
    BazaImportu krajowi(p, Krajowy);
    BazaImportu platnicy(p, PlatnikZus);
    krajowi.rezerwuj(dbf.liczba());
    for (int r = 0; r < dbf.liczba(); ++r) {
        // A record marked as deleted stays physically in a dBASE table, so it must be passed over
        // here; it is not counted either.
        if (dbf.usuniety(r)) continue;
        ++w.rekordow;
        if (postep) postep(w.rekordow);
        // Lets the window repaint and react at record indexes 0, 256, 512 and so on, unless that
        // record is deleted.
        if ((r & 255) == 0) QCoreApplication::processEvents();
        const QString nipPliku = dbf.tekst(r, pNIP);
        const QString rach = dbf.tekst(r, pRach);
        const QString bank = dbf.tekst(r, pBank);
        // Only a record with a NIP, an account of exactly 26 characters without a hyphen, and a
        // sort code that is not zero goes on. One that fails is in rekordow but not in pominieto,
        // which counts missing names alone.
        if (nipPliku.isEmpty() || rach.isEmpty() || rach.size() != 26 || rach.contains(QLatin1Char('-')) || zero(bank))
            continue;
        const QString nip = BezSeparatorow(nipPliku.trimmed()).left(DlugoscNIP);
        const QString pesel = BezSeparatorow(dbf.tekst(r, pPesel).trimmed());
        // The PESEL alone chooses the kind: without one the record is a domestic counterparty,
        // with one a payee for the second plan.
        if (pesel.isEmpty()) {
            QString n[4];
            for (int i = 0; i < 4; ++i) n[i] = dbf.tekst(r, pN[i]).left(DlugoscNazwy);
            if (n[0].isEmpty()) {
                ++w.pominieto;
                continue;
            }
            // The record's names and sort code against a row's, joined (made only when a row is found).
            QString kluczPliku;
            const auto klucz = [&](int i) {
                if (kluczPliku.isNull()) kluczPliku = n[0] + n[1] + n[2] + n[3] + bank;
                return KluczNazwIBanku(krajowi.wiersze().at(static_cast<std::size_t>(i))) == kluczPliku;
            };
            // A numeric NIP is the search key of the record; any other sends the search to the
            // account first.
            const bool wgNip = !nip.isEmpty() && numeryczny(nip);
            bool duplikat = false;
            int od = -1;
            // Without a numeric NIP the first row of the account is compared here and its position
            // kept in od. No row of that account means the record is new, and the second search is
            // not made.
            if (!wgNip) {
                const Pozycje wgR = krajowi.wgRachunku(rach);
                if (!wgR.empty()) {
                    od = wgR.front();
                    duplikat = klucz(od);
                }
            }
            if (!duplikat && (od >= 0 || wgNip)) {
                // With a numeric NIP od is -1 and every row of that NIP is tested. Otherwise only
                // rows after od are: with account rows at 4 and 9, 4 was compared above and only 9
                // is left. A NIP that is present but not numeric is searched by NIP here, past the
                // account's first row.
                for (const int i : nip.isEmpty() ? krajowi.wgRachunku(rach) : krajowi.wgNIP(nip))
                    if (i > od && klucz(i)) {
                        duplikat = true;
                        break;
                    }
            }
            if (duplikat) continue;
            WartosciImportu v;
            DodajNazwy(v, n);
            v.ustaw(Kolumna::Rachunek, rach);
            // "0" is the stored form of no NIP, and the comparison for rows stored meanwhile
            // relies on it.
            v.ustaw(Kolumna::NIP, nip.isEmpty() ? QStringLiteral("0") : nip);
            if (!bank.isEmpty()) v.ustaw(Kolumna::Bank_otrzymujacy, bank);
            if (QString b = dbf.tekst(r, pBank2); !b.isEmpty()) v.ustaw(Kolumna::Bank_1, std::move(b));
            if (QString b = dbf.tekst(r, pBankA2); !b.isEmpty()) v.ustaw(Kolumna::Bank_2, std::move(b));
            QString kraj = dbf.tekst(r, pKraj);
            v.ustaw(Kolumna::Kraj, kraj.isEmpty() ? QStringLiteral("POLAND") : std::move(kraj));
            // A row stored meanwhile is this record by the same search: its NIP, or its
            // account, with the same names and sort code. The planned row holds the record's
            // account, its names and, unless the file's is wider than the column, its sort
            // code; and its NIP, "0" standing for none.
            const bool bezNip = nip.isEmpty();
            const auto kandydat = [wgNip, bezNip](const WierszImportu& pl, const WierszImportu& x) {
                if (wgNip) return Tekst(x.nip) == Tekst(pl.nip);
                return x.rachunek == pl.rachunek || (!bezNip && Tekst(x.nip) == Tekst(pl.nip));
            };
            // When the sort code fits its column, the planned row itself yields the key and the
            // closure carries no copy. A longer one could not be rebuilt from the row, so the key
            // made from the file's own text is captured instead.
            if (bank.size() <= DlugoscNumeruBanku)
                krajowi.dodaj(std::move(v), [kandydat](const WierszImportu& pl, const WierszImportu& x) {
                    return kandydat(pl, x) && KluczNazwIBanku(x) == KluczNazwIBanku(pl);
                });
            else
                krajowi.dodaj(std::move(v), [kandydat, klucz = n[0] + n[1] + n[2] + n[3] + bank](const WierszImportu& pl,
                                                                                             const WierszImportu& x) {
                    return kandydat(pl, x) && KluczNazwIBanku(x) == klucz;
                });
            ++w.wczytano;
        } else {
            const QString konto = rach.trimmed();
            // Separators alone can make up a NIP that passed the test above and is empty by now.
            // Such a payee is skipped, while a domestic record gets "0".
            if (konto.isEmpty() || nip.isEmpty()) continue;
            bool duplikat = false;
            // A payee is the same when account and PESEL both agree; names and NIP are not
            // compared, so one account may serve several persons.
            for (const int i : platnicy.wgRachunku(konto))
                if (platnicy.wiersze().at(static_cast<std::size_t>(i)).pesel == pesel) duplikat = true;
            if (duplikat) continue;
            const QString nazwa = nazwaPlatnika(dbf.tekst(r, pNazw1), dbf.tekst(r, pNazw2));
            // The padded name is cut at 35, so the second line always gets the remaining 19
            // characters, blanks included.
            WartosciImportu v{{Kolumna::Nazwa_1, nazwa.left(35)}, {Kolumna::Nazwa_2, nazwa.mid(35)}, {Kolumna::Rachunek, rach},
                              {Kolumna::NIP, nip},           {Kolumna::PESEL, pesel},         {Kolumna::Kraj, QStringLiteral("POLAND")}};
            if (!bank.isEmpty()) v.ustaw(Kolumna::Bank_otrzymujacy, bank);
            if (QString b = dbf.tekst(r, pBank2); !b.isEmpty()) v.ustaw(Kolumna::Bank_1, std::move(b));
            if (QString tp = dbf.tekst(r, pTpesel); !tp.isEmpty()) v.ustaw(Kolumna::Typ_2_dokumentu, std::move(tp));
            // The captures are copies, since the test may be run after this turn of the loop has
            // ended.
            platnicy.dodaj(std::move(v), [=](const WierszImportu&, const WierszImportu& x) { return x.rachunek == konto && x.pesel == pesel; });
            ++w.wczytano;
        }
    }
    // Reached only when every record was read; an exception in the loop leaves before either plan
    // is handed over.
    ZapiszBazy(p, {&krajowi, &platnicy}, w);
    return w;
}

namespace {

// The bytes of a dBASE file just written, when it is whole: its header and every record
// the header counts. BladPliku naming `cel` otherwise.
QByteArray caloscDbf(const QString& roboczy, const QString& cel) {
    QFile f(roboczy);
    QByteArray b;
    if (f.open(QIODevice::ReadOnly)) b = f.readAll();
    // Reads a little-endian number from its highest byte down: the bytes E8 03 give 3 * 256 + 232
    // = 1000.
    auto liczba = [&b](int od, int bajtow) {
        qint64 v = 0;
        for (int i = bajtow - 1; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(b[od + i]);
        return v;
    };
    // The test for 32 bytes has to come before the others, which read the header at offsets 4
    // (record count), 8 (header length) and 10 (record length) and would run past the end of a
    // shorter file.
    if (f.error() != QFileDevice::NoError || b.size() < 32 || b.size() < liczba(8, 2) + liczba(4, 4) * liczba(10, 2))
        throw BladPliku(75, QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(cel), PrzyczynaBleduZapisu(EIO)),
                        QStringLiteral("klient"));
    return b;
}

} // namespace

int EksportujDbf(db::Polaczenie& p, const QString& sciezka) {
    // Inside this function the name hides the Kolumna whose members the import uses.
    struct Kolumna {
        const char* nazwa;
        int szerokosc;
        int zrodlo;   // column of the query, -1 for an empty one
    };
    // The last number is the position in the SELECT below, so the two must be changed together:
    // NIP is 7 and Bank_2 is 9. PESEL is written empty, which makes the import take each of these
    // records as a domestic counterparty.
    static const Kolumna kolumny[] = {{"N1", 35, 0},      {"N2", 35, 1},      {"N3", 35, 2},      {"N4", 35, 3},
                                      {"NIP", 11, 7},     {"RACH_OT", 34, 5}, {"BANK_OT", 8, 4},  {"BANK_2", 35, 6},
                                      {"BANK_A2", 35, 9}, {"KRAJ", 23, 10},   {"PESEL", 14, -1}};
    // The work directory stands beside the target and is removed with its contents when the
    // function ends, by an exception too.
    QTemporaryDir tmp(QFileInfo(sciezka).absolutePath() + QStringLiteral("/.kontrahXXXXXX"));
    if (!tmp.isValid()) throw BladPliku(75, QStringLiteral("Nie można zapisać pliku ") + sciezka, QStringLiteral("klient"));
    const QString roboczy = tmp.filePath(QStringLiteral("kontrah.dbf"));
    int zapisanych = 0;
    {
        // The handle lives in this inner block so that DBFClose writes out the last record and the
        // header before caloscDbf reads the file.
        Dbf h(DBFCreate(QFile::encodeName(roboczy).constData()));
        if (!h) throw BladPliku(75, QStringLiteral("Nie można zapisać pliku ") + sciezka, QStringLiteral("klient"));
        for (const Kolumna& k : kolumny)
            if (DBFAddField(h.get(), k.nazwa, FTString, k.szerokosc, 0) < 0)
                throw BladPliku(75, QStringLiteral("Nie można zapisać pliku ") + sciezka, QStringLiteral("klient"));
        db::Zapytanie z = p.przygotuj(QStringLiteral(
            "SELECT Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Bank_otrzymujacy, Rachunek, Bank_1, NIP, PESEL, Bank_2, Kraj "
            "FROM Kontrahenci WHERE Typ = 0 ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"));
        while (z.krok()) {
            if (z.tekst(0).trimmed().isEmpty()) continue;
            QString konto = z.tekst(5);
            konto.remove(QLatin1Char(' '));
            bool pl = false;
            // The length is tested first, so that characters 3 to 10 passed on as the sort code
            // are there to be taken.
            if (konto.size() != 26 || SprawdzNRB(konto, konto.mid(2, 8), pl, false) != NRBPoprawny) continue;
            int i = 0;
            for (const Kolumna& k : kolumny) {
                const QString w = k.zrodlo == 5 ? konto : k.zrodlo >= 0 ? z.tekst(k.zrodlo) : QString();
                // Cut before the conversion; Mazovia has one byte for a character, so the width in
                // characters is also the width in bytes.
                const QByteArray b = WindowsNaMazovia(w.left(k.szerokosc));
                // The count of records written is also the index of the next one. Rows passed over
                // above do not raise it, so the table has no gaps, and i follows the order in
                // which the fields were added.
                if (!DBFWriteStringAttribute(h.get(), zapisanych, i++, b.constData()))
                    throw BladPliku(75, QStringLiteral("Nie można zapisać pliku ") + sciezka, QStringLiteral("klient"));
            }
            ++zapisanych;
        }
    }
    // The library does not say every failed write: the work file is taken only when it
    // holds every record its header counts, and goes in place through the checked writer.
    ZapiszCalyPlik(sciezka, caloscDbf(roboczy, sciezka));
    return zapisanych;
}

} // namespace klient::kontrahenci
