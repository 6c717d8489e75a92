#pragma once
// Requests for the next transmission: the one row of table Skrypt (rate table, stock
// quotes, bank directory, mail, and the marks of transfers, orders, extra files and
// the account history waiting to go) and the settings "Wyslij kontra" and
// "Aktualizuj EXE". The main window switches them from its menu "&Skrypt połączenia"
// and shows the pending ones as check marks and as a leading "*" on its toolbar.
//
// Functions that open a window of another part of the program take it as a callable:
// the main window passes the window, tests pass what the operator would do in it.
// Failures are thrown; the main window's handlers report them with their labels.
#include <QString>

#include <functional>

namespace klient::shell {

// Makes sure the Skrypt row exists; a new row has every request off and no mail, and
// the archive of the last extra files (archiwum/plik.$$$) is deleted with it.
void JestSkrypt();

// The pending requests as the menu and toolbar show them.
struct ZnacznikiZadan {
    bool przelewy = false;      // SaPrzelewy
    bool wyciagi = false;       // SaWyciagi
    bool poczta = false;        // mail text not empty
    bool kursy = false;
    bool gielda = false;
    bool zlecenia = false;      // SaZlecenia
    bool pliki = false;         // the archive of extra files (pliki.$$$) exists
    bool bazaBankow = false;
    bool kontrahenci = false;   // setting "Wyslij kontra" is "Tak"
    bool aktualizacja = false;  // setting "Aktualizuj EXE" is "Tak"
};

// Reads the marks. SaPliki follows the presence of pliki.$$$ in the program directory
// and is stored when it differs; the two settings are created as "Nie" when missing.
// Leaves the counterparty and payer lists to open for browsing (TrybWyboru false).
ZnacznikiZadan OdczytajZnaczniki();

// The toolbar caption of a button key for a pending or a plain request ("*Kursy",
// "Kursy"); "" for a key without a mark.
QString PodpisPrzycisku(const QString& klucz, bool oczekuje);

// The three requests that are switched by a question.
enum class Zadanie { Kursy, Gielda, BazaBankow };

// Right 7, no transmission running anywhere, then the question: Yes switches the
// request. The caller refreshes the marks in every case.
void PrzelaczZadanie(Zadanie z);

// "Wyslij kontra" / "Aktualizuj EXE": with the mark set stores "Nie", else "Tak";
// returns the new mark. No right and no lock are consulted.
bool PrzelaczUstawienie(const QString& klucz, bool zaznaczone);

// Mail to the bank: puts the stored mail into TekstOkna, shows the editor (TrybOkna 1,
// caption "Poczta do banku") and stores what it leaves in TekstOkna when that differs;
// a text shorter than 3 characters is stored as empty. False when refused (right 7 or
// a transmission running): the marks are then not refreshed.
bool EdytujPoczte(const std::function<void()>& pokazEdytor);

// Extra files to send: shows the files window (TrybOkna 0, caption "Pliki do wysłania",
// archive path in TekstDialogu). False when refused.
bool WybierzPliki(const std::function<void()>& pokazPliki);

// The account history request ("&Wyciągi"). Yes sets the request, filling the default
// periods first (`wypelnijWyciagi`) when no account has one, and shows the period
// window; No clears every period and the request; Cancel changes nothing. False when
// refused before anything was read: the marks are then not refreshed.
bool ZadanieWyciagow(const std::function<void()>& pokazOkresy, const std::function<void()>& wypelnijWyciagi);

} // namespace klient::shell
