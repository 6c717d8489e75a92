#pragma once
// The importers of the bank's reference tables: each brings one table of the local
// database into line with one file of the bank's answer (folder `we`).
//
// Every importer can be called alone on a file path (tests, re-runs, the session
// window's test menu) and has one contract:
//   - a missing file is the normal case: nothing changes, the result's `plik` is false;
//   - the whole change of the table runs in one transaction: a failure leaves the rows
//     as they were, never a half-replaced table;
//   - a failure is thrown as a typed error (BladPliku, BladFormatu, BladBazy); the
//     answer processing hands it to the error handler with the importer's label
//     (UruchomImporter below does exactly that) and goes on with its next step;
//   - `postep` (may be empty) is called once per line with the line label ("Bank 12"),
//     the line number k and the count of lines: the caller moves its progress bar from
//     where it stood towards its target by k / ile and may let the event loop run.
//     Importers that show no progress of their own call it with an empty label.
// The table `ImporteryOdpowiedzi()` lists them in the order of the answer processing,
// with their files, status texts, progress targets and error labels. What each does
// with an empty file and with values too long for their columns: docs/bank-tables.md.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace klient::db {
class Polaczenie;
class EnvTQ;
} // namespace klient::db

namespace klient::tabele {

using Postep = std::function<void(const QString& etykieta, int k, int ile)>;

struct WynikImportu {
    bool plik = false;   // the file was there and was applied
    int linii = 0;       // lines in the file
    int dodane = 0;      // rows inserted
    int zmienione = 0;   // rows whose values were rewritten
    int usuniete = 0;    // rows deleted
    QStringList uwagi;   // lines refused, each "Linia <n>: <why>"
};

// The bank directory, banki.txt -> Banki; writes the journal line
// "Otrzymano nową bazę banków".
WynikImportu PrzyslanoBazeBankow(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// Client numbers, alias.txt -> Alias.
WynikImportu AktualizujAliasy(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// Deposit kinds, lokaty.txt -> Typy_lokat.
WynikImportu AktualizujLokaty(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// Standing orders kept by the bank, zlcokres.txt -> ZleceniaOkresowe.
WynikImportu ZleceniaOkresowezBanku(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// The bank's own settings (keys beginning with "!"), parametry.dbf -> Parametry.
WynikImportu ParametryBanku(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// New values of existing settings, tqwla.dbf -> Parametry.
WynikImportu ParametryBankuAktualizuj(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// The statement list, listawyc.dbf -> ListaWyciagow (rows only ever added).
WynikImportu ListaWyciagow(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// Controlled accounts of tax offices and social insurance, rachkont.txt -> RachKontr.
WynikImportu TransmisjaRachunkiKontrolowane(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});
// Tax-form symbols, form_us.txt -> FormularzeUS.
WynikImportu TransmisjaFormularzeUS(db::Polaczenie& p, const QString& sciezka, const Postep& postep = {});

using Importer = WynikImportu (*)(db::Polaczenie&, const QString&, const Postep&);

// One step of the answer processing.
struct ImporterOdpowiedzi {
    QString nazwa;            // the importer's name, "PrzyslanoBazeBankow"
    QString plik;             // its file in `we`, "banki.txt"
    QString status;           // the status text shown while it runs
    int cel;                  // progress target set before the call
    bool pasekPo;             // the bar is set to the target after the call
    QString etykietaBledu;    // the label handed to the error handler
    QStringList polecenia;    // named commands whose result sets it makes stale
    Importer uruchom;
};

// The steps in the order the answer processing runs them (other steps of its own lie
// between "Lista wyciągów" and "Baza banków" and after "Formularze US").
const QList<ImporterOdpowiedzi>& ImporteryOdpowiedzi();
// The step of that importer name; nullptr when there is none.
const ImporterOdpowiedzi* ZnajdzImporter(const QString& nazwa);

// Runs one step as the answer processing needs it: closes the stale result sets of the
// environment, shows the busy pointer, runs the importer on katalogWe/plik and hands any
// failure to the error handler with the step's label. The result, or nothing after a
// failure (already reported); either way the caller goes on.
std::optional<WynikImportu> UruchomImporter(const ImporterOdpowiedzi& krok, db::EnvTQ& env,
                                            const QString& katalogWe, const Postep& postep = {});

} // namespace klient::tabele
