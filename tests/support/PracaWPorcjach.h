#pragma once
// A write in portions on another terminal (a process of its own, ProcesTerminala), stopped
// where the test says.
//
// The helper's side serves orders "<word> <k>": each runs the write, which ends the process
// at once, as a kill would, at the k-th point it passes (0: none): inside each portion
// ("porcja-zapisu"), after each portion's commit ("porcja-zapisu-zatwierdzona") and wherever
// the write itself calls `punkt`. After each portion's commit it answers "przerwa" and waits
// for the next order, so the test acts between the portions. The order's last answer is
// "OK", or the failure's text.
#include "ProcesTerminala.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <functional>

namespace klient::test {

using PunktPracy = std::function<void()>;

inline void ObsluzPraceWPorcjach(const std::function<void(const PunktPracy& punkt)>& praca) {
    ProcesTerminala::obsluguj([&](const QByteArray& linia) -> QByteArray {
        int przejsc = 0;
        const int koniec = linia.split(' ').value(1).toInt();
        const PunktPracy punkt = [&] {
            if (++przejsc == koniec) std::_Exit(86);
        };
        db::ustawAkcjePunktu("porcja-zapisu", punkt);
        db::ustawAkcjePunktu("porcja-zapisu-zatwierdzona", [&] {
            punkt();
            ProcesTerminala::odpowiedz("przerwa");
            ProcesTerminala::zlecenie();
        });
        try {
            praca(punkt);
            return "OK";
        } catch (const std::exception& e) {
            return e.what();
        }
    });
}

// The test's side: gives the helper `zlecenie`, runs `wPrzerwie` at each of its pauses and
// tells whether it was killed (an unexpected answer fails the test). `przerw` gets the pauses.
inline bool ZlecPraceWPorcjach(ProcesTerminala& pomocnik, const QByteArray& zlecenie, const std::function<void()>& wPrzerwie,
                               int& przerw) {
    QByteArray odp = pomocnik.zlec(zlecenie);
    for (; odp == "przerwa"; odp = pomocnik.zlec("dalej")) {
        ++przerw;
        wPrzerwie();
    }
    if (odp.isEmpty()) return true;
    EXPECT_EQ(odp.toStdString(), "OK");
    return false;
}

// The test's own terminal `p` on `plik`, a fresh copy of the database `wzor`: it never
// waits for the lock, so a write that finds it taken fails at once.
inline void OtworzKopieBezCzekania(db::Polaczenie& p, const QString& wzor, const QString& plik, const QByteArray& klucz) {
    EXPECT_TRUE(QFile::copy(wzor, plik));
    p.otworz(plik, klucz);
    p.ustawLimitOczekiwania(0);
}

} // namespace klient::test
