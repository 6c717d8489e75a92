#include "authorization/Podpisywanie.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"

#include <optional>

namespace klient::autoryzacja {

namespace {

const QString BrakPodpisow = QStringLiteral("  /  ");

class Przebieg {
public:
    Przebieg(db::Recordset& rs, const Podpisywanie& r) : rs_(rs), r_(r) {}

    int ile = 0;

    // Signs the current row. False: the walk stops.
    bool podpisz() {
        QString stare = rs_.tekst(QStringLiteral("Autoryzacje"));
        if (stare.isEmpty()) stare = BrakPodpisow;
        if (r_.przelewy && r_.drugi) {
            QString inni = stare;
            inni.remove(UzupelnijZerami(r_.osoba, 2));
            inni.remove(QLatin1Char('/'));
            if (inni.trimmed().isEmpty()) return true;
        }
        const QString kod = r_.kod ? r_.kod(rs_, r_.osoba) : QString();
        if (kod.isEmpty()) {
            MsgBox(QStringLiteral("Autoryzacja nieudana"), Przyciski::OK, Ikona::Stop);
            return false;
        }
        const QString nowy = kod.left(2);
        const QString slot = QString::number(r_.slot);
        try {
            rs_.setValue(QStringLiteral("Podpis_") + slot, kod);
            rs_.setValue(QStringLiteral("Autoryzacje"), r_.slot == 1 ? nowy + QLatin1Char('/') + stare.mid(3, 2)
                                                                     : stare.left(2) + QLatin1Char('/') + nowy);
            if (r_.przelewy)
                rs_.setValue(QStringLiteral("Kiedy") + slot, Teraz().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            rs_.Update();
            Do_Dziennika((r_.przelewy ? QStringLiteral("Przelew ") : QStringLiteral("Zlecenie ")) +
                         rs_.tekst(QStringLiteral("Numer_przelewu")) + QStringLiteral(" autoryzacja osoba ") + slot +
                         QStringLiteral(" : ") + nowy);
        } catch (...) {
            try { rs_.CancelUpdate(); } catch (...) {}
            ObslugaBledu(r_.etykieta + (r_.przelewy ? QStringLiteral(" AutoryzujPrzelew") : QStringLiteral(" AutoryzujZlecenie")),
                         std::current_exception());
            return false;
        }
        if (r_.przelewy) ++ile;
        return true;
    }

    bool maPodpis(int slot) const { return !rs_.tekst(QStringLiteral("Podpis_") + QString::number(slot)).isEmpty(); }
    bool zaznaczony() const { return rs_.flaga(QStringLiteral("Wyslij")); }

    // Overwrite permission, asked once per run.
    bool wolnoNadpisac() {
        if (!zgoda_) zgoda_ = r_.nadpisac ? r_.nadpisac() : false;
        return *zgoda_;
    }

    // Walks from the first row; `wybierz` tells whether a row is signed.
    void przejdz(const std::function<bool()>& wybierz) {
        rs_.MoveFirst();
        while (!rs_.Eof()) {
            if (r_.przedWierszem) r_.przedWierszem();
            if (wybierz() && !podpisz()) return;
            rs_.MoveNext();
        }
    }

private:
    db::Recordset& rs_;
    const Podpisywanie& r_;
    std::optional<bool> zgoda_;
};

} // namespace

int Podpisz(db::Polaczenie& p, db::Recordset& rs, const Podpisywanie& r) {
    if (!rs.otwarty() || rs.Bof() || rs.Eof()) return 0;
    const db::Zakladka biezaca = rs.Bookmark();
    Przebieg pr(rs, r);
    // One transaction for the run keeps long runs fast; every row is complete when it is
    // written, so what was signed before a failure is committed with it.
    db::Transakcja t(p);
    const int slot = r.slot;
    auto przepisac = [&] { return !r.przelewy || !pr.maPodpis(slot) || pr.wolnoNadpisac(); };
    try {
        switch (r.zakres) {
        case ZakresPodpisu::Biezaca:
            if (przepisac()) pr.podpisz();
            break;
        case ZakresPodpisu::Zaznaczone:
            pr.przejdz([&] { return pr.zaznaczony() && przepisac(); });
            break;
        case ZakresPodpisu::Wszystkie:
            pr.przejdz(przepisac);
            break;
        case ZakresPodpisu::ZaznaczoneBezPodpisu:
            pr.przejdz([&] { return pr.zaznaczony() && !pr.maPodpis(slot); });
            break;
        case ZakresPodpisu::ZaznaczoneZPierwszym:
        case ZakresPodpisu::ZaznaczoneZDrugim: {
            const int wymagany = r.zakres == ZakresPodpisu::ZaznaczoneZPierwszym ? 1 : 2;
            if (r.przelewy && wymagany == slot && !pr.wolnoNadpisac()) break;
            pr.przejdz([&] { return pr.zaznaczony() && pr.maPodpis(wymagany); });
            break;
        }
        }
    } catch (...) {
        t.zatwierdz();
        throw;
    }
    t.zatwierdz();
    try { rs.setBookmark(biezaca); } catch (...) {}
    return pr.ile;
}

bool ZgodaNaNadpisanie() {
    if (!Mamprawo(23, false)) return false;
    return MsgBox(QStringLiteral("Nadpisać istniejące autoryzacje?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak;
}

QString KomunikatPoPodpisie(int ile, bool zPlikiem) {
    QString t = QStringLiteral("Dyspozycji podpisano ") + QString::number(ile) +
                QStringLiteral("\n\nPamiętaj:\n\nzawsze po podpisie należy:\n- skontrolować poprawność rachunków w przelewach");
    if (zPlikiem) t += QStringLiteral("\n- wyjać nośnik z kluczem do autoryzacji z komputera!");
    else t += QStringLiteral(".\n\nZgłoś się do banku w celu włączenia bezpieczniejszego sposobu autoryzacji dyspozycji!");
    return t;
}

} // namespace klient::autoryzacja
