/*
 * Shows every detail of the current row of the shared rsdatRachunki set and lets some of them be
 * edited. The read-only boxes are filled by the functions registered in pola_, the editable ones
 * by pokaz(), which runs after each row move, save and cancel. UstawTryb() switches between view
 * and edit. An edit lives only in the boxes until cmdZapisz_Click() copies it into the row and has
 * ZapiszKarte() store it, so nothing may refill the boxes while edycja_ is set.
 */
#include "accounts/formy/frmRachunek.h"

#include "accounts/KartaRachunku.h"
#include "accounts/ListaRachunkow.h"
#include "accounts/formy/Polecenia.h"
#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmBiezace.h"
#include "accounts/formy/frmWspolne.h"
#include "common/RachunkiDostepne.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "common/formy/Modalne.h"
#include "transfers/Blokada.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;
using namespace klient::przelewy;

namespace {
// Shared by kwota() and the approximate funds box, so that their amounts look alike; txtSrodki has
// a pattern of its own.
const QString kKwota = QStringLiteral("### ### ### ##0.00");

// Needs a current row. Powiazania::odswiez() sees to that: it calls the registered functions only
// when there is one.
QString kwota(const db::Recordset& r, const char* pole) { return FormatujWzorcem(r.kwota(QLatin1String(pole)), kKwota); }
} // namespace

// The order matters. The widgets and their object names come first, because UstawTryb() finds the
// buttons by name, and pokaz() comes last, when all the boxes it fills exist.
frmRachunek::frmRachunek(QWidget* rodzic)
    : QDialog(rodzic), rs_(db::Env().rsdatRachunki()), pola_(std::make_unique<Powiazania>()) {
    setObjectName(QStringLiteral("frmRachunek"));
    setWindowTitle(QStringLiteral("Edycja rachunku"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* uklad = new QVBoxLayout(this);
    // The fields in two columns and the two long-labelled ones below them, the two
    // descriptions side by side: the window fits a screen 768 pixels high.
    auto* lewa = new QFormLayout;
    auto* prawa = new QFormLayout;
    auto* dol = new QFormLayout;
    // The form that receives the next row. The lambda below captures it by reference, so assigning
    // another layout to it sends the following rows there: first the left column, then the right
    // one, then the rows below.
    QFormLayout* gora = lewa;
    txtIdentyfikator_ = new QLineEdit(this);
    txtIdentyfikator_->setObjectName(QStringLiteral("txtIdentyfikator"));
    txtIdentyfikator_->setMaxLength(10);
    gora->addRow(QStringLiteral("Identyfikator:"), txtIdentyfikator_);
    chkPoufne_ = new QCheckBox(QStringLiteral("&Poufny"), this);
    chkPoufne_->setObjectName(QStringLiteral("chkPoufne"));
    gora->addRow(chkPoufne_);
    // Makes a read-only box, ties it to the function that derives its text from the row, and adds
    // it to the form `gora` points to at that moment. It captures locals by reference, so it must
    // not outlive the constructor.
    auto tylko = [&](const char* nazwa, const QString& etykieta, Powiazania::Tekst t) {
        auto* p = PoleTylkoDoOdczytu(this, QLatin1String(nazwa));
        pola_->dodaj(p, std::move(t));
        gora->addRow(etykieta, p);
    };
    // Date and time share one box; trimming removes the joining blank when either part is empty.
    tylko("txtDataTransmisji", QStringLiteral("Data transmisji:"), [](const db::Recordset& r) {
        return (DataISO(r.data(QStringLiteral("Data_transmisji"))) + QLatin1Char(' ') + r.tekst(QStringLiteral("Czas"))).trimmed();
    });
    tylko("txtRachunek", QString(), [](const db::Recordset& r) { return RachunekGrupami(r.tekst(QStringLiteral("Rachunek"))); });
    tylko("txtNazwa", QString(), [](const db::Recordset& r) { return r.tekst(QStringLiteral("Nazwa")).trimmed(); });
    tylko("txtDataZalozenia", QStringLiteral("Data założenia:"), [](const db::Recordset& r) {
        return (DataISO(r.data(QStringLiteral("Data_zalozenia"))) + QLatin1Char(' ') + r.tekst(QStringLiteral("Modul"))).trimmed();
    });
    tylko("txtDataKsiegowania", QStringLiteral("Data ostatniego księgowania:"),
          [](const db::Recordset& r) { return DataISO(r.data(QStringLiteral("Data_ksiegowania"))); });
    tylko("txtSaldo", QStringLiteral("Saldo:"),
          [](const db::Recordset& r) { return kwota(r, "Saldo") + QLatin1Char(' ') + r.tekst(QStringLiteral("Waluta")); });
    tylko("txtOdsetkiMA", QStringLiteral("Odsetki MA:"), [](const db::Recordset& r) { return kwota(r, "Odsetki_MA"); });
    tylko("txtOdsetkiWN", QStringLiteral("Odsetki WN:"), [](const db::Recordset& r) { return kwota(r, "Odsetki_WN"); });
    tylko("txtProwizja", QStringLiteral("Prowizja:"), [](const db::Recordset& r) { return kwota(r, "Prowizja"); });
    gora = prawa;
    tylko("txtOprocentowanieMA", QStringLiteral("Oprocentownie MA:"), [](const db::Recordset& r) {
        return FormatujWzorcem(r.rzeczywista(QStringLiteral("Oprocentownie_MA")), QStringLiteral("### ### ### ##0.0000"));
    });
    tylko("txtOprocentowanieWN", QStringLiteral("Oprocentownie WN:"), [](const db::Recordset& r) {
        return FormatujWzorcem(r.rzeczywista(QStringLiteral("Oprocentownie_WN")), QStringLiteral("### ### ### ##0.0000"));
    });
    tylko("txtDataRaty", QStringLiteral("Data raty/lokaty:"), [](const db::Recordset& r) { return DataISO(r.data(QStringLiteral("Data_raty"))); });
    tylko("txtRata", QStringLiteral("Rata:"), [](const db::Recordset& r) { return kwota(r, "Rata"); });
    // Made in the order of the layout, which Tab follows: the right column, then the rows below.
    tylko("txtKodUS", QStringLiteral("KOD US:"), [](const db::Recordset& r) { return r.tekst(QStringLiteral("KodUS")); });
    tylko("txtVAT", QStringLiteral("Powiązany rachunek VAT:"),
          [](const db::Recordset& r) { return RachunekGrupami(r.tekst(QStringLiteral("VAT"))); });
    gora = dol;
    // Not registered in pola_, because its text is calculated by WolneSrodki() and not read from a
    // column; PokazSrodki() fills it.
    txtSaldoBiezace_ = PoleTylkoDoOdczytu(this, QStringLiteral("txtSaldoBiezace"));
    gora->addRow(QStringLiteral("Przybliżone środki uwzględniające przelewy zaznaczone:"), txtSaldoBiezace_);
    // Unlike the other amounts this one passes its own pattern and two further characters, a comma
    // and a no-break space.
    tylko("txtSrodki", QStringLiteral("Ostatnia informacja o wolnych środkach otrzymana z banku:"), [](const db::Recordset& r) {
        return FormatujWzorcem(r.kwota(QStringLiteral("Srodki")), QStringLiteral("###,###,###,##0.00"), QLatin1Char(','), QChar(0xA0));
    });
    auto* kolumny = new QHBoxLayout;
    kolumny->addLayout(lewa);
    kolumny->addLayout(prawa);
    uklad->addLayout(kolumny);
    uklad->addLayout(dol);

    auto* moj = new QGroupBox(QStringLiteral("Opis na przelewie"), this);
    auto* opis = new QGroupBox(QStringLiteral("Opis rachunku"), this);
    auto* um = new QVBoxLayout(moj);
    auto* uo = new QVBoxLayout(opis);
    // One box of descriptions after the other, as Tab goes.
    for (int i = 0; i < 4; ++i) {
        // The boxes count from 0 but names and columns from 1: txtMoj_[0] is named txtMoj1 and
        // holds Nazwa_nadawcy_1. The length limit keeps typed text to 35 characters a line.
        txtMoj_[i] = new QLineEdit(moj);
        txtMoj_[i]->setObjectName(QStringLiteral("txtMoj%1").arg(i + 1));
        txtMoj_[i]->setMaxLength(35);
        um->addWidget(txtMoj_[i]);
    }
    for (int i = 0; i < 4; ++i) {
        txtOpis_[i] = new QLineEdit(opis);
        txtOpis_[i]->setObjectName(QStringLiteral("txtOpis%1").arg(i + 1));
        txtOpis_[i]->setMaxLength(35);
        uo->addWidget(txtOpis_[i]);
    }
    auto* opisy = new QHBoxLayout;
    opisy->addWidget(moj);
    opisy->addWidget(opis);
    uklad->addLayout(opisy);

    auto* nawigacja = new QHBoxLayout;
    // The buttons pass 0 to 3, which przesun() casts to Ruch, so the order of that enumeration and
    // of the buttons must agree.
    PrzyciskiNawigacji(this, nawigacja, [this](int i) { przesun(i); });
    // UstawTryb() looks buttons up by these names and uses the result without a null test; a
    // renamed button must be renamed there too.
    auto* cmdHistoria = Przycisk(this, "cmdHistoria", QStringLiteral("&Historia"));
    auto* cmdBiezace = Przycisk(this, "cmdBiezace", QStringLiteral("&Bieżące"));
    auto* cmdSaldoBiezace = Przycisk(this, "cmdSaldoBiezace", QStringLiteral("&Saldo bieżące"));
    auto* cmdZlecenia = Przycisk(this, "cmdZlecenia", QStringLiteral("&Zlecenia okresowe"));
    auto* cmdModyfikuj = Przycisk(this, "cmdModyfikuj", QStringLiteral("&Modyfikuj"));
    auto* cmdZapisz = Przycisk(this, "cmdZapisz", QStringLiteral("&Zapisz"));
    auto* cmdOK = Przycisk(this, "cmdOK", QStringLiteral("&OK"));
    auto* cmdAnuluj = Przycisk(this, "cmdAnuluj", QStringLiteral("&Anuluj"));
    for (auto* p : {cmdHistoria, cmdBiezace, cmdSaldoBiezace, cmdZlecenia, cmdModyfikuj, cmdZapisz, cmdOK, cmdAnuluj})
        nawigacja->addWidget(p);
    uklad->addLayout(nawigacja);
    // Without a registered function for the standing orders the button stays disabled, which is
    // why its handler calls the function without testing it.
    cmdZlecenia->setEnabled(bool(Uslugi().ListaZlecenOkresowych));

    connect(cmdModyfikuj, &QPushButton::clicked, this, [this] { cmdModyfikuj_Click(); });
    connect(cmdZapisz, &QPushButton::clicked, this, [this] { cmdZapisz_Click(); });
    connect(cmdAnuluj, &QPushButton::clicked, this, [this] { cmdAnuluj_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Passes true where PokazSrodki() passes false, and ignores the returned amount.
    connect(cmdSaldoBiezace, &QPushButton::clicked, this, [this] {
        if (rs_.otwarty() && !rs_.Bof() && !rs_.Eof())
            zObsluga(windowTitle(), [&] { WolneSrodki(true, rs_.tekst(QStringLiteral("Rachunek"))); });
    });
    connect(cmdHistoria, &QPushButton::clicked, this, [this] {
        zObsluga(windowTitle() + QStringLiteral(" cmdHistoria"), [&] { PokazHistorie(this); });
    });
    connect(cmdBiezace, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        frmBiezace okno(this);
        PokazModalnie(okno);
    });
    connect(cmdZlecenia, &QPushButton::clicked, this, [this] {
        if (!rs_.otwarty() || rs_.RecordCount() == 0) return;
        zObsluga(windowTitle(), [&] {
            auto& env = db::Env();
            // The set is shared, so one still open is closed before it is opened for this account.
            // That also covers an earlier run which ended in an error before reaching the Close()
            // below.
            if (env.rsdatZleceniaOkresowe().otwarty()) env.rsdatZleceniaOkresowe().Close();
            env.datZleceniaOkresowe(QString::number(rs_.liczba(QStringLiteral("NrRach"))));
            Uslugi().ListaZlecenOkresowych();
            if (env.rsdatZleceniaOkresowe().otwarty()) env.rsdatZleceniaOkresowe().Close();
        });
    });
    PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawisz(e); });

    // Undoes one wait cursor set by the opener; Qt ignores the call when none is set.
    QApplication::restoreOverrideCursor();
    // edycja_ is still false here, so this first call leaves the focus alone.
    UstawTryb(true);
    pokaz();
}

frmRachunek::~frmRachunek() = default;

// True means view, false means edit. It only shows, hides, enables and disables: the texts in the
// boxes stay, which cmdZapisz_Click() relies on when it reads them after the switch.
void frmRachunek::UstawTryb(bool podglad) {
    // The buttons that go are hidden before those that come are shown: with both sets shown
    // for a moment the card would grow past the screen and stay that wide.
    const std::initializer_list<const char*> widoku{"cmdOK", "cmdModyfikuj", "cmdHistoria", "cmdBiezace"};
    // cmdSaldoBiezace and cmdZlecenia are in neither set, so they stay shown in both modes.
    const std::initializer_list<const char*> edycji{"cmdAnuluj", "cmdZapisz"};
    for (const char* n : podglad ? edycji : widoku) findChild<QWidget*>(QLatin1String(n))->setVisible(false);
    for (const char* n : podglad ? widoku : edycji) findChild<QWidget*>(QLatin1String(n))->setVisible(true);
    // A row move ends in pokaz(), which would overwrite the text being typed, so the navigation is
    // off while editing.
    for (const char* n : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
        findChild<QWidget*>(QLatin1String(n))->setEnabled(podglad);
    // While editing, Enter in the last field saves.
    findChild<QPushButton*>(QStringLiteral("cmdZapisz"))->setDefault(!podglad);
    txtIdentyfikator_->setEnabled(!podglad);
    chkPoufne_->setEnabled(!podglad);
    for (int i = 0; i < 4; ++i) {
        txtMoj_[i]->setEnabled(!podglad);
        txtOpis_[i]->setEnabled(!podglad);
    }
    // Back in the view, the focus is where the card opened: the toolkit would pass it from
    // the disabled field or the hidden button on to the next button, the rows' navigation
    // or OK, and an Enter that follows the save (a key held down) would press it.
    if (podglad && edycja_) {
        if (QWidget* f = focusWidget()) f->clearFocus();
        focusNextPrevChild(true);
    }
    // Set last, because the test above needs the previous mode to tell a real return from editing
    // from the call in the constructor.
    edycja_ = !podglad;
}

// Overwrites the editable boxes with the row's values, so callers leave edit mode first. Without a
// current row those boxes are emptied and the flag is cleared.
void frmRachunek::pokaz() {
    pola_->odswiez(rs_);
    // Fields can be read only from a current row; each read below is guarded by this value, and
    // `jest &&` keeps flaga() from being called without one.
    const bool jest = rs_.otwarty() && !rs_.Bof() && !rs_.Eof();
    txtIdentyfikator_->setText(jest ? rs_.tekst(QStringLiteral("Identyfikator")) : QString());
    chkPoufne_->setChecked(jest && rs_.flaga(QStringLiteral("Poufne")));
    for (int i = 0; i < 4; ++i) {
        txtMoj_[i]->setText(jest ? rs_.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1)) : QString());
        txtOpis_[i]->setText(jest ? rs_.tekst(QStringLiteral("Opis_%1").arg(i + 1)) : QString());
    }
    PokazSrodki();
}

// Runs with every pokaz(), hence after each row move. It has its own zObsluga() so that an error
// in the calculation does not stop the rest of the card from being shown.
void frmRachunek::PokazSrodki() {
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    zObsluga(windowTitle(), [&] {
        txtSaldoBiezace_->setText(FormatujWzorcem(WolneSrodki(false, rs_.tekst(QStringLiteral("Rachunek"))), kKwota));
    });
}

// Moves the row of the shared set, not a copy. The card is refilled even when the move fails, so
// that it shows whichever row is current afterwards.
void frmRachunek::przesun(int ruch) {
    zObsluga(windowTitle(), [&] { PrzesunWiersz(rs_, static_cast<Ruch>(ruch)); });
    pokaz();
}

// Returns true for a key that is used up here. While editing only Escape is, so that the dialog
// does not close on it; Home, End and the arrows reach the boxes and move the caret instead of the
// row.
bool frmRachunek::klawisz(QKeyEvent* e) {
    if (edycja_) return e->key() == Qt::Key_Escape;   // the card keeps its pending edit
    // In the view Escape closes the card as OK does, through accept() and not reject().
    if (e->key() == Qt::Key_Escape) {
        accept();
        return true;
    }
    if (const auto r = RuchKlawisza(e)) {
        przesun(static_cast<int>(*r));
        return true;
    }
    return false;
}

// Without right 21 the card stays in the view.
void frmRachunek::cmdModyfikuj_Click() {
    if (!Mamprawo(21, true)) return;
    UstawTryb(false);
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    // Comes after UstawTryb(), since Qt gives no focus to a disabled widget. With the text
    // selected, typing replaces the line.
    txtMoj_[0]->setFocus();
    txtMoj_[0]->selectAll();
}

// All refusals (a transmission under way, no current row, an identifier already in use) come
// before the switch to view mode, so the operator stays in the edit with the typed text intact.
void frmRachunek::cmdZapisz_Click() {
    if (JestTransmisja(true, false)) return;
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    const QString identyfikator = txtIdentyfikator_->text();
    // The row's own account number goes along so that keeping its identifier unchanged does not
    // count as a clash. A result that is not empty names the other account.
    const QString inny = InnyRachunekZIdentyfikatorem(rs_, identyfikator, rs_.tekst(QStringLiteral("Rachunek")));
    if (!inny.isEmpty()) {
        MsgBox(KomunikatIdentyfikatora(identyfikator, inny));
        return;
    }
    UstawTryb(true);
    const bool zapisane = zObsluga(windowTitle() + QStringLiteral(" cmdZapiszClick "), [&] {
        // The values first become pending changes of the row; ZapiszKarte() then stores them. If
        // any step fails, zObsluga() gives false and the block below takes them back.
        rs_.setValue(QStringLiteral("Identyfikator"), identyfikator);
        rs_.setValue(QStringLiteral("Poufne"), chkPoufne_->isChecked());
        for (int i = 0; i < 4; ++i) {
            rs_.setValue(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1), txtMoj_[i]->text());
            rs_.setValue(QStringLiteral("Opis_%1").arg(i + 1), txtOpis_[i]->text());
        }
        ZapiszKarte(db::Env().dbBaza(), rs_);
    });
    if (!zapisane) {
        try {
            // Drops the pending changes of this row only, so that pokaz() shows what was there
            // before and a later save does not carry them along. An error here is swallowed so
            // that the card is still refilled.
            rs_.CancelBatch(db::adAffectCurrent);
        } catch (...) {
        }
    }
    pokaz();
}

// The typed text is discarded by pokaz(), which refills the boxes from the row. CancelBatch()
// additionally drops anything pending in that row, and its failure must not prevent the refill.
void frmRachunek::cmdAnuluj_Click() {
    UstawTryb(true);
    try {
        if (rs_.otwarty() && !rs_.Bof() && !rs_.Eof()) rs_.CancelBatch(db::adAffectCurrent);
    } catch (...) {
    }
    pokaz();
}

// Neither Escape nor a button of the card leads here, as klawisz() takes Escape in both modes;
// closing the window by its frame does.
void frmRachunek::reject() {
    // Closing in edit mode leaves nothing pending in the list's row: the edit lives in the boxes.
    edycja_ = false;
    QDialog::reject();
}

} // namespace klient::rachunki
