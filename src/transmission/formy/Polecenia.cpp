/*
 * Carries one transmission from the menu command to its settlement. The first guarded part checks,
 * takes the lock and runs the session window; the second settles what `przebieg` recorded, even
 * when the first part ended in an exception. The cleanup lambda shares the lock flag and the
 * medium with both, and the PIN passes through the global state.
 */
#include "transmission/formy/Polecenia.h"

#include "authorization/formy/frmPinRSA.h"
#include "common/Parametry.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Modalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "transfers/Blokada.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/StanWysylki.h"
#include "transmission/formy/UslugiSesji.h"
#include "transmission/formy/frmTransmisja.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

namespace klient::transmisja {

namespace {

// All four name lines must match, so a client that shares only some of them is not stopped.
bool naglowekDemonstracyjny() {
    const auto& g = G();
    const QString kreski = QStringLiteral("---------");
    return g.NazwaKlienta1 == QLatin1String("Wersja") && g.NazwaKlienta2 == QLatin1String("Demonstracyjna") &&
           g.NazwaKlienta3 == kreski && g.NazwaKlienta4 == kreski;
}

// With the first transmission of a day (or from 18:00 on) the history is requested.
void wyciagiPierwszejTransmisji(db::Polaczenie& baza) {
    // The rowid breaks ties between rows of the same number, so the row added last decides.
    const QVariant data =
        baza.wartosc(QStringLiteral("SELECT Data FROM Transmisje ORDER BY Numer_transmisji DESC, rowid DESC LIMIT 1"));
    // With no transmission recorded yet there is no day to compare with, and nothing is requested.
    if (data.isNull()) return;
    if (Czas().hour() > 17 || data.toDate() != Dzis()) uslugiTransmisji().WypelnijWyciagi();
}

} // namespace

formy::PoPoleceniu mnuTransmisja(QWidget& okno) {
    auto& g = G();
    auto& uslugi = uslugiTransmisji();
    // Read before the try block so that the cleanup has a medium even if loading the parameters
    // throws; it is read again once they are loaded.
    MediumSesji medium = MediumZUstawien();
    bool mamBlokade = false;
    // Captures by reference, so it acts on the medium and the lock as they stand when it is
    // called. Clearing the flag keeps a second call from releasing a lock this run no longer
    // holds, and a failed disconnect is reported here instead of reaching the caller.
    const auto zamkniecie = [&] {
        if (mamBlokade) przelewy::JestTransmisja(false, true);
        mamBlokade = false;
        if (medium.tcp && !medium.programTcp.isEmpty()) {
            try {
                uslugi.RozlaczPolaczenie(medium);
            } catch (const std::exception& e) {
                ObslugaBledu(QStringLiteral("Transmisja RozlaczPolaczenie"), e);
            }
        }
    };
    // Declared outside the try block because the settlement below needs it after an exception too.
    PrzebiegTransmisji przebieg;
    bool sesjaRuszyla = false;
    try {
        WczytajParametry(false);
        medium = MediumZUstawien();
        if (!Mamprawo(9, true)) {
            zamkniecie();
            return formy::PoPoleceniu::Odnow;
        }
        if (naglowekDemonstracyjny()) {
            MsgBox(QStringLiteral("Nie wczytałeś nagłówka programu klienta"), Przyciski::OK, Ikona::Stop);
            return formy::PoPoleceniu::Nic;
        }
        auto& baza = db::Env().dbBaza();
        if (g.AutomatycznyWyciag) wyciagiPierwszejTransmisji(baza);
        // The returns above this point hold no lock; from here on each way out has to pass through
        // `zamkniecie`.
        if (!przelewy::ZajmijBlokade()) return formy::PoPoleceniu::Nic;
        mamBlokade = true;
        // A transmission whose answer was never applied is finished (or settled) first,
        // under the lock, so that nothing of its package goes again.
        DokonczPrzerwanaTransmisje(&okno);
        if (medium.tcp && g.WyborModemTcp && !uslugi.WybierzMedium(&okno, medium)) {
            zamkniecie();
            return formy::PoPoleceniu::Nic;
        }
        // Marked transfers go by default. The question comes up only if some are marked and have
        // no transmission number yet, and only a No turns the flag off.
        g.WyslacZaznaczone = true;
        if (baza.wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Wyslij = 1 AND Numer_transmisji < 1"))
                .toLongLong() > 0 &&
            MsgBox(QStringLiteral("Wysłać przelewy zaznaczone do wysłania"), Przyciski::TakNie, Ikona::Pytanie) ==
                Odpowiedz::Nie)
            g.WyslacZaznaczone = false;
        if (!medium.tcp) uslugi.WybierzModem(&okno);
        g.PinKlucza.clear();
        // An empty PIN is what repeats the loop: a session that ends with `PinKlucza` cleared
        // brings the PIN window up again, one that leaves it filled ends the loop. A cancelled PIN
        // window or a failed connection breaks out.
        while (g.PinKlucza.isEmpty()) {
            if (!autoryzacja::PodajPinKlucza(&okno) || g.PinKlucza.isEmpty()) break;
            if (medium.tcp && !uslugi.ZapewnijPolaczenie(medium)) break;
            QCoreApplication::processEvents();
            // Set before the settings are built, so that a failure from here on is still settled
            // below.
            sesjaRuszyla = true;
            UstawieniaSesji ustawienia = UstawieniaZProgramu(medium);
            uslugi.UstawSesje(ustawienia);
            frmTransmisja f(ustawienia, uslugi, przebieg, &okno);
            formy::PokazModalnie(f);
        }
    } catch (const std::exception& e) {
        ObslugaBledu(okno.windowTitle() + QStringLiteral(" mnuTransmisja_Click"), e);
    }
    // What the package carried is settled however the launch ended.
    if (sesjaRuszyla) {
        db::punktPrzerwania("rozliczenie-wysylki");
        try {
            auto& baza = db::Env().dbBaza();
            const WynikWysylki w = ZakonczWysylke(baza, przebieg);
            // An answer that came but was not applied stays offered (its stored copy), and
            // its package is not said to be without one; without an answer, nothing of
            // this transmission is in progress any more.
            BezOdpowiedzi bezOdpowiedzi{w.wRealizacji, false};
            // Settled as unanswered only if a number was given, the transmission is still in
            // progress and no answer is stored; otherwise the result keeps just what
            // `ZakonczWysylke` reported.
            if (przebieg.numer > 0 && JestWToku(baza, przebieg.numer) && !JestOdpowiedz(przebieg.numer))
                bezOdpowiedzi = ZakonczBezOdpowiedzi(baza, przebieg.numer);
            PaczkaBezOdpowiedzi(przebieg.numer, bezOdpowiedzi, przebieg.odpowiedzPrzerwana);
            // The package does not outlive its transmission.
            UsunPaczkeKlienta();
        } catch (const std::exception& e) {
            ObslugaBledu(okno.windowTitle() + QStringLiteral(" mnuTransmisja_Click"), e);
        }
    }
    // A connection that failed leaves the PIN filled, so it is cleared here as well.
    g.PinKlucza.clear();
    zamkniecie();
    return formy::PoPoleceniu::Odnow;
}

} // namespace klient::transmisja
