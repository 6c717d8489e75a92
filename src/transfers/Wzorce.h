#pragma once
// Templates of recurring transfers: named sets (`WykazWzorcow`) of template transfers
// (`Wzorzec`) holding only what a transfer says (names, accounts, sort codes, title,
// amount, currency, planned date, kind). A transfer becomes a template transfer and a
// template transfer becomes a new queued transfer by the one copy table below.
//
// Every operator sees every set; a template transfer debited from a confidential
// account is shown only to an operator with right 13, as its transfers are. Journal
// lines are written in the transaction of the change they describe. Database failures
// are thrown to the caller.
#include "common/base/Kwota.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>

namespace klient::db { class Recordset; class Polaczenie; }

namespace klient::przelewy {

// The query of one set's template transfers (numer bound first), ordered by recipient;
// without right 13 the confidential accounts' template transfers are left out.
struct TekstWzorcow {
    QString sql;
    QVariantList parametry;
};
TekstWzorcow ZapytanieWzorcow(qint64 numerWzorca, bool prawo13);

// The template list ("Wykaz wzorców przelewów").
qint64 DodajWzorzec(db::Polaczenie& p, const QString& nazwa);          // the new set's number
void WpiszDodanieWzorca(db::Polaczenie& p, qint64 numer, const QString& nazwa);   // its journal line
void ZmienNazweWzorca(db::Polaczenie& p, qint64 numer, const QString& nazwa);
int LiczbaPrzelewowWzorca(db::Polaczenie& p, qint64 numer);
// Deletes the set and every template transfer of it, after the question with the count.
// True when deleted.
bool UsunWzorzec(db::Polaczenie& p, qint64 numer, const QString& nazwa);

// A template transfer of set `numerWzorca` made from the current transfer of `przelew`.
void DodajDoWzorca(db::Polaczenie& p, qint64 numerWzorca, const db::Recordset& przelew);

// "Utwórz wzorzec z przelewów w oknie": a new set `nazwa` holding every transfer of the
// window (`przelewy`, its current row kept), in one transaction. Returns the set's number.
qint64 UtworzWzorzecZPrzelewow(db::Polaczenie& p, db::Recordset& przelewy, const QString& nazwa);

// Appends to `przelewy` (the list's result set) a pending new transfer made from the
// current template transfer of `wzorce`, as a queued, unsigned transfer of the logged-in
// operator dated the template's date (today when it is missing or past). Not saved.
void DodajPrzelewZeWzorca(const db::Recordset& wzorce, db::Recordset& przelewy);

// The completion and check of a pending new transfer made from a template or a file
// (the import pipeline's SprawdzPrzelew): true keeps the row, false drops it.
using SprawdzeniePrzelewu = std::function<bool(db::Recordset& przelewy)>;
// Completion when no import pipeline is given: the package the list works on, and the
// debit account, which must be an active account of the logged-in operator (its internal
// number, identifiers and confidentiality are copied). False for another account.
bool UzupelnijPrzelewZWzorca(db::Polaczenie& p, db::Recordset& przelewy);

// Sends template transfers into the queue: the current one (`wszystkie` false) or every
// one of the set (with `tylkoNiezerowe` only those with an amount above 0). Each new row
// is saved on `p` when `sprawdz` keeps it, and dropped otherwise; a row of the list's
// package is saved only while the package is open (ZapiszWPaczce): once it is found closed
// the row is dropped and the rest is not sent. Returns the number saved.
int WyslijDoKolejki(db::Polaczenie& p, db::Recordset& wzorce, db::Recordset& przelewy, bool wszystkie,
                    bool tylkoNiezerowe, const SprawdzeniePrzelewu& sprawdz);

// The bulk changes of a set, saved in one write.
void UstawKwoteWszystkim(db::Recordset& wzorce, Kwota kwota);
void UstawDateWszystkim(db::Recordset& wzorce, const QDate& data);
void UstawTytulWszystkim(db::Recordset& wzorce, const QString (&tytul)[4]);

} // namespace klient::przelewy
