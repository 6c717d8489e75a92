/*
 * Fills the outgoing folder for one transmission and resets the request row once the answer has
 * been handled. PrzygotowanieDanych drives the work: it empties the folders, writes the script
 * files, then the statement requests, reminders, transfers, orders and, if switched on,
 * counterparties. The steps hand nothing to each other directly; they share the `wy` folder, the
 * database and the counters and mode flag in the globals. ZapiszSkryt can stop the whole run,
 * while the steps wrapped in zObsluga report their errors and let the next one start.
 */
#include "transmission/PrzygotowanieDanych.h"

#include "authorization/KodyPoczty.h"
#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "orders/ZlecenieDewizowePlik.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/PlikPrzelewow.h"
#include "transfers/WlascicielPaczki.h"
#include "transmission/RenumeracjaKontrahentow.h"
#include "transmission/SkryptWyslany.h"
#include "transmission/StanWysylki.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace klient::transmisja {

namespace {

const QByteArray CRLF = QByteArrayLiteral("\r\n");

// Writes the whole file anew, the user's alone, or throws naming the file and the reason.
void zapiszPlik(const QString& sciezka, const QByteArray& tresc) { ZapiszCalyPlik(sciezka, tresc, true); }

QString cudzyslow(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

// A whole number as plain decimal text (13, not 13.0).
QString liczba(double v) { return QString::number(static_cast<qint64>(std::llround(v))); }

// The callback is optional, so a run without a session window simply shows no status.
void pokaz(const UslugiPrzygotowania& u, const QString& tekst) {
    if (u.status) u.status(tekst);
}

} // namespace

QString WKatalogu(const QString& nazwa) { return QDir(G().KatalogProgramu).filePath(nazwa); }
QString WWy(const QString& nazwa) { return QDir(WKatalogu(QStringLiteral("wy"))).filePath(nazwa); }

QString WersjaPlikuProgramu(const QString& plik) {
    if (plik.compare(QLatin1String("lorq32.dll"), Qt::CaseInsensitive) == 0) return WersjaProgramu() + QStringLiteral(".0");
    return QStringLiteral("0.0.0.0");
}

// The line has five fields and ends with a comma. Client 13 asking for Gielda and Baza_bankow
// without a certificate gives "PROGRESS",13, then the quoted version, "GB" and "PUSTY". With no
// request the letters field stays as an empty pair of quotes, so the positions of the fields do
// not shift.
QString LiniaSkryptu(db::Polaczenie& p) {
    db::Recordset rs;
    rs.Open(p, QStringLiteral("SELECT Gielda, Kursy, Baza_bankow, Certyfikat FROM Skrypt"), {}, true);
    if (rs.Eof()) throw BladBazy(3021, QStringLiteral("Brak wiersza tabeli Skrypt"), QStringLiteral("Transmisja"));
    // A request that went with a package still waiting for its answer is not asked again.
    const WyslanySkrypt czeka = ZadaniaWToku(p);
    QString litery;
    if (rs.flaga(QStringLiteral("Gielda")) && !czeka.gielda) litery += QLatin1Char('G');
    if (rs.flaga(QStringLiteral("Kursy")) && !czeka.kursy) litery += QLatin1Char('W');
    if (rs.flaga(QStringLiteral("Baza_bankow")) && !czeka.bazaBankow) litery += QLatin1Char('B');
    QString certyfikat = rs.tekst(QStringLiteral("Certyfikat"));
    if (certyfikat.isEmpty()) certyfikat = QStringLiteral("PUSTY");
    const double klient = G().NumerKlienta;
    // A whole client number is written without a decimal point; any other keeps up to 15
    // significant digits.
    const QString numer = klient == std::floor(klient) ? liczba(klient) : QString::number(klient, 'g', 15);
    return cudzyslow(QStringLiteral("PROGRESS")) + QLatin1Char(',') + numer + QLatin1Char(',') +
           cudzyslow(WersjaProgramu()) + QLatin1Char(',') + cudzyslow(litery) + QLatin1Char(',') +
           cudzyslow(certyfikat) + QLatin1Char(',');
}

// Exceptions do not leave this method: they are reported under the session's label and turned into
// false, the same answer as a refused mail signature.
bool ZapiszSkryt(db::Polaczenie& p, const UslugiPrzygotowania& u) {
    try {
        const QString pliki = WKatalogu(QStringLiteral("pliki.$$$"));
        if (QFile::exists(pliki)) {
            // QFile::copy does not overwrite an existing target, so an earlier copy has to go
            // first.
            QFile::remove(WWy(QStringLiteral("pliki.$$$")));
            if (!QFile::copy(pliki, WWy(QStringLiteral("pliki.$$$"))))
                throw BladPliku(75, QStringLiteral("Nie można skopiować pliku ") + pliki, QStringLiteral("Transmisja"));
        }

        // A mail leaves the request row with its package (SkryptWychodzi). Only one that
        // went with a package recorded without it is still there: it stays for that
        // answer to record and does not go again; the operator is told.
        QString poczta = p.wartosc(QStringLiteral("SELECT Poczta FROM Skrypt")).toString();
        // The query runs only when there is mail. A nonzero result is the number of the
        // transmission still waiting, shown in the message; clearing the local text keeps the mail
        // out of this package but leaves the database row as it was.
        if (const qint64 czeka = poczta.isEmpty() ? 0 : PocztaCzekaNaTransmisje(p)) {
            poczta.clear();
            MsgBox(QStringLiteral("Poczta do banku poszła już w transmisji nr %1, na której odpowiedź program jeszcze "
                                  "czeka.\rTa transmisja nie wyśle jej ponownie.").arg(czeka),
                   Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        }
        if (!poczta.isEmpty()) {
            // Mail with this prefix must pass the signature check before anything is written; mail
            // without it goes straight to the file.
            if (poczta.startsWith(QStringLiteral("\x03\x07\x05"))) {
                bool bezOsob = false;
                if (!autoryzacja::SprawdzAutoryzacjePoczty(p, poczta, bezOsob)) return false;
            }
            zapiszPlik(WWy(QStringLiteral("do_banku.mem")), WindowsNaMazovia(poczta));
        }

        if (CzytajParametr(QStringLiteral("Aktualizuj EXE"), QStringLiteral("Nie")) == QLatin1String("Tak")) {
            // Only the two other files ask the callback for a version; the klient.exe line takes
            // the program's own. The tqakt.exe line appears only if that file is in the program
            // directory.
            const auto wersja = u.wersjaPliku ? u.wersjaPliku : WersjaPlikuProgramu;
            QString linie = QStringLiteral("klient.exe,") + WersjaProgramu() + QStringLiteral("\r\n");
            linie += QStringLiteral("lorq32.dll,") + wersja(QStringLiteral("lorq32.dll")) + QStringLiteral("\r\n");
            if (QFile::exists(WKatalogu(QStringLiteral("tqakt.exe"))))
                linie += QStringLiteral("tqakt.exe,") + wersja(QStringLiteral("tqakt.exe")) + QStringLiteral("\r\n");
            zapiszPlik(WWy(QStringLiteral("update.lrq")), doWin1250(linie));
        }

        // Written last, so a refused signature or an earlier error returns before there is a
        // script in the folder.
        zapiszPlik(WWy(QStringLiteral("skrypt.mem")), doWin1250(LiniaSkryptu(p)) + CRLF);
        return true;
    } catch (...) {
        ObslugaBledu(u.podpis + QStringLiteral(" ZapiszSkryt"), std::current_exception());
        return false;
    }
}

void RobDatyWyciagow(db::Polaczenie& p) {
    db::Recordset rs;
    rs.Open(p,
            QStringLiteral("SELECT Klient, Wklad, Konto, Subkonto, Modul, Od_daty, Do_daty, NrRach, JPK FROM Rachunki "
                           "ORDER BY Identyfikator"),
            {}, true);
    QByteArray tresc;
    for (; !rs.Eof(); rs.MoveNext()) {
        // An account takes part only with both dates set; one missing date leaves it out without
        // an error.
        if (rs.jestNull(QStringLiteral("Od_daty")) || rs.jestNull(QStringLiteral("Do_daty"))) continue;
        // Eleven fields, each quoted later, numbers and the flag included. The last is empty, so a
        // line ends with "1","". The order is part of the file's format and must stay as it is.
        const QStringList pola{rs.tekst(QStringLiteral("Klient")),
                               rs.tekst(QStringLiteral("Wklad")),
                               rs.tekst(QStringLiteral("Konto")),
                               rs.tekst(QStringLiteral("Subkonto")),
                               rs.tekst(QStringLiteral("Modul")),
                               rs.data(QStringLiteral("Od_daty")).toString(QStringLiteral("yyyyMMdd")),
                               rs.data(QStringLiteral("Do_daty")).toString(QStringLiteral("yyyyMMdd")),
                               QString::number(rs.liczba(QStringLiteral("NrRach"))),
                               rs.flaga(QStringLiteral("JPK")) ? QStringLiteral("True") : QStringLiteral("False"),
                               QStringLiteral("1"),
                               QString()};
        QStringList cytowane;
        for (const QString& pole : pola) cytowane << cudzyslow(pole);
        tresc += doWin1250(cytowane.join(QLatin1Char(','))) + CRLF;
    }
    // With no account to ask for, no file is made at all, rather than an empty one.
    if (!tresc.isEmpty()) zapiszPlik(WWy(QStringLiteral("wyc_data.dbf")), tresc);
}

// Looks back over the last ZIluTransmisji transmissions: with current number 120 and a window of
// 30 the threshold is 90, so transfers sent in 91 or later are listed.
void SprawdzStare(db::Polaczenie& p) {
    const float prog = static_cast<float>(G().NumerBiezacejTransmisji) - static_cast<float>(G().ZIluTransmisji);
    // A window longer than the history would give a negative threshold; held at 0, it still leaves
    // out rows whose Numer_transmisji is 0.
    const qint64 od = prog < 0 ? 0 : static_cast<qint64>(std::llround(prog));
    db::Recordset rs;
    rs.Open(p,
            QStringLiteral("SELECT Numer_przelewu, Klient, Wycofaj FROM Przelewy WHERE Numer_transmisji > ? "
                           "AND Numer_transmisji_2 = 0 ORDER BY Numer_transmisji"),
            {od}, true);
    if (rs.Eof()) return;
    QByteArray ponaglenia, wycofania;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QByteArray linia = doWin1250(liczba(rs.rzeczywista(QStringLiteral("Numer_przelewu"))) + QLatin1Char(',') +
                                           rs.tekst(QStringLiteral("Klient")) + QLatin1Char(',')) +
                                 CRLF;
        // A transfer marked for withdrawal goes into both files, so the reminders are the full
        // list and the withdrawals a part of it.
        if (rs.flaga(QStringLiteral("Wycofaj"))) wycofania += linia;
        ponaglenia += linia;
    }
    zapiszPlik(WWy(QStringLiteral("ponaglen.txt")), ponaglenia);
    if (!wycofania.isEmpty()) zapiszPlik(WWy(QStringLiteral("wycofaj.txt")), wycofania);
}

// The certificate is not among the cleared columns and stays for the next script line. With
// `zPoczta` false the CASE writes the mail back unchanged, so mail that did not go with this
// package is kept.
void WyczyscSkrypt(db::Polaczenie& p, bool zPoczta) {
    UsunPlik(WKatalogu(QStringLiteral("archiwum/plik.$$$")));
    p.wykonaj(QStringLiteral("UPDATE Skrypt SET Gielda = 0, Kursy = 0, SaWyciagi = 0, SaPrzelewy = 0, SaZlecenia = 0, "
                             "SaPliki = 0, Baza_bankow = 0, Poczta = CASE WHEN ? THEN '' ELSE Poczta END"),
              {zPoczta});
}

bool PrzygotowanieDanych(db::Polaczenie& p, const UslugiPrzygotowania& u) {
    Globalne& g = G();
    try {
        // Both folders are emptied before any step writes, because several steps make their file
        // only when there is something to send; a leftover from the previous transmission would
        // otherwise go out again.
        UsunPliki(WKatalogu(QStringLiteral("we")));
        UsunPliki(WKatalogu(QStringLiteral("wy")));
        if (!ZapiszSkryt(p, u)) return false;

        zObsluga(u.podpis + QStringLiteral(" RobDatyWyciagow "), [&] { RobDatyWyciagow(p); });

        pokaz(u, QStringLiteral("Przygotowanie przelewów"));
        // The flag is true for the transfers and turned false before the orders, so each step must
        // run between its own assignment and the next.
        g.TrybPrzelewow = true;
        // The count (and with it the limit "Max przelewów") is this package's alone.
        g.LiczbaPrzelewowDoWyslania = 0;
        zObsluga(u.podpis + QStringLiteral(" SprawdzStare"), [&] { SprawdzStare(p); });
        // What is marked from here on is this attempt's package.
        przelewy::NowaPaczka(p);
        // Must follow NowaPaczka above. That call is not wrapped in zObsluga, so an error in it
        // ends the whole preparation, whereas an error in here is reported and the orders still
        // follow.
        zObsluga(u.podpis + QStringLiteral(" PrzygotujPrzelewy"), [&] {
            if (u.przygotujPrzelewy) u.przygotujPrzelewy();
            else przelewy::PrzygotujPrzelewy();
        });

        pokaz(u, QStringLiteral("Przygotowanie zleceń"));
        g.TrybPrzelewow = false;
        // The function returns a reference to the counter, so this assignment resets it for the
        // new package.
        zlecenia::LiczbaZlecenWPaczce() = 0;
        zObsluga(u.podpis + QStringLiteral(" PrzygotujZlecenia"), [&] {
            if (u.przygotujZlecenia) u.przygotujZlecenia();
            else zlecenia::PrzygotujZleceniaDoPaczki();
        });

        // Not wrapped in zObsluga: an error while writing the counterparties reaches the outer
        // catch and makes the whole preparation return false.
        if (CzytajParametr(QStringLiteral("Wyslij kontra"), QStringLiteral("Nie")) == QLatin1String("Tak")) {
            pokaz(u, QStringLiteral("Kontrahenci"));
            ZapiszKontrahentow(p, WWy(QStringLiteral("kontrah.txt")));
        }
        // Whoever wrote them, the package's files are the user's alone.
        const QDir wy(WKatalogu(QStringLiteral("wy")));
        // Runs after the last writer, so it also covers files made by the callbacks, which need
        // not set the permissions themselves.
        for (const QString& plik : wy.entryList(QDir::Files)) UstawPlikPrywatny(wy.filePath(plik));
        return true;
    } catch (...) {
        ObslugaBledu(u.podpis + QStringLiteral(" PrzygotowanieDanych"), std::current_exception());
        return false;
    }
}

} // namespace klient::transmisja
