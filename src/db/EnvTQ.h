#pragma once
// The shared data environment: one shared connection `dbBaza` for the program's
// life and the catalogue of named commands, each with its result set.
#include "db/Polaczenie.h"

#include <QByteArray>
#include <QString>

namespace klient::db {

class EnvTQ {
public:
    static EnvTQ& instance();

    // Names the database file and its key; the connection opens on first use.
    // The key stays in memory only, for reopening after a copy or compaction.
    void ustawBaze(const QString& sciezka, const QByteArray& klucz);
    const QString& sciezkaBazy() const { return sciezka_; }

    // The shared connection, opened when it is closed.
    Polaczenie& dbBaza();
    bool polaczona() const { return db_.otwarta(); }      // State == 1
    void otworz();
    // Closes every open result set of the environment, then the connection.
    void zamknij();

    // For tests: forgets the database and closes everything.
    void reset();

private:
    EnvTQ() = default;
    Polaczenie db_;
    QString sciezka_;
    QByteArray klucz_;
};

inline EnvTQ& Env() { return EnvTQ::instance(); }

} // namespace klient::db
