/*
 * Turns the marked and correctly signed orders into the bank's text file and marks them as taken.
 * PrzygotujZlecenia selects the rows, has each one's signatures checked, finds the client of its
 * debit account and collects the lines in memory. Only then does it touch the disk and the
 * database, in an order that lets a failed commit take the file away again. The number of lines is
 * kept in a counter that outlives the call, because the hook PrzygotujZleceniaDoPaczki returns
 * nothing.
 */
#include "orders/ZlecenieDewizowePlik.h"

#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "orders/ZlecenieDewizowe.h"
#include "orders/ZlecenieDewizowePodpis.h"
#include "transfers/AutoryzacjaPrzelewu.h"

#include <QDir>
#include <QFile>

namespace klient::zlecenia {

namespace {

QByteArray wCudzyslowie(const QByteArray& b) { return '"' + b + '"'; }

// A text as stored, in Windows-1250, quoted.
QByteArray jakJest(const db::Recordset& rs, const char* kolumna) {
    return wCudzyslowie(doWin1250(rs.tekst(QLatin1String(kolumna))));
}

// A text that travels to the bank: quotes removed, commas made blanks, in Mazovia.
QByteArray doBanku(const db::Recordset& rs, const QString& kolumna) {
    const QString t = rs.tekst(kolumna);
    return wCudzyslowie(t.isEmpty() ? QByteArray() : PoleNaMazovia(t, false));
}

QByteArray data8(const db::Recordset& rs, const char* kolumna) {
    const QDate d = rs.data(QLatin1String(kolumna));
    // The line has no form for a missing date, so the exception stops the whole preparation
    // instead of writing an empty field.
    if (!d.isValid())
        throw BladFormatu(94, QStringLiteral("Niepoprawne użycie wartości Null: ") + QLatin1String(kolumna),
                          QStringLiteral("Zlecenia"));
    return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

} // namespace

int& LiczbaZlecenWPaczce() {
    // A local static returned by reference: there is one counter for the whole program, and
    // callers can assign to it as well as read it.
    static int liczba = 0;
    return liczba;
}

QByteArray LiniaZlecenia(const db::Recordset& rs, const QString& klient) {
    if (rs.jestNull(QStringLiteral("Kraj")))
        throw BladFormatu(94, QStringLiteral("Niepoprawne użycie wartości Null: Kraj"), QStringLiteral("Zlecenia"));
    // Fields are identified only by position, so inserting, dropping or reordering one shifts
    // those behind it. The groups fall as follows: 1 to 4 mode, currency, date and country, 5 to
    // 12 the names, 13 the costs code, 14 to 16 account, client and currency again, 17 to 21
    // details and financing, 22 the amount, 23 to 25 account and bank, 26 to 30 the remarks, 31 to
    // 42 the closing fields.
    QList<QByteArray> p;
    p << (rs.jestNull(QStringLiteral("TypPlatnosci")) ? QByteArray()
                                                      : QByteArray::number(rs.liczba(QStringLiteral("TypPlatnosci"))));
    p << jakJest(rs, "Waluta") << data8(rs, "Data_wyslania") << doBanku(rs, QStringLiteral("Kraj"));
    for (int i = 1; i <= 4; ++i) p << doBanku(rs, QStringLiteral("Nazwa_nadawcy_%1").arg(i));
    for (int i = 1; i <= 4; ++i) p << doBanku(rs, QStringLiteral("Nazwa_odbiorcy_%1").arg(i));
    p << QByteArray::number(kodKosztow(rs.flaga(QStringLiteral("Koszty_krajowe_bene")),
                                       rs.flaga(QStringLiteral("Koszty_zagraniczne_bene"))));
    p << jakJest(rs, "Rachunek_nadawcy") << wCudzyslowie(doWin1250(klient)) << jakJest(rs, "Waluta");
    for (int i = 1; i <= 3; ++i) p << doBanku(rs, QStringLiteral("Szczegoly_platnosci_%1").arg(i));
    for (int i = 1; i <= 2; ++i) p << doBanku(rs, QStringLiteral("Zrodla_finansowania_%1").arg(i));
    // The dot is required: this field is unquoted, and a decimal comma would split 1234.50 into
    // two fields.
    p << rs.kwota(QStringLiteral("Kwota")).tekst(2, QLatin1Char('.')).toLatin1();
    p << jakJest(rs, "Rachunek_odbiorcy") << doBanku(rs, QStringLiteral("Nazwa_bank_ot_1"))
      << doBanku(rs, QStringLiteral("Nazwa_bank_ot_2"));
    for (int i = 1; i <= 5; ++i) p << doBanku(rs, QStringLiteral("Tekst_%1").arg(i));
    p << "0" << data8(rs, "Data_przygotowania") << "\"\"" << "\"\"" << "\"1\"" << jakJest(rs, "Autoryzacje") << "\"\""
      << jakJest(rs, "Podpis_1") << jakJest(rs, "Podpis_2")
      << QByteArray::number(rs.liczba(QStringLiteral("Operator"))) << "T"
      << QByteArray::number(rs.liczba(QStringLiteral("Numer_przelewu")));
    QByteArray linia = p.join(',');
    // Done on the joined line so that it also covers the texts written as stored. A line break
    // inside a value would otherwise cut one order into two lines.
    linia.replace('\n', QByteArray()).replace('\r', QByteArray());
    return linia;
}

QString KlientRachunku(db::Polaczenie& p, const QString& rachunek, int operatorNr, double numerKlienta) {
    // Should the operator have several matching accounts, the one with the lowest Identyfikator
    // decides, which keeps the result the same from run to run.
    const QVariant k = p.wartosc(QStringLiteral("SELECT Rachunki.Klient FROM Rachunki, RachunkiDostepne "
                                                "WHERE Rachunki.NrRach = RachunkiDostepne.NrRach AND RachunkiDostepne.Numer = ? "
                                                "AND Rachunki.Rachunek = ? ORDER BY Rachunki.Identyfikator LIMIT 1"),
                                 {operatorNr, rachunek});
    return k.isValid() && !k.isNull() ? k.toString() : tekstLiczby(numerKlienta);
}

int PrzygotujZlecenia(db::Polaczenie& p, const QString& sciezka) {
    Globalne& g = G();
    if (!g.WyslacZaznaczone) return -1;
    db::Recordset rs;
    // The condition below 1 takes both 0 and -1, so orders left over from an unfinished
    // transmission are picked up again.
    rs.Open(p, QStringLiteral("SELECT Zlecenia.* FROM Zlecenia WHERE (Numer_transmisji < 1) AND Wyslij = 1 "
                              "ORDER BY Numer_przelewu"));
    if (rs.Eof()) return -1;

    // Reset only when there is something to process; from here on, a failure or a run in which no
    // order qualifies leaves the count at 0.
    LiczbaZlecenWPaczce() = 0;
    przelewy::PamiecAutoryzacji pamiec;
    QByteArray tresc;
    int ile = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Called ahead of the other conditions, so the signatures of each selected row are
        // checked, and reported if wrong. With five rows and two refused, three lines are written
        // and 3 is returned.
        const bool podpisane = AutoryzacjaZleceniaOK(p, rs, &pamiec);
        if (!rs.flaga(QStringLiteral("Wyslij")) || !podpisane || rs.liczba(QStringLiteral("Numer_transmisji")) > 0)
            continue;
        const QString klient = KlientRachunku(p, rs.tekst(QStringLiteral("Rachunek_nadawcy")), g.NumerOperatora, g.NumerKlienta);
        // The line is built before the row is marked. If it throws, no file has been started and
        // the marks set so far are still only pending in rs.
        tresc += LiniaZlecenia(rs, klient) + "\r\n";
        rs.setValue(QStringLiteral("Numer_transmisji"), -1);
        ++ile;
    }
    if (ile == 0) return 0;

    const QString plik = sciezka.isEmpty() ? g.KatalogProgramu + QStringLiteral("/wy/zlecenia.DBF") : sciezka;
    ZapisPliku f(plik);
    f.zapisz(tresc);
    f.utrwal();
    db::Transakcja t(p);
    rs.UpdateBatch();
    // The file is confirmed while the transaction is still open, so a failure in saving the marks
    // comes before it. Only the commit can fail afterwards, and the handler below then removes the
    // finished file by its path.
    f.zatwierdz();
    try {
        t.zatwierdz();
    } catch (...) {
        QFile::remove(plik);
        throw;
    }
    // Set after the commit, so a count above 0 stands for a run whose file and marks were both
    // completed.
    LiczbaZlecenWPaczce() = ile;
    return ile;
}

void PrzygotujZleceniaDoPaczki() {
    try {
        PrzygotujZlecenia(db::Env().dbBaza());
    } catch (...) {
        ObslugaBledu(QStringLiteral("Zlecenia PrzygotujZlecenia "), std::current_exception());
    }
}

} // namespace klient::zlecenia
