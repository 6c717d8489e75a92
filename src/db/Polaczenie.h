#pragma once
// One connection to the encrypted database (RAII over sqlite3*). The key is set
// before anything else; the Polish collation "PL" is registered on every connection;
// the rollback journal and a busy timeout let several terminals share one file.
//
// Values cross this boundary as QVariant: a null QVariant is NULL, integers are
// qint64, REAL is double, TEXT is QString, BLOB is QByteArray. QDate binds as
// "yyyy-MM-dd", QDateTime as "yyyy-MM-dd HH:mm:ss", bool as 1/0.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace klient::db {

class Zapytanie;

class Polaczenie {
public:
    Polaczenie() = default;
    ~Polaczenie();
    Polaczenie(const Polaczenie&) = delete;
    Polaczenie& operator=(const Polaczenie&) = delete;

    // Opens (or creates, when `utworz`) the file under the key. Throws BladBazy when the
    // file cannot be opened or the key does not fit (the file is then not left open).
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
    sqlite3* db_ = nullptr;
    QString sciezka_;
    int poziom_ = 0;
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
    Zapytanie& bindAll(const QVariantList& parametry);
    bool krok();                                            // true while a row is ready
    void reset();
    int liczbaKolumn() const;
    QString nazwaKolumny(int i) const;
    QVariant wartosc(int i) const;
    qint64 liczba(int i) const;
    QString tekst(int i) const;
    bool jestNull(int i) const;
    sqlite3_stmt* uchwyt() const { return st_; }

private:
    const Polaczenie* p_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// The collation used for every text column: case-insensitive, Polish alphabetical order.
int porownajPL(const QString& a, const QString& b);

} // namespace klient::db
