#pragma once
// One opening of a transfer editor, without its window: the fields as the operator sees
// them, the rules that run when a field is left, the buttons' actions and the save, on
// the current row of the transfer result set. The editor forms show these fields and
// hand every event to this class; tests drive it directly.
//
// Nothing reaches the database before a save: the row, the itemised positions and the
// journal lines of the editing are stored together in one transaction at the save (a
// failure stores none of them and leaves the editor open with its values), and Anuluj
// drops them all. The row's result set must be open on the shared connection.
#include "transfers/TytulSplit.h"
#include "transfers/TytulUS.h"
#include "transfers/WyboryEdytora.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace klient::db { class Recordset; }

namespace klient::przelewy {

enum class RodzajEdytora { Krajowy, Split, US };

// The texts of the editor's boxes. Bound boxes reach their columns through
// EdycjaPrzelewu::ZapiszPola.
struct PolaEdytora {
    std::array<QString, 4> nadawca, odbiorca, tytul;
    QString rachunekWN, rachunekMA;
    QString kwota;
    QString waluta;
    QString priorytet = QStringLiteral("1");
    QDate data;
    QString numerBankuOdbiorcy, nazwaBankuOdbiorcy;
    std::array<QString, 2> autoryzacja;
    bool tytulyWlaczone = true;          // title lines 2 to 4 (off after an accepted /MPS/ title)
    DaneTytuluSplit split{QStringLiteral("0,00"), {}, {}, {}};
    DaneTytuluUS us;
};

enum class WynikZapisu {
    Zatrzymany,      // a check refused, the operator stopped, or the write failed: the editor stays open
    Zapisany,        // stored: the editor closes
    Zamkniety,       // nothing to save (no current row): the editor closes
};

// What Modyfikuj led to.
enum class WynikModyfikacji {
    Nie,             // refused or declined: the editor stays as it was
    WMiejscu,        // this editor now modifies the row
    EdytorUS,        // the row goes to the tax-office editor (EdycjaRekordu is set)
    EdytorSplit,     // the row goes to the split-payment editor (EdycjaRekordu is set)
    EdytorDyspozycji // the row went to the standing-order or payout editor, which has closed
};

class EdycjaPrzelewu {
public:
    EdycjaPrzelewu(RodzajEdytora rodzaj, db::Recordset& przelewy, WyboryEdytora wybory = {});
    ~EdycjaPrzelewu();

    RodzajEdytora rodzaj() const { return rodzaj_; }
    db::Recordset& przelewy() { return przelewy_; }
    WyboryEdytora& wybory() { return wybory_; }

    // --- Opening --------------------------------------------------------------
    // The operator's accounts (all of them for the own-account test, the active ones for
    // the debit list). False when there is none active, after "Brak rachunków z których
    // można robić przelewy" when asked.
    bool WczytajRachunki(bool pokazKomunikat = true);
    const QStringList& rachunkiWN() const { return listaWN_; }
    const QStringList& rachunkiOperatora() const { return rachunkiOperatora_; }
    // The fields from the current row (the bound ones, the two accounts, the amount and
    // the signers); for the coded kinds also the fields of their title.
    void PokazWiersz();
    // The fields of the coded title (split payment, tax office) from the row's four lines.
    void RozbierzTytul();
    // The window caption by the row's kind.
    QString Tytul() const;
    bool trybEdycji() const;                 // NowyRekord or EdycjaRekordu
    bool nowy() const;

    // --- Fields ----------------------------------------------------------------
    PolaEdytora pola;
    // The control to be given the focus after the last operation, "" for none.
    QString fokus;
    // A field rule of the split-payment editor failed.
    bool bladPola = false;
    QString walutaRachunkuWN;

    // Leaving the debit account box: the account among the operator's, active (and for a
    // split payment linked to a VAT account); its data into the row. False keeps the focus.
    bool WalidujRachunekWN();
    // Leaving the credit account box: sort code, bank name, account check. False keeps
    // the focus (the split-payment editor sets bladPola instead and lets it go).
    bool WalidujRachunekMA();
    // Leaving the first title line: the /MPS/ rule. False keeps the focus.
    bool WalidujMPS();
    // The split-payment rules of the VAT amount, the tax identifier and the invoice.
    void WalidujVAT();
    void WalidujNIP();
    void WalidujFakture();
    // The tax-office rule of the identifier number when it is left (cleans the text).
    // False: the focus goes back.
    bool WalidujIdentyfikator();

    // Writes the bound boxes into the row (changed values only).
    void ZapiszPola();

    // --- Buttons ---------------------------------------------------------------
    void Kontrahenci();                      // the counterparty chooser
    void Rachunki();                         // the own-account chooser
    void WybierzPlatnika();                  // the tax-office payer chooser
    WynikModyfikacji Modyfikuj();
    void Anuluj();                           // drops the row's changes, its positions and journal lines
    // The positions of this transfer, opened at the first call and kept until the save
    // or cancel.
    db::Recordset& Pozycje();
    bool PrzeliczPozycje();                  // writes the amount and title from the positions

    // --- Save ------------------------------------------------------------------
    WynikZapisu Zapisz();                    // the domestic and split-payment save
    WynikZapisu ZapiszUS();                  // the tax-office save

    // Journal lines waiting for the save (modification of a marked or signed transfer).
    const QStringList& dziennikOczekujacy() const { return dziennik_; }
    // Takes over the lines of an editor that handed the row to this one.
    void przejmijDziennik(const QStringList& linie) { dziennik_ += linie; }
    // Gives the waiting lines to the editor the row is handed to.
    QStringList oddajDziennik() { return std::exchange(dziennik_, {}); }

private:
    WynikZapisu zapiszKrajowy();
    WynikZapisu zapiszUS();
    // The one transaction of a save; false (nothing stored, the message shown) when the row
    // stands in a package closed meanwhile on another terminal.
    bool zapiszWTransakcji(const QStringList& linie);
    std::optional<Kwota> zapiszKwote();      // the amount into the row, or a refusal shown
    void zapiszProwizje(Kwota kwota);        // the commission, where the edition asks for it
    bool kontrolaKontrahenta(QString& sufiks);

    RodzajEdytora rodzaj_;
    db::Recordset& przelewy_;
    WyboryEdytora wybory_;
    QStringList listaWN_;
    QStringList rachunkiOperatora_;
    QStringList dziennik_;
    std::unique_ptr<db::Recordset> rachunki_;
    std::unique_ptr<db::Recordset> pozycje_;
};

// The remembered tax form (per-user setting "Formularz US").
void ZapamietajFormularzUS(const QString& symbol);

} // namespace klient::przelewy
