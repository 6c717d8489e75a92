#pragma once
// The outgoing folder `wy` of one transmission: every file that goes to the bank, written
// anew for every transmission, before its first attempt.
//
// Files, in the order they are written (paths under KatalogProgramu):
//   wy/pliki.$$$      copy of the free-file archive pliki.$$$, when there is one
//   wy/do_banku.mem   the mail of the request row, in Mazovia, when there is mail
//   wy/update.lrq     versions of the program's files, when "Aktualizuj EXE" is "Tak"
//   wy/skrypt.mem     the script line (client, version, requests, certificate)
//   wy/wyc_data.dbf   statement requests, one line per account with both dates
//   wy/ponaglen.txt   reminders of sent transfers whose answer never came,
//   wy/wycofaj.txt    and those of them marked for withdrawal
//   wy/PRZELEWY.DBF   the transfers file (transfers core)
//   wy/zlecenia.DBF   the currency-orders file
//   wy/kontrah.txt    counterparties to renumber, when "Wyslij kontra" is "Tak"
// Text files are Windows-1250 with CR LF line ends; each is made anew.
#include <QString>
#include <functional>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

// What the preparation needs of the session window and of other parts of the program.
struct UslugiPrzygotowania {
    // The session window's caption: every error label starts with it.
    QString podpis;
    // Shows a status text in the session window's status bar (may be empty).
    std::function<void(const QString&)> status;
    // Writes wy/PRZELEWY.DBF. Unset: przelewy::PrzygotujPrzelewy() on the shared connection.
    std::function<void()> przygotujPrzelewy;
    // Writes wy/zlecenia.DBF. Unset: zlecenia::PrzygotujZleceniaDoPaczki() on the shared connection.
    std::function<void()> przygotujZlecenia;
    // The file version written into update.lrq for a file of the program directory
    // ("lorq32.dll", "tqakt.exe"). Unset: WersjaPlikuProgramu.
    std::function<QString(const QString& plik)> wersjaPliku;
};

// Fills `wy` anew for a new transmission (the session window calls it once per
// transmission; the retries of that transmission reuse the folder). True when the
// folder is ready; false when the preparation stopped (a
// refused mail signature, an error of the script or the counterparty file, all
// reported): the session window then clears PinKlucza and closes. Empties `we` and `wy`
// first. Errors of the statement requests, reminders, transfers and orders are reported
// and the preparation goes on.
bool PrzygotowanieDanych(db::Polaczenie& p, const UslugiPrzygotowania& u = {});

// Files 1 to 4 of the table above. False when the mail's signature is refused (its
// check has shown why) or after a reported error.
bool ZapiszSkryt(db::Polaczenie& p, const UslugiPrzygotowania& u = {});
// The script line of skrypt.mem without its line end.
QString LiniaSkryptu(db::Polaczenie& p);
// wy/wyc_data.dbf; errors are thrown.
void RobDatyWyciagow(db::Polaczenie& p);
// wy/ponaglen.txt and wy/wycofaj.txt; errors are thrown.
void SprawdzStare(db::Polaczenie& p);
// Clears the request row after the bank's answer was processed, its mail only when it
// went with that transmission's package (`zPoczta`); errors are thrown.
void WyczyscSkrypt(db::Polaczenie& p, bool zPoczta = true);

// The version of a file of the program directory as update.lrq writes it: the bridge
// library is built with the program and carries its version as four numbers
// ("1.19.0.0"); a file without version information gives "0.0.0.0".
QString WersjaPlikuProgramu(const QString& plik);

// Paths of the work folders and of a file in them.
QString WKatalogu(const QString& nazwa);   // KatalogProgramu/nazwa
QString WWy(const QString& nazwa);         // KatalogProgramu/wy/nazwa

} // namespace klient::transmisja
