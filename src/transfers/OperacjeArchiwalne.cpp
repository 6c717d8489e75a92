/*
 * Applies the transfer list's commands to rows that already exist. Each command passes its guards
 * first (a current row, the right, the operator's Yes), so a refusal leaves the data untouched.
 * The copy to the queue goes straight to the database in its own transaction; the other commands
 * set fields on the window's recordset and then hand it to ZapiszZmiany with the journal text. The
 * two bulk changes also hold the transmission lock from the last question until they return, and
 * leave the window on its first row.
 */
#include "transfers/OperacjeArchiwalne.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "transfers/Blokada.h"
#include "transfers/KopiaPrzelewu.h"
#include "transfers/Numeracja.h"
#include "transfers/Przelew.h"
#include "transfers/ZapisListy.h"

namespace klient::przelewy {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The transmission lock for the length of a bulk change: taken at the start, given up
// at the end only when this command took it.
class BlokadaZmiany {
public:
    // Wzieta is the one result that lets the change go on. Blad stays silent here and any other
    // result is announced as a running transmission, so a caller that finds wzieta() false just
    // returns.
    BlokadaZmiany() {
        const WziecieBlokady w = WezBlokade();
        wzieta_ = w == WziecieBlokady::Wzieta;
        // A lock file that cannot be used was reported as such.
        if (!wzieta_ && w != WziecieBlokady::Blad)
            MsgBox(QStringLiteral("Uwaga trwa transmisja"), Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
    }
    // Runs on every way out of the command, an exception from ZapiszZmiany included, so the lock
    // does not outlive the change. A lock this object did not take is left alone.
    ~BlokadaZmiany() {
        if (wzieta_) JestTransmisja(false, true);
    }
    bool wzieta() const { return wzieta_; }

private:
    bool wzieta_;
};

bool pytaj(const QString& tekst) {
    return MsgBox(tekst, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak;
}

} // namespace

qint64 PrzeniesDoKolejki(db::Polaczenie& p, const db::Recordset& rs) {
    if (!Mamprawo(6, true)) return 0;
    if (!maBiezacy(rs)) return 0;
    if (!pytaj(QStringLiteral("Przenieść przelew do kolejki przelewów do wysłania?"))) return 0;

    // Opened before the number is taken, so that the raised counter and the copy are committed
    // together or not at all.
    db::Transakcja t(p);
    const qint64 numer = DajNumerPrzelewu(p);
    if (numer < 1) return 0;   // reported by the numbering itself
    const QDate dzis = Dzis();
    WartosciKopii w = NowyWKolejce(numer);
    w[QStringLiteral("Data_wyslania")] = dzis;
    w[QStringLiteral("Data_przygotowania")] = dzis;
    // A copy starts outside any package and tranche: the archived transfer's package may
    // be closed or gone by now.
    w[QStringLiteral("NumerPaczki")] = 0;
    w[QStringLiteral("Paczka")] = false;
    w[QStringLiteral("Zamknieta")] = true;
    // The source is named by its rowid and the values in w are laid over the copy; rs itself is
    // not changed.
    WstawKopiePrzelewu(p, rs.rowid(), w);
    t.zatwierdz();
    return numer;
}

void ProsbaOWycofanie(db::Polaczenie& p, db::Recordset& rs) {
    if (!maBiezacy(rs)) return;
    if (!Mamprawo(6, true)) return;
    QString wpis;
    // The flag makes the command a switch: a set Wycofaj is taken back, a clear one is set. A No
    // in either branch returns before the first setValue, so no pending change stays on the row.
    if (rs.flaga(QStringLiteral("Wycofaj"))) {
        if (!pytaj(QStringLiteral("Usunąć prośbę o wycofanie przelewu?"))) return;
        rs.setValue(QStringLiteral("Opis"), QString());
        rs.setValue(QStringLiteral("Wycofaj"), false);
        wpis = QStringLiteral("Usunięcie prośby o wycofanie, przelew nr ");
    } else {
        if (!pytaj(QStringLiteral("Zapisać prośbę o wycofanie przelewu, która w najbliższym połączeniu zostanie "
                                  "wysłana do banku?") +
                   CRLF + CRLF +
                   QStringLiteral("Operacja może być już niemożliwa, jeżeli dzień księgowy został zamknięty lub "
                                  "przelew wyszedł poza bank")))
            return;
        rs.setValue(QStringLiteral("Opis"),
                    QStringLiteral("Prośba o wycofanie ") + FormatujDate(Teraz(), QStringLiteral("yy-mm-dd hh:nn")));
        rs.setValue(QStringLiteral("Wycofaj"), true);
        wpis = QStringLiteral("Prośba o wycofanie, przelew nr ");
    }
    // adAffectCurrent limits the write to this row; changes pending on other rows of the window
    // are not stored with it.
    ZapiszZmiany(p, rs, wpis + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))), db::adAffectCurrent);
}

void OdrzucRecznie(db::Polaczenie& p, db::Recordset& rs) {
    if (!maBiezacy(rs)) return;
    const qint64 transmisja = rs.liczba(QStringLiteral("Numer_transmisji"));
    // Sent and not yet answered: transmission numbers 12 and 0 pass, while 0 and 0 (still queued)
    // or 12 and 13 (answered) get the message.
    if (!(transmisja > 0 && rs.liczba(QStringLiteral("Numer_transmisji_2")) == 0)) {
        MsgBox(QStringLiteral("Opcja niedostępna dla tego przelewu"), Przyciski::OK, Ikona::Informacja);
        return;
    }
    if (!Mamprawo(1, true)) return;
    if (!pytaj(QStringLiteral("Zmienić status przelewu na odrzucony?\n(Przelew będzie miał status odrzucony i \n"
                              "będzie widziany w transmisji, w której był wysłany)\nStatus w banku nie ulegnie zmianie")))
        return;
    rs.setValue(QStringLiteral("Statut"), przelew::statut::OdrzuconyRecznie);
    rs.setValue(QStringLiteral("Opis"), przelew::OpisOdrzuconyRecznie);
    // The sending transmission's number is above 0 here, so a second call on the same row fails
    // the check above.
    rs.setValue(QStringLiteral("Numer_transmisji_2"), transmisja);
    ZapiszZmiany(p, rs,
                 QStringLiteral("Ręczne ustawienie statusu na odrzucony - przelew ") +
                     QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))),
                 db::adAffectCurrent);
}

int ZmienDate(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna) {
    if (!maBiezacy(rs)) return 0;
    if (!Mamprawo(6, true)) return 0;
    Globalne& g = G();
    // Emptied first, because pokaz() does nothing for an unset chooser and a leftover text would
    // then pass for a chosen date.
    g.TekstDialogu.clear();
    pokaz(okna.podajDate);
    if (g.TekstDialogu.isEmpty()) return 0;
    const QDate data = g.DataOd;
    if (!pytaj(QStringLiteral("Ustawić datę ") + g.TekstDialogu + CRLF + QStringLiteral("we wszystkich przelewach?")))
        return 0;
    // Taken after the last question, so the lock is not held while a dialog waits for the
    // operator.
    BlokadaZmiany blokada;
    if (!blokada.wzieta()) return 0;
    QStringList wpisy;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Rows already on the date are neither written, journaled nor counted: of 5 rows with 2 on
        // it, 3 change and 3 is returned.
        if (rs.data(QStringLiteral("Data_wyslania")) == data) continue;
        rs.setValue(QStringLiteral("Data_wyslania"), data);
        wpisy << QStringLiteral("Zmiana daty przelewu ") + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))) +
                     QStringLiteral(" na ") + DataISO(data);
    }
    if (!wpisy.isEmpty()) ZapiszZmiany(p, rs, wpisy);
    // The loop ends past the last row; this gives the window a current row again.
    rs.MoveFirst();
    return static_cast<int>(wpisy.size());
}

int ZmienRachunek(db::Polaczenie& p, db::Recordset& rs, const OknaListy& okna) {
    if (!maBiezacy(rs)) return 0;
    if (!Mamprawo(6, true)) return 0;
    Globalne& g = G();
    g.WybranyRachunek.clear();
    g.TrybOkna = 0;
    pokaz(okna.wybierzRachunek);
    // Both results are copied out of the shared G() before the next dialog opens.
    const QString nowy = g.WybranyRachunek;
    const qint64 nowyNr = g.WybranyNrRach;
    // "WPISZ" (an account to be typed) names no account of the client.
    if (nowy.isEmpty() || nowy == QLatin1String("WPISZ")) return 0;
    // The current row decides which account is replaced. It is read before the loop moves the
    // recordset and serves there as the filter.
    const QString stary = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
    if (nowy == stary) {
        MsgBox(QStringLiteral("Nie możesz zmienić rachunku") + CRLF + QStringLiteral(" z ") + stary +
                   QStringLiteral(" na ") + nowy,
               Przyciski::OK, Ikona::Wykrzyknik);
        return 0;
    }
    if (!pytaj(QStringLiteral("Zmienić rachunek ") + stary + QLatin1Char(',') + CRLF +
               QStringLiteral("z którego są wykonywane przelewy") + CRLF + QStringLiteral("na ") + nowy + CRLF +
               QStringLiteral("we wszystkich przelewach?")))
        return 0;
    BlokadaZmiany blokada;
    if (!blokada.wzieta()) return 0;
    QStringList wpisy;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs.tekst(QStringLiteral("Rachunek_nadawcy")) != stary) continue;
        rs.setValue(QStringLiteral("Rachunek_nadawcy"), nowy);
        // The account's text and its number change together, so that a row never names one account
        // and points to another.
        rs.setValue(QStringLiteral("NrRach"), nowyNr);
        wpisy << QStringLiteral("Zmiana rachunku przelewu ") + QString::number(rs.liczba(QStringLiteral("Numer_przelewu"))) +
                     QStringLiteral(" z ") + stary + QStringLiteral(" na ") + nowy;
    }
    if (!wpisy.isEmpty()) ZapiszZmiany(p, rs, wpisy);
    rs.MoveFirst();
    return static_cast<int>(wpisy.size());
}

} // namespace klient::przelewy
