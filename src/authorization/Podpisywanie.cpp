#include "authorization/Podpisywanie.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"

#include <QDateTime>

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace klient::autoryzacja {

namespace {

const QString BrakPodpisow = QStringLiteral("  /  ");
// Rows signed in memory before they are written together: bounds how long another
// terminal waits for the lock, and how few transactions a long run takes.
constexpr std::size_t WierszyWZapisie = 2000;

// A signed row waiting to be written with its journal line.
struct DoZapisu {
    db::Zakladka wiersz;
    QString dziennik;
    QDateTime kiedy;
};

// The run: every row's signature is made in memory first (codes, questions and messages
// happen there, with no transaction open), then the rows made so far are written in one
// short transaction with their journal lines.
class Przebieg {
public:
    Przebieg(db::Polaczenie& p, db::Recordset& rs, const Podpisywanie& r)
        : p_(p), rs_(rs), r_(r), slotTekst_(QString::number(r.slot)),
          kolumnaPodpisu_(QStringLiteral("Podpis_") + slotTekst_), kolumnaCzasu_(QStringLiteral("Kiedy") + slotTekst_),
          poleAutoryzacji_(rs, QStringLiteral("Autoryzacje")), polePodpisu_(rs, kolumnaPodpisu_),
          poleCzasu_(rs, kolumnaCzasu_), poleNumeru_(rs, QStringLiteral("Numer_przelewu")),
          polaPodpisow_{Pole(rs, QStringLiteral("Podpis_1")), Pole(rs, QStringLiteral("Podpis_2"))} {}

    int ile = 0;

    // Signs the current row in memory. False: the walk stops (the rows made before it
    // are still to be written by zapisz()).
    bool podpisz() {
        QString stare = poleAutoryzacji_.tekst();
        if (stare.isEmpty()) stare = BrakPodpisow;
        if (r_.przelewy && r_.drugi) {
            QString inni = stare;
            inni.remove(UzupelnijZerami(r_.osoba, 2));
            inni.remove(QLatin1Char('/'));
            if (inni.trimmed().isEmpty()) return true;
        }
        const QString kod = r_.kod ? r_.kod(rs_, r_.osoba) : QString();
        if (kod.isEmpty()) {
            zatrzymanie_ = [] { MsgBox(QStringLiteral("Autoryzacja nieudana"), Przyciski::OK, Ikona::Stop); };
            return false;
        }
        const QString nowy = kod.left(2);
        const QString& slot = slotTekst_;
        DoZapisu w;
        w.kiedy = Teraz();
        try {
            rs_.setValue(polePodpisu_.indeks(), kod);
            rs_.setValue(poleAutoryzacji_.indeks(), r_.slot == 1 ? nowy + QLatin1Char('/') + stare.mid(3, 2)
                                                                 : stare.left(2) + QLatin1Char('/') + nowy);
            if (r_.przelewy)
                rs_.setValue(poleCzasu_.indeks(), w.kiedy.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        } catch (...) {
            try { rs_.CancelUpdate(); } catch (...) {}
            zatrzymajBledem(std::current_exception());
            return false;
        }
        w.wiersz = rs_.Bookmark();
        w.dziennik = (r_.przelewy ? QStringLiteral("Przelew ") : QStringLiteral("Zlecenie ")) +
                     poleNumeru_.tekst() + QStringLiteral(" autoryzacja osoba ") + slot +
                     QStringLiteral(" : ") + nowy;
        czekajace_.push_back(std::move(w));
        return czekajace_.size() < WierszyWZapisie || zapisz();
    }

    // Writes the rows signed in memory. False: a row could not be saved; the rows before
    // it are saved, it and the rest are as they were, and the walk stops.
    bool zapisz() {
        if (czekajace_.empty()) return true;
        std::vector<db::Zakladka> wiersze;
        wiersze.reserve(czekajace_.size());
        for (const DoZapisu& w : czekajace_) wiersze.push_back(w.wiersz);
        try {
            db::Transakcja t(p_);
            for (const DoZapisu& w : czekajace_) dziennik().dopisz(w.dziennik, w.kiedy);
            // The rows last: when their write fails they are still pending in the set.
            rs_.UpdateBatchWTransakcji(wiersze);
            t.zatwierdz();
        } catch (...) {
            if (rs_.otwarty() && !czyOczekuja(wiersze)) {
                // Only the commit can fail here: the set already holds the rows as written.
                czekajace_.clear();
                zatrzymajBledem(std::current_exception());
                return false;
            }
            return pojedynczo();
        }
        if (r_.przelewy) ile += static_cast<int>(czekajace_.size());
        czekajace_.clear();
        return true;
    }

    // What stopped the walk, shown once nothing is left to write.
    void pokazZatrzymanie() {
        if (zatrzymanie_) std::exchange(zatrzymanie_, {})();
    }

    bool maPodpis(int slot) const { return !polaPodpisow_[slot == 2 ? 1 : 0].tekst().isEmpty(); }
    bool zaznaczony() const { return rs_.flaga(kolumnaZaznaczenia_); }

    // Overwrite permission: asked before anything is written, once per run.
    void ustalZgode(bool potrzebna) {
        if (potrzebna && !zgoda_) zgoda_ = r_.nadpisac ? r_.nadpisac() : false;
    }
    bool wolnoNadpisac() const { return zgoda_.value_or(false); }

    // True when one of the rows `wybierz` looks at carries a signature in the slot.
    bool ktorysPodpisany(const std::function<bool()>& rozwazany) {
        for (rs_.MoveFirst(); !rs_.Eof(); rs_.MoveNext())
            if (rozwazany() && maPodpis(r_.slot)) return true;
        return false;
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
    // A column of the list found by name once and read by place; one the list lacks
    // fails when it is used, as a use by its name does.
    class Pole {
    public:
        Pole(db::Recordset& rs, const QString& nazwa) : rs_(rs), nazwa_(nazwa), i_(rs.indeksPola(nazwa)) {}
        int indeks() const {
            if (i_ < 0) rs_.Fields(nazwa_);
            return i_;
        }
        QString tekst() const { return rs_.tekst(indeks()); }

    private:
        db::Recordset& rs_;
        QString nazwa_;
        int i_;
    };

    ZapisDziennika& dziennik() {
        if (!dziennik_) dziennik_ = std::make_unique<ZapisDziennika>(p_);
        return *dziennik_;
    }

    // Where the walk stands (nothing past the last row), and back there.
    std::optional<db::Zakladka> pozycja() const {
        if (rs_.Bof() || rs_.Eof()) return std::nullopt;
        return rs_.Bookmark();
    }
    void wroc(const std::optional<db::Zakladka>& z) {
        if (z) {
            rs_.setBookmark(*z);
        } else if (!rs_.Eof()) {
            rs_.MoveLast();
            rs_.MoveNext();
        }
    }

    bool czyOczekuja(const std::vector<db::Zakladka>& wiersze) {
        const auto biezacy = pozycja();
        bool tak = false;
        for (const db::Zakladka& z : wiersze) {
            rs_.setBookmark(z);
            if (rs_.EditMode() != db::adEditNone) { tak = true; break; }
        }
        wroc(biezacy);
        return tak;
    }

    // After a failed common write: each row saved on its own, as a single save does it,
    // until one fails.
    bool pojedynczo() {
        std::vector<DoZapisu> rzedy = std::move(czekajace_);
        czekajace_.clear();
        const auto biezacy = pozycja();
        for (std::size_t i = 0; i < rzedy.size(); ++i) {
            rs_.setBookmark(rzedy[i].wiersz);
            try {
                rs_.Update();
            } catch (...) {
                for (std::size_t j = i; j < rzedy.size(); ++j) {
                    rs_.setBookmark(rzedy[j].wiersz);
                    try { rs_.CancelUpdate(); } catch (...) {}
                }
                wroc(biezacy);
                zatrzymajBledem(std::current_exception());
                return false;
            }
            if (r_.przelewy) ++ile;
            try {
                ZapisDziennika(p_).dopisz(rzedy[i].dziennik, rzedy[i].kiedy);
            } catch (...) {
                ObslugaBledu(QStringLiteral("Funkcje Do_Dziennika: "), std::current_exception());
            }
        }
        wroc(biezacy);
        return true;
    }

    void zatrzymajBledem(std::exception_ptr e) {
        const QString etykieta = r_.etykieta + (r_.przelewy ? QStringLiteral(" AutoryzujPrzelew") : QStringLiteral(" AutoryzujZlecenie"));
        zatrzymanie_ = [etykieta, e] { ObslugaBledu(etykieta, e); };
    }

    db::Polaczenie& p_;
    db::Recordset& rs_;
    const Podpisywanie& r_;
    const QString slotTekst_;
    const QString kolumnaPodpisu_;
    const QString kolumnaCzasu_;
    const QString kolumnaZaznaczenia_ = QStringLiteral("Wyslij");
    const Pole poleAutoryzacji_;
    const Pole polePodpisu_;
    const Pole poleCzasu_;
    const Pole poleNumeru_;
    const Pole polaPodpisow_[2];
    std::optional<bool> zgoda_;
    std::vector<DoZapisu> czekajace_;
    std::unique_ptr<ZapisDziennika> dziennik_;
    std::function<void()> zatrzymanie_;
};

} // namespace

int Podpisz(db::Polaczenie& p, db::Recordset& rs, const Podpisywanie& r) {
    if (!rs.otwarty() || rs.Bof() || rs.Eof()) return 0;
    const db::Zakladka biezaca = rs.Bookmark();
    const db::SprawdzaneKolumny kodu(rs, r.kolumnyKodu);
    Przebieg pr(p, rs, r);
    const int slot = r.slot;
    // The overwrite question comes first: nothing is asked once writing has begun.
    if (r.przelewy) {
        switch (r.zakres) {
        case ZakresPodpisu::Biezaca: pr.ustalZgode(pr.maPodpis(slot)); break;
        case ZakresPodpisu::Zaznaczone: pr.ustalZgode(pr.ktorysPodpisany([&] { return pr.zaznaczony(); })); break;
        case ZakresPodpisu::Wszystkie: pr.ustalZgode(pr.ktorysPodpisany([] { return true; })); break;
        case ZakresPodpisu::ZaznaczoneBezPodpisu: break;
        case ZakresPodpisu::ZaznaczoneZPierwszym:
        case ZakresPodpisu::ZaznaczoneZDrugim:
            pr.ustalZgode((r.zakres == ZakresPodpisu::ZaznaczoneZPierwszym ? 1 : 2) == slot);
            break;
        }
        rs.setBookmark(biezaca);
    }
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
        // Every row made before is complete: it is written before the failure goes on.
        try { pr.zapisz(); } catch (...) {}
        throw;
    }
    pr.zapisz();
    pr.pokazZatrzymanie();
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
