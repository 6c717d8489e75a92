#include "db/EnvTQ.h"

#include "common/base/Bledy.h"

namespace klient::db {

struct EnvTQ::Polecenie {};

EnvTQ::EnvTQ() = default;
EnvTQ::~EnvTQ() = default;

EnvTQ& EnvTQ::instance() {
    static EnvTQ env;
    return env;
}

void EnvTQ::ustawBaze(const QString& sciezka, const QByteArray& klucz) {
    if (sciezka != sciezka_ || klucz != klucz_) zamknij();
    sciezka_ = sciezka;
    klucz_ = klucz;
}

Polaczenie& EnvTQ::dbBaza() {
    if (!db_.otwarta()) otworz();
    return db_;
}

void EnvTQ::otworz() {
    if (db_.otwarta()) return;
    if (sciezka_.isEmpty())
        throw BladBazy(-1, QStringLiteral("Nie wskazano pliku bazy danych"), QStringLiteral("EnvTQ"));
    db_.otworz(sciezka_, klucz_, false);
}

void EnvTQ::zamknij() {
    db_.zamknij();
}

void EnvTQ::reset() {
    zamknij();
    sciezka_.clear();
    klucz_.clear();
}

} // namespace klient::db
