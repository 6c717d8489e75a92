#pragma once
// One connection to the encrypted database (RAII over sqlite3*). The key is set
// before anything else; the Polish collation "PL" is registered on every connection;
// the rollback journal and a busy timeout let several terminals share one file.
//
// Values cross this boundary as QVariant: a null QVariant is NULL, integers are
// qint64, REAL is double, TEXT is QString, BLOB is QByteArray. One binding serves every
// statement of the program, the result sets' included: QDate binds as "yyyy-MM-dd",
// QDateTime in the stored form of DataBazy (the date alone at midnight), bool as 1/0,
// a Kwota as its ten-thousandths.
#include "common/base/Bledy.h"
#include "common/base/Kwota.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace klient::db {

class Zapytanie;

// A failure the engine reported. numer() is the number the error handler tells apart:
// a refused constraint (a duplicate transfer number among them), a busy or locked
// database, a failed read or write and a damaged file carry the provider's generic
// failure 0x80004005, as they did with the engine before; other failures carry the
// engine's own result code. kod() is always the engine's extended result code.
class BladSilnika : public BladBazy {
public:
    BladSilnika(int kod, const QString& opis);
    // A failure of the connection to the file `plik`, with the system's errno of the
    // engine's failed call: a failure of the disk under the database (a full disk, a
    // failed read or write, a file that could not be made there for want of room) is
    // described in the operator's words with the database's folder instead of `opis`.
    BladSilnika(int kod, const QString& opis, int bladSystemu, const QString& plik);
    int kod() const { return kod_; }
    bool zajeta() const override;
    bool dysk() const override { return dysk_; }

private:
    int kod_;
    bool dysk_ = false;
};

// The number the error handler receives for an engine result code.
long numerBledu(int kodSilnika);

// Page size of a database this program creates (pages of older files are kept).
inline constexpr int RozmiarStronyNowejBazy = 4096;

class Polaczenie {
public:
    Polaczenie() = default;
    ~Polaczenie();
    Polaczenie(const Polaczenie&) = delete;
    Polaczenie& operator=(const Polaczenie&) = delete;

    // Opens (or creates, when `utworz` and nothing is at the name: an empty file made
    // beforehand is taken for a new database, and a link is never made to name a new file;
    // the files attached to the connection are opened the same way) the file under the
    // key. Throws BladBazy when the
    // file cannot be opened or the key does not fit (the file is then not left open).
    // A new (absent or empty) file gets pages of RozmiarStronyNowejBazy; an existing one
    // is read with the page size it was made with. The connection is used from one
    // thread only, so it is opened without the engine's per-call mutex. A busy database
    // is waited for with randomised pauses up to limitOczekiwania().
    void otworz(const QString& sciezka, const QByteArray& klucz, bool utworz = false);
    void zamknij();
    bool otwarta() const { return db_ != nullptr; }
    const QString& sciezka() const { return sciezka_; }
    sqlite3* uchwyt() const { return db_; }

    // Runs SQL text made by the program from its own constants (one or more statements).
    void wykonaj(const QString& sql);
    // Runs one statement with bound parameters; returns the number of rows changed.
    int wykonaj(const QString& sql, const QVariantList& parametry);
    Zapytanie przygotuj(const QString& sql) const;
    // First column of the first row, or a null QVariant when there is no row.
    QVariant wartosc(const QString& sql, const QVariantList& parametry = {}) const;
    qint64 ostatniRowid() const;
    int zmienionych() const;
    int rozmiarStrony() const;                       // bytes per page of the main file

    // How long a statement, a begin or a commit waits for another terminal's lock
    // before it fails as busy (milliseconds).
    int limitOczekiwania() const { return limitOczekiwania_; }
    void ustawLimitOczekiwania(int ms);
    // The longest pause between two tries for a lock (milliseconds; the pauses grow from
    // 1 ms to it). A walk in pieces asks for a short one while it takes the lock for its
    // next piece: another terminal that commits often leaves it only short moments.
    int najdluzszaPauza() const { return najdluzszaPauza_; }
    void ustawNajdluzszaPauze(int ms);

    // Nested transactions: level 1 is BEGIN IMMEDIATE, deeper levels are savepoints.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int poziomTransakcji() const { return poziom_; }

    // Table and column catalogue.
    bool maTabele(const QString& tabela) const;                        // exact name
    QStringList kolumny(const QString& tabela) const;                  // in table order

    [[noreturn]] void rzucBlad(int kod, const QString& kontekst = QString()) const;

private:
    static int czekaj(void* polaczenie, int proba);

    sqlite3* db_ = nullptr;
    QString sciezka_;
    int poziom_ = 0;
    int limitOczekiwania_ = 30000;
    qint64 poczatekOczekiwania_ = 0;
    int najdluzszaPauza_ = 64;
};

// A prepared statement; move-only.
class Zapytanie {
public:
    Zapytanie() = default;
    Zapytanie(const Polaczenie& p, const QString& sql);
    ~Zapytanie();
    Zapytanie(Zapytanie&& o) noexcept;
    Zapytanie& operator=(Zapytanie&& o) noexcept;
    Zapytanie(const Zapytanie&) = delete;
    Zapytanie& operator=(const Zapytanie&) = delete;

    Zapytanie& bind(int indeks1, const QVariant& v);        // 1-based
    Zapytanie& bind(int indeks1, Kwota k);
    Zapytanie& bindAll(const QVariantList& parametry);
    // Values already in stored form (a result set's cells); text is UTF-8.
    Zapytanie& bindNull(int indeks1);
    Zapytanie& bindLiczba(int indeks1, qint64 v);
    Zapytanie& bindRzeczywista(int indeks1, double v);
    Zapytanie& bindTekst(int indeks1, const char* utf8, int bajty);
    Zapytanie& bindBlob(int indeks1, const void* dane, int bajty);
    int liczbaParametrow() const;
    bool krok();                                            // true while a row is ready
    void reset();                                           // also clears the bindings
    QString sql() const;

    // The current row.
    enum class Klasa { Null, Liczba, Rzeczywista, Tekst, Blob };
    int liczbaKolumn() const;
    QString nazwaKolumny(int i) const;
    QVariant wartosc(int i) const;
    Klasa klasa(int i) const;
    qint64 liczba(int i) const;
    double rzeczywista(int i) const;
    QString tekst(int i) const;
    // Text (UTF-8) or blob bytes of the column, valid until the next step or reset.
    const char* dane(int i) const;
    int bajty(int i) const;
    bool jestNull(int i) const;

    // Where a result column comes from: its table, its name there ("" for an
    // expression) and its declared type.
    QString tabelaKolumny(int i) const;
    QString zrodloKolumny(int i) const;
    QString typKolumny(int i) const;
    sqlite3_stmt* uchwyt() const { return st_; }

private:
    const Polaczenie* p_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// The collation used for every text column: case-insensitive, Polish alphabetical order.
int porownajPL(const QString& a, const QString& b);

} // namespace klient::db
