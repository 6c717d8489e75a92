#include "db/StempleWyciagow.h"

#include "db/Transakcja.h"

#include <sqlite3.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace klient::db {
namespace {

// A value as the engine keeps it, copied out of a row.
struct Wartosc {
    int rodzaj = SQLITE_NULL;
    qint64 liczba = 0;
    double rzeczywista = 0;
    QByteArray bajty;   // text (UTF-8) or a blob

    static Wartosc z(sqlite3_value* v) {
        Wartosc w;
        w.rodzaj = sqlite3_value_type(v);
        if (w.rodzaj == SQLITE_INTEGER) w.liczba = sqlite3_value_int64(v);
        else if (w.rodzaj == SQLITE_FLOAT) w.rzeczywista = sqlite3_value_double(v);
        else if (w.rodzaj == SQLITE_TEXT) w.bajty = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        else if (w.rodzaj == SQLITE_BLOB) w.bajty = QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        return w;
    }
    // Whether `v` holds this value, without copying it.
    bool jest(sqlite3_value* v) const {
        if (sqlite3_value_type(v) != rodzaj) return false;
        switch (rodzaj) {
        case SQLITE_INTEGER: return sqlite3_value_int64(v) == liczba;
        case SQLITE_FLOAT: return sqlite3_value_double(v) == rzeczywista;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return sqlite3_value_bytes(v) == bajty.size() && std::memcmp(t, bajty.constData(), static_cast<size_t>(bajty.size())) == 0;
        }
        case SQLITE_BLOB:
            // An empty blob has no bytes to compare (the engine gives no pointer for it).
            return sqlite3_value_bytes(v) == bajty.size()
                && (bajty.isEmpty() || std::memcmp(sqlite3_value_blob(v), bajty.constData(), static_cast<size_t>(bajty.size())) == 0);
        default: return true;
        }
    }
    void przypisz(Zapytanie& z, int i) const {
        switch (rodzaj) {
        case SQLITE_INTEGER: z.bindLiczba(i, liczba); break;
        case SQLITE_FLOAT: z.bindRzeczywista(i, rzeczywista); break;
        case SQLITE_TEXT: z.bindTekst(i, bajty.constData(), static_cast<int>(bajty.size())); break;
        case SQLITE_BLOB: z.bindBlob(i, bajty.constData(), static_cast<int>(bajty.size())); break;
        default: z.bindNull(i); break;
        }
    }
    auto klucz() const { return std::tie(rodzaj, liczba, rzeczywista, bajty); }
    bool operator<(const Wartosc& o) const { return klucz() < o.klucz(); }
    bool operator==(const Wartosc& o) const { return klucz() == o.klucz(); }
};

// The accounts and days of the rows a deletion reads, each pair once.
class Dni {
public:
    void dodaj(sqlite3_value* nrRach, sqlite3_value* dzien) {
        // Rows without an account or a day are read by no walk.
        if (sqlite3_value_type(nrRach) == SQLITE_NULL || sqlite3_value_type(dzien) == SQLITE_NULL) return;
        // The rows of a portion come day after day: most repeat the pair before.
        if (!pary_.empty() && pary_.back().first.jest(nrRach) && pary_.back().second.jest(dzien)) return;
        pary_.emplace_back(Wartosc::z(nrRach), Wartosc::z(dzien));
    }
    void ostempluj(Polaczenie& p, qint64 zmiana) {
        std::sort(pary_.begin(), pary_.end());
        pary_.erase(std::unique(pary_.begin(), pary_.end()), pary_.end());
        Zapytanie z = p.przygotuj(QStringLiteral("INSERT OR REPLACE INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) VALUES (?, ?, ?)"));
        for (const auto& [nrRach, dzien] : pary_) {
            z.reset();
            nrRach.przypisz(z, 1);
            dzien.przypisz(z, 2);
            z.bindLiczba(3, zmiana);
            z.krok();
        }
    }

private:
    std::vector<std::pair<Wartosc, Wartosc>> pary_;
};

// The pairs the deletion under way collects (its thread's connection runs one statement at
// a time); none outside it.
thread_local Dni* zbierane = nullptr;

// klient_dzien_usuniety(NrRach, Data_ksiegowania): true, the pair noted for its stamp.
void dzienUsuniety(sqlite3_context* c, int, sqlite3_value** v) {
    if (!zbierane) {
        sqlite3_result_error(c, "klient_dzien_usuniety poza usuwaniem wierszy", -1);
        return;
    }
    zbierane->dodaj(v[0], v[1]);
    sqlite3_result_int(c, 1);
}

class Zbieranie {
public:
    explicit Zbieranie(Dni& d) { zbierane = &d; }
    ~Zbieranie() { zbierane = nullptr; }
    Zbieranie(const Zbieranie&) = delete;
    Zbieranie& operator=(const Zbieranie&) = delete;
};

// The engine's triggers off on this connection for the scope, as they were after it.
// Switching them either way makes the engine prepare this connection's statements anew
// before their next run, so a statement prepared inside runs without the triggers and one
// run after with them; a statement under way keeps its program.
class BezWyzwalaczy {
public:
    explicit BezWyzwalaczy(const Polaczenie& p) : db_(p.uchwyt()) {
        int rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &przedtem_);
        int teraz = 1;
        if (rc == SQLITE_OK) rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &teraz);
        if (rc != SQLITE_OK || teraz != 0) p.rzucBlad(rc == SQLITE_OK ? SQLITE_ERROR : rc, QStringLiteral("wyzwalacze Wyciagi"));
    }
    ~BezWyzwalaczy() {
        int teraz = 0;
        // Past here the connection would write without stamps: nothing may run on it.
        if (sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, przedtem_, &teraz) != SQLITE_OK || teraz != przedtem_)
            qFatal("Nie można przywrócić wyzwalaczy bazy danych.");
    }
    BezWyzwalaczy(const BezWyzwalaczy&) = delete;
    BezWyzwalaczy& operator=(const BezWyzwalaczy&) = delete;

private:
    sqlite3* db_;
    int przedtem_ = 1;
};

// The value of the write's stamps: read under the transaction's write lock, so no other
// writer stamps before its commit.
qint64 nastepnaZmiana(const Polaczenie& p) {
    return p.wartosc(QStringLiteral("SELECT IFNULL(max(Zmiana), 0) + 1 FROM ZmianyWyciagow")).toLongLong();
}

} // namespace

int ZapiszZeStemplami(Polaczenie& p, const QString& dni, const QVariantList& parametryDni, const QString& zapis,
                      const QVariantList& parametry) {
    Transakcja t(p);
    p.wykonaj(QStringLiteral("INSERT OR REPLACE INTO ZmianyWyciagow (NrRach, Data_ksiegowania, Zmiana) "
                             "SELECT DISTINCT d.NrRach, d.Data_ksiegowania, %1 FROM (%2) d "
                             "WHERE d.NrRach IS NOT NULL AND d.Data_ksiegowania IS NOT NULL")
                  .arg(QString::number(nastepnaZmiana(p)), dni),
              parametryDni);
    int zmienione = 0;
    {
        const BezWyzwalaczy bez(p);
        zmienione = p.wykonaj(zapis, parametry);
    }
    t.zatwierdz();
    return zmienione;
}

int UsunZeStemplami(Polaczenie& p, const QString& numery, const QVariantList& parametry) {
    Transakcja t(p);
    Dni dni;
    int usuniete = 0;
    {
        const Zbieranie zbieranie(dni);
        const BezWyzwalaczy bez(p);
        // The pair is taken in the statement's own pass, from the row it deletes next.
        usuniete = p.wykonaj(QStringLiteral("DELETE FROM Wyciagi WHERE Numer IN (%1) AND klient_dzien_usuniety(NrRach, Data_ksiegowania)")
                                 .arg(numery),
                             parametry);
    }
    dni.ostempluj(p, nastepnaZmiana(p));
    t.zatwierdz();
    return usuniete;
}

int zarejestrujStempleWyciagow(sqlite3* db) {
    return sqlite3_create_function_v2(db, "klient_dzien_usuniety", 2, SQLITE_UTF8, nullptr, &dzienUsuniety, nullptr, nullptr, nullptr);
}

} // namespace klient::db
