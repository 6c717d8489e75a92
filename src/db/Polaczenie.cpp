#include "db/Polaczenie.h"

#include "common/base/Bledy.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

namespace klient::db {

namespace {

// Primary weight of a character in Polish alphabetical order, case folded.
// Letters of the Polish alphabet get their own places; other accented letters sort
// with their base letter; everything else sorts by code point before the digits.
int waga(QChar c) {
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

int kolacjaPL(void*, int n1, const void* s1, int n2, const void* s2) {
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    // Fast path: both plain ASCII.
    int i = 0;
    for (; i < n1 && i < n2; ++i) {
        if (a[i] >= 128 || b[i] >= 128) break;
        const int wa = waga(QChar(a[i])), wb = waga(QChar(b[i]));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if ((i == n1 || i == n2) && (i == n1 || a[i] < 128) && (i == n2 || b[i] < 128))
        return (n1 - i) == (n2 - i) ? 0 : (n1 < n2 ? -1 : 1);
    return porownajPL(QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i),
                      QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i));
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

} // namespace

int porownajPL(const QString& a, const QString& b) {
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const int wa = waga(a[i]), wb = waga(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Polaczenie::~Polaczenie() { zamknij(); }

void Polaczenie::otworz(const QString& sciezka, const QByteArray& klucz, bool utworz) {
    zamknij();
    sqlite3* db = nullptr;
    const int flagi = SQLITE_OPEN_READWRITE | (utworz ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(utf8(sciezka).constData(), &db, flagi, nullptr);
    if (rc != SQLITE_OK) {
        const QString opis = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw BladBazy(rc, opis + QStringLiteral(": ") + sciezka, QStringLiteral("SQLite"));
    }
    rc = sqlite3_key(db, klucz.constData(), static_cast<int>(klucz.size()));
    if (rc == SQLITE_OK) {
        // Reading the schema proves the key; a wrong key reads as "file is not a database".
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 10000);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "PL", SQLITE_UTF8, nullptr, &kolacjaPL, nullptr);
    if (rc != SQLITE_OK) {
        const QString opis = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw BladBazy(rc, opis + QStringLiteral(": ") + sciezka, QStringLiteral("SQLite"));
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
    throw BladBazy(kod, opis, QStringLiteral("SQLite"));
}

void Polaczenie::wykonaj(const QString& sql) {
    if (!db_) rzucBlad(SQLITE_MISUSE);
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, utf8(sql).constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString opis = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw BladBazy(rc, opis + QStringLiteral(" (") + sql.left(200) + QLatin1Char(')'), QStringLiteral("SQLite"));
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
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st_, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(st_, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            rc = sqlite3_bind_int64(st_, i, v.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float:
            rc = sqlite3_bind_double(st_, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(st_, i, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray b = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            rc = sqlite3_bind_text(st_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray b = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text(st_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QTime: {
            const QByteArray b = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text(st_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray b = v.toString().toUtf8();
            rc = sqlite3_bind_text(st_, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) p_->rzucBlad(rc, QStringLiteral("bind %1").arg(i));
    return *this;
}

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

} // namespace klient::db
