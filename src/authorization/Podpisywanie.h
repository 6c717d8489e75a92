#pragma once
// Signing runs: one authorizing person signs, in one of the two signatory slots, the rows
// of a list of transfers (`Przelewy`) or currency orders (`Zlecenia`) that a scope selects.
// Each signature is the order's authorization code for the person, stored with a short
// record of who signed (`Autoryzacje`, "nn/nn"), for transfers the time (`Kiedy1`/`Kiedy2`),
// and a journal line.
#include <QString>
#include <QStringList>
#include <functional>

namespace klient {
namespace db { class Polaczenie; class Recordset; }
}

namespace klient::autoryzacja {

// The scope options of the signing dialog, in their order.
enum class ZakresPodpisu {
    Biezaca = 0,                // the current row
    Zaznaczone = 1,             // every row marked for sending
    Wszystkie = 2,              // every row
    ZaznaczoneBezPodpisu = 3,   // marked rows without a signature in the slot
    ZaznaczoneZPierwszym = 4,   // marked rows that carry a first signature
    ZaznaczoneZDrugim = 5,      // marked rows that carry a second signature
};

// The code of the current row of the list for a person ("" when there is none).
using KodPodpisu = std::function<QString(db::Recordset& lista, int osoba)>;

struct Podpisywanie {
    int slot = 1;                  // 1 or 2
    int osoba = 0;                 // `Numer` of the signer
    bool drugi = false;            // the signer's `Drugi`: signs a transfer only after another person
    ZakresPodpisu zakres = ZakresPodpisu::Zaznaczone;
    bool przelewy = true;          // transfers; false: currency orders
    KodPodpisu kod;
    // The columns of the list the code is made of: each signature is written only while
    // its row still holds the values it was made from, else refused as changed by another
    // user.
    QStringList kolumnyKodu;
    // Asked at the first row already signed in the slot (transfers only): true when it
    // may be signed again, the answer holding for the rest of the run. The program asks
    // right 23 and then "Nadpisać istniejące autoryzacje?".
    std::function<bool()> nadpisac;
    // Called before each row of a walk (lets the window repaint); may be empty.
    std::function<void()> przedWierszem;
    // Label of the error handler for a failed row: the window caption.
    QString etykieta = QStringLiteral("Autoryzuj");
};

// Signs the rows of `lista` that the scope selects and returns the number of transfers
// signed (orders are not counted). The overwrite question is asked before anything is
// written; the signatures are made in memory and written in short transactions of up to a
// few thousand rows with their journal lines, so no question, message or `przedWierszem`
// runs while the database is locked for writing. A row whose code cannot be made stops the
// walk, "Autoryzacja nieudana" shown after the rows before it are written; a failure while
// saving stops it with the error handler's report. Rows signed before stay signed. The
// list returns to the row that was current. A list without a current row signs nothing.
int Podpisz(db::Polaczenie& p, db::Recordset& lista, const Podpisywanie& run);

// The right-23 test with the overwrite question, as the signing dialog asks it: without
// the right a beep and no; with it "Nadpisać istniejące autoryzacje?".
bool ZgodaNaNadpisanie();

// The closing box of a run over transfers that signed any.
QString KomunikatPoPodpisie(int ilePodpisano, bool zPlikiem);

} // namespace klient::autoryzacja
