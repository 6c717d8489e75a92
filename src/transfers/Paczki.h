#pragma once
// Packages (`Paczki`): transfers prepared together under one number and released
// together when the package is closed. The package list and the name dialog are thin
// forms over these functions; every value from the operator is bound, never spliced.
// Package numbers are the table's counter, kept whole (no 16-bit limit). Database
// failures are thrown to the caller.
#include "transfers/SumyListy.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// The text of datPaczki and its values: in the queue view the open packages of every
// operator (right 14) or of the operator alone; in an archive view every package.
// Newest first.
struct TekstPaczek {
    QString sql;
    QVariantList parametry;
};
TekstPaczek ZapytaniePaczek(bool kolejka, bool prawo14, qint64 numerOperatora);

// "&Dodaj": a package named "Nowa paczka", open, of the logged-in operator, added now.
qint64 DodajPaczke(db::Polaczenie& p);
// "&Identyfikator": the name (its first 50 characters), stored as typed.
void ZmienNazwePaczki(db::Polaczenie& p, qint64 numer, const QString& nazwa);
// The package's debit account ("" for none).
void UstawRachunekPaczki(db::Polaczenie& p, qint64 numer, const QString& rachunek);
// The payroll flag (`Place`).
void UstawPlacePaczki(db::Polaczenie& p, qint64 numer, bool place);
// "&Usuń" after "Usunąć paczkę?": refused with "Uwaga paczka zawiera przelewy" while any
// transfer refers to the package. True when it was deleted.
bool UsunPaczke(db::Polaczenie& p, qint64 numer);

// Every transfer of the package, in any state, by currency (marked and unmarked).
SumyWalut SumujPaczke(db::Polaczenie& p, qint64 numer);
// The sums message; with `zamykanie` the close question first ("Zamknąć paczkę z
// przelewami?", default No) and true only for Yes; without it an OK box and false.
bool Sumuj(db::Polaczenie& p, qint64 numer, bool zamykanie);

// True when some account of the client is confidential.
bool JestRachunekPoufny(db::Polaczenie& p);

// "OK" of the package list: hands the current package of `paczki` (over datPaczki) back
// through TrybOkna, TekstDialogu, RachunekPaczki and PaczkaPlac.
void OddajPaczke(const db::Recordset& paczki);

// The currencies of the package's transfers (blanks trimmed), in order.
QStringList WalutyPaczki(db::Polaczenie& p, qint64 numer);
// A package takes transfers of one currency: "" when a transfer in `waluta` may join
// package `numer` (the transfer `numerPrzelewu` itself aside), else the message that
// refuses it.
QString OdmowaWalutyCzlonka(db::Polaczenie& p, qint64 numer, const QString& waluta, qint64 numerPrzelewu);

// Said when the package was closed or deleted on another terminal meanwhile.
inline const QString KomunikatPaczkiZamknietej =
    QStringLiteral("Paczka została już zamknięta lub usunięta na innym stanowisku.");

// True while package `numer` is open (neither closed nor deleted). A write that puts
// transfers into a package asks it inside its own write transaction, so that a close on
// another terminal cannot come between the check and the write.
bool PaczkaOtwarta(db::Polaczenie& p, qint64 numer);
// The same for the current row of `rs` (over `Przelewy`): true unless the row stands as a
// member of an open package (`NumerPaczki` set, `Zamknieta` false) whose package is no
// longer open.
bool PaczkaWierszaOtwarta(db::Polaczenie& p, const db::Recordset& rs);
// Shows KomunikatPaczkiZamknietej.
void PokazPaczkeZamknieta();

// Stores a write that puts the current row of `przelewy` (over `Przelewy`, opened on `p`)
// into a package or keeps it there: in one write transaction on `p`, PaczkaWierszaOtwarta
// asked first, then `zapis` run (the rows that go with it and the row itself last; when
// empty, the current row's pending changes alone). A row in no package, or one standing in
// a closed package already, is written as it is. A package closed or deleted meanwhile
// on another terminal: nothing is written, the row stays pending as it was, the message
// KomunikatPaczkiZamknietej is shown once the transaction is over, and false is returned.
// Failures of the write are thrown with the transaction rolled back.
bool ZapiszWPaczce(db::Polaczenie& p, db::Recordset& przelewy, const std::function<void()>& zapis = {});

// Closes the package: the sums question; for a payroll package, when the operator
// agrees, the collective transfer from the main account to the confidential account and
// every queued member debited from the confidential account; then the package and every
// transfer of it closed. The questions come first; then, in one write transaction, the
// package is checked open again and closed with the collective transfer and its members,
// over every transfer of the package in the database (whatever a list shows). A package
// closed or deleted meanwhile on another terminal, or one holding transfers of two
// currencies, is refused with a message and nothing is written. True when it was closed.
bool ZamknijPaczke(db::Polaczenie& p, qint64 numer);

} // namespace klient::przelewy
