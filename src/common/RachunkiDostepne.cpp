#include "common/RachunkiDostepne.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/EnvTQ.h"

#include <QStringList>

#include <optional>

namespace klient {

namespace {

using db::Recordset;

void zamknij(Recordset& rs) {
    if (rs.otwarty()) rs.Close();
}

// Sum of the column over the rows the set shows, from its first row.
Kwota suma(Recordset& rs, const QString& kolumna, const QString& rachunek = QString(), const QString& kolumnaRachunku = QString()) {
    Kwota s;
    if (rs.RecordCount() == 0) return s;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (kolumnaRachunku.isEmpty() || rs.tekst(kolumnaRachunku) == rachunek) s += rs.kwota(kolumna);
    return s;
}

QString kwotaSalda(std::optional<Kwota> k) {
    return k ? FormatujWzorcem(*k, QStringLiteral("###,###,###,##0.00")) : QString();
}

// Deletes the current row of the set at once.
void usunBiezacy(Recordset& rs) {
    rs.Delete();
    rs.Update();
}

// Walks the set from its first row and deletes every row whose value in `kolumna` is
// not found in `wykaz` under `kryterium`; the lookup is repeated only when the value
// changes from one row to the next.
void usunBezOdpowiednika(Recordset& rs, const QString& kolumna, Recordset& wykaz, const QString& kryterium) {
    if (rs.RecordCount() == 0) return;
    QVariant ostatnia;
    bool pierwszy = true, jest = false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QVariant v = rs.value(kolumna);
        if (pierwszy || v != ostatnia) {
            pierwszy = false;
            ostatnia = v;
            jest = false;
            if (!v.isNull() && wykaz.RecordCount() > 0) {
                wykaz.MoveFirst();
                jest = wykaz.Find(kryterium, {v});
            }
        }
        if (!jest) usunBiezacy(rs);
    }
}

} // namespace

Kwota WolneSrodki(bool pokazSaldo, const QString& rachunek) {
    db::EnvTQ& env = db::Env();
    Recordset& rachunki = env.rsdatRachunki();
    if (!rachunki.otwarty()) {
        if (rachunek.isEmpty()) return Kwota();
        env.datRachunki(QString::number(G().NumerOperatora));
    }
    // A second cursor, so that the list's current row stays where it is.
    const std::unique_ptr<Recordset> klon = rachunki.Clone();
    if (!rachunki.Bof() && !rachunki.Eof()) klon->setBookmark(rachunki.Bookmark());
    if (klon->RecordCount() == 0) return Kwota();
    if (klon->Bof() || klon->Eof()) klon->MoveFirst();
    if (klon->tekst(QStringLiteral("Rachunek")) != rachunek) {
        klon->MoveFirst();
        if (!klon->Find(QStringLiteral("Rachunek = ?"), {rachunek})) return Kwota();
    }

    // The day's operations on the account.
    Recordset& biezace = env.rsdatBiezace();
    zamknij(biezace);
    env.datBiezace();
    biezace.setFilter(QStringLiteral("Rachunek = ?"), {rachunek});
    const Kwota o = suma(biezace, QStringLiteral("Kwota"));
    biezace.Close();

    // Transfers sent in the last 31 days and not yet answered.
    Recordset& wRealizacji = env.rsdatPrzelewyNiezrealizowane();
    zamknij(wRealizacji);
    env.datPrzelewyNiezrealizowane(Dzis().addDays(-31));
    const Kwota r = suma(wRealizacji, QStringLiteral("Kwota"), rachunek, QStringLiteral("Rachunek_nadawcy"));
    wRealizacji.Close();

    // Transfers marked for sending.
    Recordset& zaznaczone = env.rsdatPrzelewyZaznaczone();
    zamknij(zaznaczone);
    PrzetworzZdarzenia();
    env.datPrzelewyZaznaczone(rachunek);
    const Kwota z = suma(zaznaczone, QStringLiteral("Kwota"));
    zaznaczone.Close();

    std::optional<Kwota> saldo, srodki;
    if (!klon->jestNull(QStringLiteral("Saldo"))) saldo = klon->kwota(QStringLiteral("Saldo"));
    if (!klon->jestNull(QStringLiteral("Srodki"))) srodki = klon->kwota(QStringLiteral("Srodki"));
    const Kwota wynik = srodki ? *srodki - r - z : Kwota();

    if (pokazSaldo) {
        auto plus = [](std::optional<Kwota> a, Kwota b) { return a ? std::optional<Kwota>(*a + b) : std::nullopt; };
        const QStringList linie = {
            QStringLiteral("Rachunek:"),
            rachunek,
            QString(),
            QStringLiteral("Stan zaksięgowany:"),
            kwotaSalda(saldo),
            QStringLiteral("Po uwzględnieniu operacji dnia:"),
            kwotaSalda(plus(saldo, o)),
            QStringLiteral("Po uwzględnieniu przelewów w realizacji:"),
            kwotaSalda(plus(saldo, o - r)),
            QStringLiteral("Po uwzględnieniu przelewów zaznaczonych:"),
            kwotaSalda(plus(saldo, o - r - z)),
            QStringLiteral("Wolne środki po uwzględnieniu przelewów zaznaczonych i w realizacji:"),
            kwotaSalda(plus(srodki, -r - z)),
            QStringLiteral("Suma przelewów zaznaczonych:"),
            kwotaSalda(z),
        };
        MsgBox(linie.join(QStringLiteral("\r\n")));
    }
    KursorNormalny();
    return wynik;
}

void UzupelnijRachunkiDostepne() {
    db::EnvTQ& env = db::Env();
    Recordset& rachunki = env.rsdatRachunkiOld();
    Recordset& operatorzy = env.rsdatOperatorzy();
    Recordset& dostepne = env.rsdatDostepne();
    zamknij(rachunki);
    zamknij(operatorzy);
    zamknij(dostepne);
    env.datRachunkiOld();
    env.datOperatorzy();
    env.datDostepne();

    // Every administrator gets every account; accounts without a number go away.
    if (rachunki.RecordCount() > 0) {
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            if (rachunki.jestNull(QStringLiteral("NrRach"))) {
                usunBiezacy(rachunki);
                continue;
            }
            const qint64 nrRach = rachunki.liczba(QStringLiteral("NrRach"));
            if (operatorzy.RecordCount() == 0) continue;
            for (operatorzy.MoveFirst(); !operatorzy.Eof(); operatorzy.MoveNext()) {
                const qint64 numer = operatorzy.liczba(QStringLiteral("Numer"));
                if (!operatorzy.flaga(QStringLiteral("Prawo1")) && numer != 1) continue;
                bool jest = false;
                if (dostepne.RecordCount() > 0) {
                    dostepne.MoveFirst();
                    jest = dostepne.Find(QStringLiteral("Numer = ? AND NrRach = ?"), {numer, nrRach});
                }
                if (!jest)
                    env.dbBaza().wykonaj(QStringLiteral("INSERT INTO RachunkiDostepne (NrRach, Numer) VALUES (?, ?)"), {nrRach, numer});
            }
        }
    }

    // Rows of operators and of accounts that no longer exist.
    usunBezOdpowiednika(dostepne, QStringLiteral("Numer"), operatorzy, QStringLiteral("Numer = ?"));
    usunBezOdpowiednika(dostepne, QStringLiteral("NrRach"), rachunki, QStringLiteral("NrRach = ?"));

    // Doubled rows: the order by operator and account puts them side by side.
    if (dostepne.RecordCount() > 0) {
        QVariant nrRach, numer;
        for (dostepne.MoveFirst(); !dostepne.Eof(); dostepne.MoveNext()) {
            const QVariant r = dostepne.value(QStringLiteral("NrRach")), n = dostepne.value(QStringLiteral("Numer"));
            if (!r.isNull() && !n.isNull() && r == nrRach && n == numer) usunBiezacy(dostepne);
            else { nrRach = r; numer = n; }
        }
    }

    operatorzy.Close();
    rachunki.Close();
    dostepne.Close();
}

} // namespace klient
