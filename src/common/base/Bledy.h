#pragma once
// The typed failures that logic throws and every entry point hands to ObslugaBledu.
#include <QString>
#include <stdexcept>

namespace klient {

class Blad : public std::runtime_error {
public:
    Blad(long numer, QString opis, QString zrodlo = QString())
        : std::runtime_error(opis.toStdString()), numer_(numer), opis_(std::move(opis)), zrodlo_(std::move(zrodlo)) {}
    long numer() const { return numer_; }
    const QString& opis() const { return opis_; }
    const QString& zrodlo() const { return zrodlo_; }
private:
    long numer_;
    QString opis_;
    QString zrodlo_;
};

// A database error: `numer` is the engine's result code (or one of the codes below).
class BladBazy : public Blad {
public:
    using Blad::Blad;
    // The database was busy or locked by another connection: the work may be repeated.
    virtual bool zajeta() const { return false; }
    // The disk under the database is full or failing: the description says so and names
    // the folder.
    virtual bool dysk() const { return false; }
    // The row an optimistic update or delete aimed at was changed or deleted by another user.
    static constexpr long ZmienionyPrzezInnego = -2147217864;
};

class BladPliku : public Blad { public: using Blad::Blad; };
class BladFormatu : public Blad { public: using Blad::Blad; };

} // namespace klient
