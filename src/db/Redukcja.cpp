#include "db/Redukcja.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/KomunikatyPoZapisie.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/KonczenieUsuwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"

#include <functional>

namespace klient::db {
namespace {

// Dates are stored as ISO text: a bound "yyyy-MM-dd" compares as midnight of that day,
// so "<=" keeps what happened later on the day itself, as the engine before did.
void usun(Polaczenie& p, const QString& sql, const QVariantList& daty = {}) { p.wykonaj(sql, daty); }

QDateTime czytajDate(const QString& tekst) {
    const QDateTime d = DataCzasZISO(tekst);
    if (!d.isValid())
        throw BladFormatu(13, QStringLiteral("Niezgodność typów: ") + tekst, QStringLiteral("klient"));
    return d;
}

} // namespace

int UsunHistorie(Polaczenie& p, QDate do_, std::optional<QDate> od) {
    OznaczRedukcjeHistorii(p, do_, od);
    return DokonczUsuwanieHistorii(p);
}

QDateTime CiecieAutoredukcji(const QDateTime& teraz, int miesiecy) { return teraz.addMonths(-miesiecy); }

void Autoredukcja(const CzytajParametrFn& czytajParametr, const DoDziennikaFn& doDziennika) {
    try {
        G().DataAutoredukcji = czytajDate(
            czytajParametr(QStringLiteral("Data autoredukcji"), DataCzasISO(G().DataAutoredukcji), false));
        const QDateTime ciecie = CiecieAutoredukcji(Teraz(), G().CzasAutoredukcji);
        // Due once a calendar month, after the cutoff stored by the last run.
        const auto nalezna = [&] {
            return G().DataAutoredukcji <= ciecie && G().CzasAutoredukcji > 12
                && ciecie.toString(QStringLiteral("yyyyMM")) > G().DataAutoredukcji.toString(QStringLiteral("yyyyMM"));
        };
        if (!nalezna()) return;
        if (MsgBox(QStringLiteral("Wykonać autoredukcję danych?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
            return;

        Klepsydra();
        const QVariantList data{ciecie.date()};
        Polaczenie& p = Env().dbBaza();
        {
            Transakcja t(p);
            // Another terminal started meanwhile may have run this month's reduction while the
            // question waited: read its cutoff again under the write lock; done, it is not run
            // twice (its journal line, its compaction).
            G().DataAutoredukcji = czytajDate(
                czytajParametr(QStringLiteral("Data autoredukcji"), DataCzasISO(G().DataAutoredukcji), false));
            if (!nalezna()) {
                KursorNormalny();
                return;
            }
            usun(p, QStringLiteral("DELETE FROM Przelewy WHERE (Statut = 0 OR Statut > 1) AND Numer_transmisji_2 > 0 AND Data_wyslania <= ?"), data);
            usun(p, QStringLiteral("DELETE FROM Paczki WHERE Zamknieta = 1 AND Data <= ?"), data);
            usun(p, QStringLiteral("DELETE FROM Zlecenia WHERE (Statut = 0 OR Statut > 1) AND Numer_transmisji_2 > 0 AND Data_wyslania <= ?"), data);
            usun(p, QStringLiteral("DELETE FROM Transmisje WHERE Data <= ?"), data);
            OznaczRedukcjeHistorii(p, ciecie.date());
            usun(p, QStringLiteral("DELETE FROM Dziennik WHERE Data <= ?"), data);
            doDziennika(QStringLiteral("Usunięcie przelewów archiwalnych do dnia ") + DataISO(ciecie.date()));
            G().DataAutoredukcji = czytajDate(
                czytajParametr(QStringLiteral("Data autoredukcji"), DataCzasISO(ciecie), true));
            KursorNormalny();
            t.zatwierdz();
        }
        // The history of the period goes after the commit, in portions (a stop leaves it to
        // the next start), the start-up window saying so.
        DokonczUsuwanieHistoriiZKomunikatem(p);
    } catch (const std::exception& e) {
        KursorNormalny();
        ObslugaBledu(QStringLiteral("Modyfikacje Autoredukcja ") + opisBledu(e).opis, e);
        return;
    } catch (...) {
        KursorNormalny();
        ObslugaBledu(QStringLiteral("Modyfikacje Autoredukcja "), std::current_exception());
        return;
    }
    kompaktowanie(false, doDziennika);
}

void RedukcjaZapisow(WyborRedukcji& w, bool terminalKlienta, const DoDziennikaFn& doDziennika) {
    if (w.od != PoczatekRedukcji()
        && MsgBox(QStringLiteral("Uwaga zmiana daty początkowej jest niewskazane, gdyż nieprawidłowe jej podanie może "
                                 "grozić niespójnościa danych. Przerwać redukcję ?"),
                  Przyciski::TakNie, Ikona::Pytanie)
            == Odpowiedz::Tak)
        return;
    if (!(w.przelewy || w.przelewyOdrzucone || w.zlecenia || w.transmisje || w.wyciagi || w.dziennik || w.banki
          || w.kontrahenci))
        return;
    Klepsydra();
    if (MsgBox(QStringLiteral("Wykonać redukcję zapisów?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) {
        KursorNormalny();
        return;
    }

    const QVariantList okres{w.do_, w.od};
    const QString zakres = DataISO(w.od) + QStringLiteral(" do dnia ") + DataISO(w.do_);
    Polaczenie& p = Env().dbBaza();
    KomunikatyPoZapisie komunikaty;   // shown once the deletions are committed
    Transakcja t(p);
    // One kind of the period: its journal line (before or after), its deletions with the
    // end date (and the start date where the statement has a second "?"), then unticked.
    // The history's deletion records its period (OznaczRedukcjeHistorii) instead of statements.
    auto rodzaj = [&](bool& zaznaczony, const QString& wpis, bool wpisPo, const QStringList& polecenia,
                      const std::function<void()>& usuwanie = {}) {
        if (!wpisPo) doDziennika(wpis);
        for (const QString& sql : polecenia) usun(p, sql, okres.mid(0, sql.count(QLatin1Char('?'))));
        if (usuwanie) usuwanie();
        if (wpisPo) doDziennika(wpis);
        zaznaczony = false;
    };
    try {
        if (w.przelewy)
            rodzaj(w.przelewy, QStringLiteral("Usunięcie przelewów archiwalnych od ") + zakres, false,
                   {terminalKlienta
                        ? QStringLiteral("DELETE FROM Przelewy WHERE Statut = 0 AND Numer_transmisji_2 > 0 AND Data_wyslania <= ? AND Data_wyslania >= ?")
                        : QStringLiteral("DELETE FROM Przelewy WHERE Statut = 1 AND Numer_transmisji > 0 AND Data_wyslania <= ? AND Data_wyslania >= ?"),
                    QStringLiteral("DELETE FROM Paczki WHERE Zamknieta = 1 AND Data <= ?")});
        if (w.przelewyOdrzucone)
            rodzaj(w.przelewyOdrzucone, QStringLiteral("Usunięcie przelewów odrzuconych od ") + zakres, false,
                   {QStringLiteral("DELETE FROM Przelewy WHERE Statut > 1 AND Numer_transmisji_2 > 0 AND Data_wyslania <= ? AND Data_wyslania >= ?")});
        if (w.zlecenia)
            rodzaj(w.zlecenia, QStringLiteral("Usunięcie zleceń archiwalnych od ") + zakres, false,
                   {QStringLiteral("DELETE FROM Zlecenia WHERE Statut = 0 AND Numer_transmisji_2 > 0 AND Data_wyslania <= ? AND Data_wyslania >= ?")});
        if (w.transmisje) {
            // Transmissions go only up to the day before the last one.
            const QVariant ostatnia = p.wartosc(QStringLiteral("SELECT Data FROM Transmisje ORDER BY Numer_transmisji DESC, rowid DESC LIMIT 1"));
            if (ostatnia.isValid()) {
                const QDate dataOstatniej = DataZISO(ostatnia.toString());
                if (w.do_ >= dataOstatniej) {
                    komunikaty.dodaj(QStringLiteral("Transmisje możesz usunąć tylko do dnia ") +
                                     DataISO(dataOstatniej.addDays(-1)));
                    KursorNormalny();
                    t.zatwierdz();
                    komunikaty.pokaz();
                    return;
                }
                rodzaj(w.transmisje, QStringLiteral("Usunięcie transmisji od ") + zakres, false,
                       {QStringLiteral("DELETE FROM Transmisje WHERE Data <= ? AND Data >= ?")});
            }
        }
        if (w.wyciagi)
            rodzaj(w.wyciagi, QStringLiteral("Usunięcie historii rachunków od ") + zakres, false, {},
                   [&] { OznaczRedukcjeHistorii(p, w.do_, w.od); });
        if (w.dziennik)
            rodzaj(w.dziennik, QStringLiteral("Usunięcie dziennika zmian od ") + zakres, true,
                   {QStringLiteral("DELETE FROM Dziennik WHERE Data <= ? AND Data >= ?")});
        if (w.banki)
            rodzaj(w.banki, QStringLiteral("Usunięcie bazy banków, rachunków kontrolowanych i fromularzu US"), true,
                   {QStringLiteral("DELETE FROM Banki"), QStringLiteral("DELETE FROM FormularzeUS"), QStringLiteral("DELETE FROM RachKontr")});
        if (w.kontrahenci)
            rodzaj(w.kontrahenci, QStringLiteral("Usunięcie bazy kontrahentów"), true, {QStringLiteral("DELETE FROM Kontrahenci")});
        t.zatwierdz();
        // The recorded history goes in portions after the commit, letting the other
        // terminals in; a stop leaves it to the next start or reduction.
        DokonczUsuwanieHistorii(p);
        KursorNormalny();
    } catch (...) {
        KursorNormalny();
        throw;
    }
    MsgBox(QStringLiteral("Redukcja wykonana"));
}

} // namespace klient::db
