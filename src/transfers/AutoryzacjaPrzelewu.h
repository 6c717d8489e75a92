#pragma once
// Authorization codes of transfers and their check before sending.
//
// A signature is an 11-character code: the signer's number as two digits followed by
// nine characters of a chain of KodujTekst stages over the transfer's number, amount,
// both accounts and both sort codes and the signer's salt. Title, names and dates take
// no part in it. The check recomputes the codes and requires the signers to make up a
// combination of the pattern set of the debit account.
#include "authorization/WzorceAutoryzacji.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::przelewy {

// The columns of `Przelewy` a code is made of (the sort codes come from the accounts): a
// signature is written only while they hold the values it was made from.
inline const QStringList KolumnyKoduPrzelewu{QStringLiteral("Numer_przelewu"), QStringLiteral("Kwota"),
                                             QStringLiteral("Rachunek_nadawcy"), QStringLiteral("Rachunek_odbiorcy"),
                                             QStringLiteral("Zus")};
// The signature columns: a change of a transfer read unsigned is written only while it
// is still unsigned (and a signed one only under the signatures it was read with).
inline const QStringList KolumnyPodpisow{QStringLiteral("Podpis_1"), QStringLiteral("Podpis_2"),
                                         QStringLiteral("Autoryzacje")};

// The code that person `osoba` gives to the current row of `rs` (over `Przelewy`), or ""
// when the person is not found or has no salt. The person is looked up in `zestaw` when
// given, else among all persons. Sets `Bank_nadawca` and `Bank_odbiorca` of the row from
// the accounts, and numbers a row numbered 0, without saving; the caller saves. A failure
// is reported through the error handler ("Przelewy DajAutoryzacje") and gives "".
QString DajAutoryzacje(db::Recordset& rs, int osoba, const autoryzacja::ZestawWzorcow* zestaw = nullptr);
QString DajAutoryzacje(db::Polaczenie& p, db::Recordset& rs, int osoba, const autoryzacja::ZestawWzorcow* zestaw = nullptr);

// The columns of a result set over `Przelewy` that a code reads and sets, found by name
// once and read by place for every row. A column the set lacks fails when it is read, as
// a read by its name does.
class PolaKoduPrzelewu {
public:
    enum K { Numer, RachunekNadawcy, RachunekOdbiorcy, Zus, BankNadawcy, BankOdbiorcy, Kwota, Liczba };
    explicit PolaKoduPrzelewu(db::Recordset& rs);
    db::Recordset& rs() const { return rs_; }
    int pole(K k) const;

private:
    db::Recordset& rs_;
    int pola_[Liczba];
};

// DajAutoryzacje over the current row of the set of `pola`.
QString DajAutoryzacje(db::Polaczenie& p, const PolaKoduPrzelewu& pola, int osoba,
                       const autoryzacja::ZestawWzorcow* zestaw = nullptr);

// The code of a signing run over a list of transfers: the signers are read at its first
// row and the list's columns found once, for the rest of the run.
std::function<QString(db::Recordset& lista, int osoba)> KodPodpisuPrzelewow(db::Polaczenie& p);

// The code of person `numer` with `sol` over the transfer data, as DajAutoryzacje
// computes it after the row's sort codes have been set.
QString KodAutoryzacji(int numer, const QString& sol, qint64 numerPrzelewu, const QString& kwota2,
                       const QString& rachunekNadawcy, const QString& rachunekOdbiorcy, qint64 bankNadawcy,
                       qint64 bankOdbiorcy);

// What the check needs of an order (a transfer or a currency order).
struct PodpisaneZlecenie {
    QString slowo;               // "Przelew" or "Zlecenie": the word of the messages
    QString numer;               // the order's number as the messages show it
    QString rachunekNadawcy;
    QString podpis1;
    QString podpis2;
};
// The code of one signer, computed afresh over the order with the person as the set
// holds it ("" when there is none).
using KodOsoby = std::function<QString(int osoba, const autoryzacja::ZestawWzorcow& zestaw)>;

// The check of two signatures, shared by transfers and currency orders: true when the
// installation needs no signatures, or the signers make up a combination of the pattern
// set that applies to the debit account and each code that combination needs is right.
// Otherwise false after "Zła autoryzacja" (error icon); a debit account that is not in
// `Rachunki` adds "Brak rachunku z którego są przelewy ". A failure is reported through
// the error handler ("Przelewy AutoryzacjaOK") and gives false.
bool SprawdzAutoryzacje(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod);

// What the checks of one run of many orders read from the database, read once per debit
// account: whether the account is in `Rachunki` and the pattern set that applies to it.
// Kept only while `Rachunki` and `Autoryzacje` cannot change (one run in its transaction).
class PamiecAutoryzacji {
public:
    // The set of the account, or nullopt when the account is not in `Rachunki`.
    const std::optional<autoryzacja::ZestawWzorcow>& zestawRachunku(db::Polaczenie& p, const QString& rachunek);

private:
    QHash<QString, std::optional<autoryzacja::ZestawWzorcow>> zestawy_;
};
// The same check, with what it reads kept in `pamiec` (none: read afresh).
bool SprawdzAutoryzacje(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod,
                        PamiecAutoryzacji* pamiec);
// The same check saying nothing: "" when accepted, else the text SprawdzAutoryzacje
// shows; errors are thrown.
QString OdmowaAutoryzacji(db::Polaczenie& p, const PodpisaneZlecenie& z, const KodOsoby& kod,
                          PamiecAutoryzacji* pamiec);

// The check of the current row of `rs` (a transfer): recomputes the codes with
// DajAutoryzacje, which may set the row's sort codes and number (unsaved).
bool AutoryzacjaOK(db::Recordset& rs);
bool AutoryzacjaOK(db::Polaczenie& p, db::Recordset& rs);
bool AutoryzacjaOK(db::Polaczenie& p, db::Recordset& rs, PamiecAutoryzacji* pamiec);
// The check of AutoryzacjaOK saying nothing: "" when accepted, else the text it shows;
// errors are thrown.
QString OdmowaAutoryzacjiPrzelewu(db::Polaczenie& p, db::Recordset& rs, PamiecAutoryzacji* pamiec);

} // namespace klient::przelewy
