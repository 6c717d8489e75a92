#include "db/Polaczenie.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "db/Kursor.h"
#include "db/PlikiSilnika.h"
#include "db/PunktPrzerwania.h"
#include "db/StempleWyciagow.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "common/base/ObslugaBledu.h"
#include "common/base/ZapisPliku.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>
#include <chrono>
#include <random>
#include <thread>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace klient::db {

namespace {

// Primary weight of a character in Polish alphabetical order, case folded.
// Letters of the Polish alphabet get their own places; other accented letters sort
// with their base letter; everything else sorts by code point before the digits.
int wagaLiczona(QChar c) {
    static const QString alfabet = QStringLiteral("AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ");
    const char16_t u = c.unicode();
    if (u < 128) {
        if (u >= 'a' && u <= 'z') c = QChar(u - 32);
        else if (u >= '0' && u <= '9') return 1000 + (u - '0');
        else if (!(u >= 'A' && u <= 'Z')) return u;                 // punctuation, blanks: before digits
    } else {
        c = c.toUpper();
    }
    int i = alfabet.indexOf(c);
    if (i < 0) {
        const QString d = c.decomposition();
        if (!d.isEmpty()) i = alfabet.indexOf(d.at(0).toUpper());
    }
    if (i >= 0) return 2000 + i;
    return 3000 + c.unicode();
}

// The weights of the code units up to the end of Latin Extended-B (every letter the
// program's texts hold), worked out once; the rest are worked out when met.
constexpr char16_t KoniecTablicyWag = 0x250;

int waga(char16_t u) {
    static const auto tablica = [] {
        std::array<int, KoniecTablicyWag> t{};
        for (char16_t i = 0; i < KoniecTablicyWag; ++i) t[i] = wagaLiczona(QChar(i));
        return t;
    }();
    return u < KoniecTablicyWag ? tablica[u] : wagaLiczona(QChar(u));
}

// The UTF-16 code units of UTF-8 text, one by one (a character beyond the first plane
// gives its two surrogates), as QString::fromUtf8 would give them; -1 for bytes that are
// not UTF-8.
class JednostkiUtf8 {
public:
    JednostkiUtf8(const void* s, int n) : p_(static_cast<const unsigned char*>(s)), k_(p_ + n) {}
    bool koniec() const { return niski_ == 0 && p_ == k_; }
    int nastepna() {
        if (niski_) return std::exchange(niski_, char16_t(0));
        const unsigned c = *p_++;
        if (c < 0x80) return static_cast<int>(c);
        int dalszych;
        unsigned kod;
        if (c >= 0xC2 && c <= 0xDF) dalszych = 1, kod = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) dalszych = 2, kod = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) dalszych = 3, kod = c & 0x07;
        else return -1;
        if (k_ - p_ < dalszych) return -1;
        for (int i = 0; i < dalszych; ++i) {
            const unsigned b = *p_++;
            if ((b & 0xC0) != 0x80) return -1;
            kod = (kod << 6) | (b & 0x3F);
        }
        if ((dalszych == 2 && (kod < 0x800 || (kod >= 0xD800 && kod <= 0xDFFF)))
            || (dalszych == 3 && (kod < 0x10000 || kod > 0x10FFFF)))
            return -1;
        if (kod < 0x10000) return static_cast<int>(kod);
        kod -= 0x10000;
        niski_ = static_cast<char16_t>(0xDC00 + (kod & 0x3FF));
        return static_cast<int>(0xD800 + (kod >> 10));
    }

private:
    const unsigned char* p_;
    const unsigned char* k_;
    char16_t niski_ = 0;
};

// The engine's collation PL: porownajPL of the two texts, read in place.
int kolacjaPL(void*, int n1, const void* s1, int n2, const void* s2) {
    JednostkiUtf8 a(s1, n1), b(s2, n2);
    while (!a.koniec() && !b.koniec()) {
        const int ua = a.nastepna(), ub = b.nastepna();
        if (ua < 0 || ub < 0)
            return porownajPL(QString::fromUtf8(static_cast<const char*>(s1), n1),
                              QString::fromUtf8(static_cast<const char*>(s2), n2));
        if (ua == ub) continue;
        const int wa = waga(static_cast<char16_t>(ua)), wb = waga(static_cast<char16_t>(ub));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.koniec() == b.koniec()) return 0;
    return a.koniec() ? -1 : 1;
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Whether the engine's failure (`kod`: its extended result code, `blad`: the system's
// errno of the failed call) is one of the disk under the database: a full disk (a full
// database file is one: the engine has no other limit on its size here), a failed read
// or write, a file that could not be made or opened for want of room or a sound disk.
bool bladDysku(int kod, int blad) {
    switch (kod & 0xff) {
    case SQLITE_FULL: return true;
    case SQLITE_IOERR: return kod != SQLITE_IOERR_NOMEM;
    case SQLITE_CANTOPEN: return blad == ENOSPC || blad == EDQUOT || blad == EIO || blad == EROFS;
    default: return false;
    }
}

// Such a failure in the operator's words, naming the database's folder.
QString opisBleduDysku(int kod, int blad, const QString& plik) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(plik).absolutePath());
    if (kod == SQLITE_IOERR_READ || kod == SQLITE_IOERR_SHORT_READ)
        return QStringLiteral("Nie można odczytać bazy danych w folderze %1: błąd urządzenia przy odczycie (opis systemu: %2)")
            .arg(folder, QString::fromLocal8Bit(std::strerror(blad ? blad : EIO)));
    if ((kod & 0xff) == SQLITE_FULL) blad = blad == EDQUOT ? EDQUOT : ENOSPC;
    return QStringLiteral("Nie można zapisać bazy danych w folderze %1: %2").arg(folder, PrzyczynaBleduZapisu(blad ? blad : EIO));
}

} // namespace

int porownajPL(const QString& a, const QString& b) {
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const int wa = waga(a[i].unicode()), wb = waga(b[i].unicode());
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Polaczenie::~Polaczenie() { zamknij(); }

long numerBledu(int kod) {
    switch (kod & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
        return BladOgolnyDostawcy;
    default:
        return kod & 0xff;
    }
}

BladSilnika::BladSilnika(int kod, const QString& opis)
    : BladBazy(numerBledu(kod), opis, QStringLiteral("SQLite")), kod_(kod) {}

BladSilnika::BladSilnika(int kod, const QString& opis, int bladSystemu, const QString& plik)
    : BladSilnika(kod, bladDysku(kod, bladSystemu) ? opisBleduDysku(kod, bladSystemu, plik) : opis) {
    dysk_ = bladDysku(kod, bladSystemu);
}

bool BladSilnika::zajeta() const { return (kod_ & 0xff) == SQLITE_BUSY || (kod_ & 0xff) == SQLITE_LOCKED; }

namespace {

qint64 milisekundy() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A writer's pauses while it waits for readers: short for this long, then as any other.
constexpr int PauzaZapisuMs = 2;
constexpr qint64 PoczatekGestegoCzekaniaMs = 250;

// A pause of 1 .. 2^proba ms (at most `najdluzej`), drawn afresh each time, so that
// terminals waiting for one lock do not wake in step and none is starved.
int pauzaMs(int proba, int najdluzej) {
    thread_local std::minstd_rand los{std::random_device{}()};
    const int gora = std::min(1 << std::min(proba, 6), najdluzej);
    return 1 + static_cast<int>(los() % static_cast<unsigned>(gora));
}

// The failure `rc` of the connection `db` to `plik`, with the engine's extended code and
// the system's errno of its failed call (taken before the connection closes).
BladSilnika bladPolaczenia(sqlite3* db, int rc, const QString& opis, const QString& plik) {
    int kod = rc;
    int blad = 0;
    if (db) {
        const int rozszerzony = sqlite3_extended_errcode(db);
        if ((rozszerzony & 0xff) == (rc & 0xff)) kod = rozszerzony;
        blad = sqlite3_system_errno(db);
    }
    // A function of the engine that writes (the export of a whole database) reports a
    // failure of the disk as a plain error carrying the engine's own text of it.
    if ((kod & 0xff) == SQLITE_ERROR)
        for (const int wewnetrzny : {SQLITE_FULL, SQLITE_IOERR})
            if (opis.startsWith(QString::fromUtf8(sqlite3_errstr(wewnetrzny)))) kod = wewnetrzny;
    // A file the engine reaches through a folder's descriptor is named as the operator knows it.
    const QString nazwa = NazwaDlaOperatora(plik);
    return BladSilnika(kod, nazwa == plik ? opis : QString(opis).replace(plik, nazwa), blad, nazwa);
}

// Opens the file and proves the key with pages of `strona` bytes (0: the engine's own
// default). The busy handler goes in first: the key check already reads the file, and
// another terminal's commit must be waited for, not taken for a failure. The handle is
// returned open, or closed with the error thrown.
sqlite3* otworzZKluczem(const QString& sciezka, const QByteArray& klucz, int flagi, int strona,
                        int (*czekaj)(void*, int), void* polaczenie) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8(sciezka).constData(), &db, flagi, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(db, 1);
    if (rc == SQLITE_OK) rc = sqlite3_busy_handler(db, czekaj, polaczenie);
    if (rc == SQLITE_OK) rc = sqlite3_key(db, klucz.constData(), static_cast<int>(klucz.size()));
    if (rc == SQLITE_OK && strona > 0) {
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(strona) + ";";
        rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    // Reading the schema proves the key; a wrong key reads as "file is not a database".
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString opis = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        const BladSilnika b = bladPolaczenia(db, rc, opis + QStringLiteral(": ") + sciezka, sciezka);
        sqlite3_close(db);
        throw b;
    }
    return db;
}

// Whether the connection holds the write lock of its database (a lock the engine keeps
// in its file; asked of the file, without a system call).
bool trzymaZapis(sqlite3* db) {
    int zamek = SQLITE_LOCK_NONE;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_LOCKSTATE, &zamek) == SQLITE_OK
        && zamek >= SQLITE_LOCK_RESERVED;
}

} // namespace

int Polaczenie::czekaj(void* polaczenie, int proba) {
    auto* p = static_cast<Polaczenie*>(polaczenie);
    const qint64 teraz = milisekundy();
    if (proba == 0) p->poczatekOczekiwania_ = teraz;
    const qint64 czeka = teraz - p->poczatekOczekiwania_;
    if (czeka >= p->limitOczekiwania_) return 0;
    // A writer that holds its write lock waits for readers to let the file go (its commit,
    // or pages it spills): it then holds the lock that keeps new readers out, so while it
    // sleeps a walk in pieces that has let go cannot take its next piece. Such a walk lets
    // go within a piece's time: the first moments are looked at finely. A writer still
    // waiting for another terminal's write lock or commit holds nobody back; that wait may
    // be long, and every look at the file is a lock request: it keeps the usual pauses.
    const bool zapis = czeka < PoczatekGestegoCzekaniaMs && trzymaZapis(p->db_);
    if (zapis) punktPrzerwania("czekanie-na-czytajacych");
    std::this_thread::sleep_for(std::chrono::milliseconds(pauzaMs(proba, zapis ? PauzaZapisuMs : p->najdluzszaPauza_)));
    return 1;
}

void Polaczenie::ustawLimitOczekiwania(int ms) { limitOczekiwania_ = std::max(0, ms); }

void Polaczenie::ustawNajdluzszaPauze(int ms) { najdluzszaPauza_ = std::clamp(ms, 1, 64); }

void Polaczenie::otworz(const QString& sciezka, const QByteArray& klucz, bool utworz) {
    zamknij();
    if (!ChronPlikiSilnika())
        throw BladSilnika(SQLITE_CANTOPEN, QStringLiteral("Silnik bazy danych nie pozwala chronić swoich plików: ") + sciezka);
    // The engine follows a link at the name, so it may make a file only where nothing is
    // (an empty file made beforehand is a new database as well): never the file a link
    // points at. The files it attaches are opened with these flags too.
    struct stat jest {};
    const bool tworzy = utworz && ::lstat(QFile::encodeName(sciezka).constData(), &jest) != 0 && errno == ENOENT;
    const int flagi = SQLITE_OPEN_READWRITE | (tworzy ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const QFileInfo plik(sciezka);
    const bool nowa = utworz && (!plik.exists() || plik.size() == 0);
    sqlite3* db = nullptr;
    if (nowa) {
        db = otworzZKluczem(sciezka, klucz, flagi, RozmiarStronyNowejBazy, &Polaczenie::czekaj, this);
        const QByteArray pragma = "PRAGMA page_size = " + QByteArray::number(RozmiarStronyNowejBazy) + ";";
        const int rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const BladSilnika b = bladPolaczenia(db, rc, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + sciezka, sciezka);
            sqlite3_close(db);
            throw b;
        }
    } else if (plik.size() % RozmiarStronyNowejBazy == 0) {
        // A file made by this program, or an older one of 1024-byte pages that happens
        // to fill whole larger pages: the larger size is tried first.
        try {
            db = otworzZKluczem(sciezka, klucz, flagi, RozmiarStronyNowejBazy, &Polaczenie::czekaj, this);
        } catch (const BladSilnika& e) {
            if ((e.kod() & 0xff) != SQLITE_NOTADB) throw;
            db = otworzZKluczem(sciezka, klucz, flagi, 0, &Polaczenie::czekaj, this);
        }
    } else {
        db = otworzZKluczem(sciezka, klucz, flagi, 0, &Polaczenie::czekaj, this);
    }
    int rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "PL", SQLITE_UTF8, nullptr, &kolacjaPL, nullptr);
    if (rc == SQLITE_OK) rc = zarejestrujOdciskWiersza(db);
    if (rc == SQLITE_OK) rc = zarejestrujStempleWyciagow(db);
    if (rc != SQLITE_OK) {
        const BladSilnika b = bladPolaczenia(db, rc, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + sciezka, sciezka);
        sqlite3_close(db);
        throw b;
    }
    db_ = db;
    sciezka_ = sciezka;
    poziom_ = 0;
}

void Polaczenie::zamknij() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    poziom_ = 0;
}

void Polaczenie::rzucBlad(int kod, const QString& kontekst) const {
    QString opis = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("Połączenie z bazą jest zamknięte");
    if (!kontekst.isEmpty()) opis += QStringLiteral(" (") + kontekst + QLatin1Char(')');
    // The extended code says more (which constraint, which I/O step).
    if (db_ && kod != SQLITE_MISUSE) throw bladPolaczenia(db_, kod, opis, sciezka_);
    throw BladSilnika(kod, opis);
}

int Polaczenie::rozmiarStrony() const { return static_cast<int>(wartosc(QStringLiteral("PRAGMA page_size")).toLongLong()); }

void Polaczenie::wykonaj(const QString& sql) {
    if (!db_) rzucBlad(SQLITE_MISUSE);
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, utf8(sql).constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString opis = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw bladPolaczenia(db_, rc, opis + QStringLiteral(" (") + sql.left(200) + QLatin1Char(')'), sciezka_);
    }
}

int Polaczenie::wykonaj(const QString& sql, const QVariantList& parametry) {
    Zapytanie z(*this, sql);
    z.bindAll(parametry);
    while (z.krok()) {}
    return zmienionych();
}

Zapytanie Polaczenie::przygotuj(const QString& sql) const { return Zapytanie(*this, sql); }

QVariant Polaczenie::wartosc(const QString& sql, const QVariantList& parametry) const {
    Zapytanie z(*this, sql);
    z.bindAll(parametry);
    if (!z.krok()) return {};
    return z.wartosc(0);
}

qint64 Polaczenie::ostatniRowid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int Polaczenie::zmienionych() const { return db_ ? sqlite3_changes(db_) : 0; }

int Polaczenie::BeginTrans() {
    if (poziom_ == 0) wykonaj(QStringLiteral("BEGIN IMMEDIATE"));
    else wykonaj(QStringLiteral("SAVEPOINT tq%1").arg(poziom_ + 1));
    return ++poziom_;
}

void Polaczenie::CommitTrans() {
    if (poziom_ == 0) rzucBlad(SQLITE_MISUSE, QStringLiteral("CommitTrans bez transakcji"));
    if (poziom_ == 1) wykonaj(QStringLiteral("COMMIT"));
    else wykonaj(QStringLiteral("RELEASE tq%1").arg(poziom_));
    --poziom_;
}

void Polaczenie::RollbackTrans() {
    if (poziom_ == 0) rzucBlad(SQLITE_MISUSE, QStringLiteral("RollbackTrans bez transakcji"));
    if (poziom_ == 1) {
        --poziom_;
        if (!sqlite3_get_autocommit(db_)) wykonaj(QStringLiteral("ROLLBACK"));
        return;
    }
    const QString sp = QStringLiteral("tq%1").arg(poziom_);
    --poziom_;
    wykonaj(QStringLiteral("ROLLBACK TO ") + sp + QStringLiteral("; RELEASE ") + sp);
}

bool Polaczenie::maTabele(const QString& tabela) const {
    return wartosc(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {tabela}).isValid();
}

QStringList Polaczenie::kolumny(const QString& tabela) const {
    QStringList wynik;
    // The table name goes into the pragma quoted as an identifier.
    QString q = tabela;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Zapytanie z(*this, QStringLiteral("PRAGMA table_info(\"") + q + QStringLiteral("\")"));
    while (z.krok()) wynik << z.tekst(1);
    return wynik;
}

// ---------------------------------------------------------------------------

Zapytanie::Zapytanie(const Polaczenie& p, const QString& sql) : p_(&p) {
    if (!p.uchwyt()) p.rzucBlad(SQLITE_MISUSE);
    const QByteArray s = utf8(sql);
    const int rc = sqlite3_prepare_v2(p.uchwyt(), s.constData(), static_cast<int>(s.size()), &st_, nullptr);
    if (rc != SQLITE_OK) p.rzucBlad(rc, sql.left(200));
}

Zapytanie::~Zapytanie() { sqlite3_finalize(st_); }

Zapytanie::Zapytanie(Zapytanie&& o) noexcept : p_(o.p_), st_(o.st_) { o.st_ = nullptr; }

Zapytanie& Zapytanie::operator=(Zapytanie&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(st_);
        p_ = o.p_;
        st_ = o.st_;
        o.st_ = nullptr;
    }
    return *this;
}

Zapytanie& Zapytanie::bind(int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return bindNull(i);
    if (v.metaType() == QMetaType::fromType<Kwota>()) return bind(i, v.value<Kwota>());
    switch (v.typeId()) {
    case QMetaType::Bool: return bindLiczba(i, v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return bindLiczba(i, v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return bindRzeczywista(i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return bindBlob(i, b.constData(), static_cast<int>(b.size()));
    }
    default: break;
    }
    QString t;
    switch (v.typeId()) {
    case QMetaType::QDate: t = DataISO(v.toDate()); break;
    case QMetaType::QDateTime: t = DataBazy(v.toDateTime()); break;
    case QMetaType::QTime: t = v.toTime().toString(QStringLiteral("HH:mm:ss")); break;
    default: t = v.toString();
    }
    const QByteArray b = t.toUtf8();
    return bindTekst(i, b.constData(), static_cast<int>(b.size()));
}

Zapytanie& Zapytanie::bind(int i, Kwota k) { return bindLiczba(i, k.jednostki()); }

Zapytanie& Zapytanie::bindNull(int i) {
    const int rc = sqlite3_bind_null(st_, i);
    if (rc != SQLITE_OK) p_->rzucBlad(rc, QStringLiteral("bind %1").arg(i));
    return *this;
}

Zapytanie& Zapytanie::bindLiczba(int i, qint64 v) {
    const int rc = sqlite3_bind_int64(st_, i, v);
    if (rc != SQLITE_OK) p_->rzucBlad(rc, QStringLiteral("bind %1").arg(i));
    return *this;
}

Zapytanie& Zapytanie::bindRzeczywista(int i, double v) {
    const int rc = sqlite3_bind_double(st_, i, v);
    if (rc != SQLITE_OK) p_->rzucBlad(rc, QStringLiteral("bind %1").arg(i));
    return *this;
}

Zapytanie& Zapytanie::bindTekst(int i, const char* utf8, int bajty) {
    const int rc = sqlite3_bind_text(st_, i, utf8 ? utf8 : "", bajty, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) p_->rzucBlad(rc, QStringLiteral("bind %1").arg(i));
    return *this;
}

Zapytanie& Zapytanie::bindBlob(int i, const void* dane, int bajty) {
    const int rc = sqlite3_bind_blob(st_, i, dane, bajty, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) p_->rzucBlad(rc, QStringLiteral("bind %1").arg(i));
    return *this;
}

int Zapytanie::liczbaParametrow() const { return sqlite3_bind_parameter_count(st_); }

QString Zapytanie::sql() const { return QString::fromUtf8(sqlite3_sql(st_)); }

Zapytanie& Zapytanie::bindAll(const QVariantList& parametry) {
    for (int i = 0; i < parametry.size(); ++i) bind(i + 1, parametry[i]);
    return *this;
}

bool Zapytanie::krok() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    p_->rzucBlad(rc, QString::fromUtf8(sqlite3_sql(st_)).left(200));
}

void Zapytanie::reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int Zapytanie::liczbaKolumn() const { return sqlite3_column_count(st_); }

QString Zapytanie::nazwaKolumny(int i) const { return QString::fromUtf8(sqlite3_column_name(st_, i)); }

QVariant Zapytanie::wartosc(int i) const {
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st_, i));
    case SQLITE_TEXT: return QVariant(tekst(i));
    case SQLITE_BLOB: {
        const auto* d = static_cast<const char*>(sqlite3_column_blob(st_, i));
        return QVariant(QByteArray(d, sqlite3_column_bytes(st_, i)));
    }
    default: return QVariant();
    }
}

qint64 Zapytanie::liczba(int i) const { return sqlite3_column_int64(st_, i); }

QString Zapytanie::tekst(int i) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st_, i)) : QString();
}

bool Zapytanie::jestNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

Zapytanie::Klasa Zapytanie::klasa(int i) const {
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER: return Klasa::Liczba;
    case SQLITE_FLOAT: return Klasa::Rzeczywista;
    case SQLITE_TEXT: return Klasa::Tekst;
    case SQLITE_BLOB: return Klasa::Blob;
    default: return Klasa::Null;
    }
}

double Zapytanie::rzeczywista(int i) const { return sqlite3_column_double(st_, i); }

const char* Zapytanie::dane(int i) const {
    if (sqlite3_column_type(st_, i) == SQLITE_BLOB) return static_cast<const char*>(sqlite3_column_blob(st_, i));
    return reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
}

int Zapytanie::bajty(int i) const { return sqlite3_column_bytes(st_, i); }

namespace {
QString tekstC(const char* t) { return t ? QString::fromUtf8(t) : QString(); }
} // namespace

QString Zapytanie::tabelaKolumny(int i) const { return tekstC(sqlite3_column_table_name(st_, i)); }
QString Zapytanie::zrodloKolumny(int i) const { return tekstC(sqlite3_column_origin_name(st_, i)); }
QString Zapytanie::typKolumny(int i) const { return tekstC(sqlite3_column_decltype(st_, i)); }

} // namespace klient::db
