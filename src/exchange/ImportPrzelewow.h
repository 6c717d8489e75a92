#pragma once
// The import of transfer files into the queue: the frame every reader runs in (file
// dialog, one new row of Przelewy per transfer with the fixed values of an imported
// transfer, the check and completion of each row, the list of rejected transfers, the
// journal line, the question whether to delete the file, the summary), the check itself
// and the counterparty update.
//
// A file is read whole and checked first, then written in one transaction: a file that
// cannot be read, or any failure while its rows are written, leaves no row of it in the
// database.
#include "exchange/Wymiana.h"

#include <QString>

#include <exception>
#include <vector>

namespace klient::db { class Polaczenie; class Recordset; }

namespace klient::wymiana {

// What one run keeps: the rejected list and the answer to "only valid transfers?"
// (0 not asked yet, 1 No: invalid rows are saved too, 2 Yes: only valid ones).
struct StanImportu {
    bool SaNiepoprawne = false;
    QString ListaNiepoprawnych;   // one line per rejected row, each followed by CR LF
    int OdpowiedzTylkoPoprawne = 0;
};

// The state of the program's current import run (also used by the sending of templates).
StanImportu& BiezacyImport();

// The line of the rejected list for the current row of `przelewy`: the amount in 20
// places, a blank, the recipient account to position 56, the recipient's first name line
// to position 92, then the first title line.
QString LiniaNiepoprawnego(const db::Recordset& przelewy, const QString& kwotaZPliku = {});
// Lists the current row as rejected, with the reason when one is given.
void DopiszNiepoprawny(const db::Recordset& przelewy, StanImportu& stan, const QString& powod = {},
                       const QString& kwotaZPliku = {});

// Checks and completes the pending new row of `przelewy`: the title tags, the cleaning of
// the accounts, the package, the operator's debit account (the sender account must be
// one of the operator's whole), both banks and the recipient's account. Reads only. True:
// the row is valid; an invalid one is listed in `stan`.
bool SprawdzPrzelew(db::Polaczenie& p, db::Recordset& przelewy, StanImportu& stan);

// The answer to "Wczytywać tylko przelewy poprawne ?", asked once per run (the first time
// an invalid row is met). True: invalid rows are dropped.
bool TylkoPoprawne(StanImportu& stan);

// With "Aktualizuj kontrahentow" on, the recipient of the pending row (of an ordinary
// kind) is added to the domestic counterparties, or the one with the same four name lines
// gets its account, sort code and bank name (into its Bank_1; its identifier in Bank_2
// stays). A failure is undone and reported (or, given `bledy`, kept there for the caller
// to report once its transaction is over); the transfer goes on.
inline const QString MiejsceAktualizacjiKontrahentow = QStringLiteral("ImportPrzelewow AktualizujBazeKontrahentow ");
void AktualizujBazeKontrahentow(db::Polaczenie& p, db::Recordset& przelewy,
                                std::vector<std::exception_ptr>* bledy = nullptr);

// The end step of the rejected list: when the run has rejected rows, asks whether to print
// them, writes them to raport.txt in the program directory and says so.
void PotrzebaWydruku(StanImportu& stan);

// With "Pytac o usun import" on, offers to delete the imported file.
void UsunImportowanyPlik(const QString& plik);

struct WynikImportu {
    int wczytane = 0;
    int odrzucone = 0;
    Kwota suma;
    bool paczkaZamknieta = false;   // the list's package was closed or deleted meanwhile: nothing stored
};

// Writes the transfers of `plik` as new prepared rows of Przelewy. Every row is checked
// first (SprawdzPrzelew) with no transaction open; when some are invalid the question of
// TylkoPoprawne is asked; then the rows kept, their counterparty update and the journal
// line "Wczytanie przelewów: <n><slowo><sciezka>" (when any was saved) are written in one
// transaction, with no question and no event handling while it is open. A row the reader
// refused (a garbled field) is never kept. When the list works on a package (NumerPaczki)
// that transaction first checks the package still open; a package closed or deleted on
// another terminal since stores nothing (paczkaZamknieta, every row counted refused).
WynikImportu ZapiszImport(db::Polaczenie& p, const PlikWymiany& plik, StanImportu& stan, const QString& slowo,
                          const QString& sciezka);

// One whole import of a file kind (a name of FormatyPrzelewow.h), on the shared
// connection, from the file dialog to the summary. Failures go to the error handler with
// the reader's place text.
void WczytajPrzelewy(const QString& rodzaj);

} // namespace klient::wymiana
