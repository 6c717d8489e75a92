#pragma once
// The windows that the transfer list's commands open and that other parts of the
// program own (choosers, small dialogs, editors, the signing dialog). The list and its
// commands take them through this structure, so the shell wires the real windows and
// tests script them. An unset function counts as cancelled (or, for the editors and the
// signing dialog, as not available: the list keeps their commands disabled).
//
// Each chooser answers as the program-wide values say (G()): TrybOkna, TekstDialogu,
// TytulDialogu, DataOd, DataDo, WybranyRachunek, WybranyNrRach.
#include "transfers/WydrukiListy.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

struct OknaListy {
    // frmWybierzOperatora: the chosen operator's number in TrybOkna (left as set when cancelled).
    std::function<void()> wybierzOperatora;
    // frmListaPaczek: TrybOkna the chosen package (0 none), TekstDialogu its name,
    // RachunekPaczki its account, PaczkaPlac its number when a payroll package.
    std::function<void()> listaPaczek;
    // frmWyborRachunkuWN: WybranyRachunek ("" when cancelled) and WybranyNrRach.
    std::function<void()> wybierzRachunek;
    // frmKontrahenci as a chooser: the chosen counterparty's first name line and account.
    std::function<std::optional<std::pair<QString, QString>>()> wybierzKontrahenta;
    // frmDajTekst: frame caption TytulDialogu, text TekstDialogu, at most TrybOkna characters;
    // cancelled: TrybOkna 0.
    std::function<void()> dajTekst;
    // frmPytanie: caption TytulDialogu, text TekstDialogu; cancelled: TekstDialogu "".
    std::function<void()> pytanie;
    // frmPodajDate: caption TekstDialogu; the date in DataOd and as text in TekstDialogu ("" cancelled).
    std::function<void()> podajDate;
    // frmPodajZakresDat: caption TytulDialogu; DataOd, DataDo; TekstDialogu "" when cancelled.
    std::function<void()> podajZakresDat;
    // frmWyborTypuPrzelewu: TrybOkna and RodzajPrzelewu (0 when cancelled).
    std::function<void()> wybierzTypPrzelewu;
    // The editor of a form name (frmPrzelew, frmPrzelewUS, ...) on the current row of rsdatPrzelewy.
    std::function<void(const QString& formularz)> otworzEdytor;
    // The signing dialog for slot 1 or 2 over rsdatPrzelewy.
    std::function<void(int slot)> autoryzuj;
    // The printouts of the "&Drukuj" items and of F2 (an unset one keeps its item disabled).
    WydrukiListy wydruki;
    // The key-file PIN prompt of the file for the bank: the PIN in PinKlucza, empty when cancelled.
    std::function<void()> podajPinKlucza;
    // frmDomyslnyTytulPrzelewu over TytulPrzelewu1..4.
    std::function<void()> domyslnyTytul;
    // The import pipeline's completion and check of a pending new transfer (SprawdzPrzelew):
    // true keeps the row. Unset: the completion of templates (UzupelnijPrzelewZWzorca).
    std::function<bool(db::Recordset& przelewy)> sprawdzPrzelew;
    // The readers of transfer files ("&Wczytaj przelewy"), by the kind of file: "ELIXIR",
    // "DBF", "SDF", "DELIMITED", "VIDEOTEL", "AUTOWYPLATA". Each runs a whole import.
    std::function<void(const QString& rodzaj)> wczytajPrzelewy;
    // The export of the list's transfers ("Za&pisz przelewy do pliku"): "SDF", "Delimited", "Elixir".
    std::function<void(const QString& rodzaj)> zapiszPrzelewy;
};

// Calls `f` when it is set.
inline void pokaz(const std::function<void()>& f) {
    if (f) f();
}

} // namespace klient::przelewy
