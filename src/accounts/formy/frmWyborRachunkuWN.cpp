/*
 * Lets the operator pick one account from the shared rsdatRachunki set, narrowed by a filter that
 * depends on the mode in G().TrybOkna. The choice travels through globals: opening clears
 * G().WybranyRachunek, accept() leaves the decision to ZatwierdzWybor(), and reject() clears it
 * again. done() removes the filter, so that other users of the set see all rows. wybierzRachunek()
 * wraps the whole sequence and returns the account or nothing.
 */
#include "accounts/formy/frmWyborRachunkuWN.h"

#include "accounts/ListaRachunkow.h"
#include "accounts/WyborRachunku.h"
#include "accounts/formy/ProgramKlient.h"
#include "accounts/formy/frmWspolne.h"
#include "common/RachunkiDostepne.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;

// The mode is copied from G().TrybOkna once, here, so the caller must set it before constructing
// the window; later changes to the global have no effect on it.
frmWyborRachunkuWN::frmWyborRachunkuWN(QWidget* rodzic)
    : QDialog(rodzic), rs_(db::Env().rsdatRachunki()), tryb_(G().TrybOkna),
      model_(std::make_unique<db::RecordsetModel>(rs_)), pola_(std::make_unique<Powiazania>()) {
    setObjectName(QStringLiteral("frmWyborRachunkuWN"));
    setWindowTitle(QStringLiteral("Wybór rachunku, z którego wykonać przelew "));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    model_->ustawKolumny({{QStringLiteral("Rachunek"), QStringLiteral("Rachunek")},
                          {QStringLiteral("Waluta"), QStringLiteral("Wal.")},
                          {QStringLiteral("Identyfikator"), QStringLiteral("Identyfikator")},
                          {QStringLiteral("Modul"), QStringLiteral("M")}});

    auto* uklad = new QVBoxLayout(this);
    auto* szukaj = new QHBoxLayout;
    txtIdentyfikator_ = new QLineEdit(this);
    txtIdentyfikator_->setObjectName(QStringLiteral("txtIdentyfikator"));
    txtIdentyfikator_->setMaxLength(10);
    txtIdentyfikator_->setToolTip(QStringLiteral("Skrót do pola klawisz F3"));
    szukaj->addWidget(new QLabel(QStringLiteral("F3 - identyfikator rachunku:"), this));
    szukaj->addWidget(txtIdentyfikator_);
    uklad->addLayout(szukaj);
    siatka_ = UtworzSiatke(this, *model_, QStringLiteral("DataGrid1"));
    uklad->addWidget(siatka_);

    auto* ramka = new QGroupBox(QStringLiteral("Dane rachunku"), this);
    auto* r = new QVBoxLayout(ramka);
    auto* saldo = new QHBoxLayout;
    txtSaldo_ = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtSaldo"));
    // Stays until pokazWiersz() obtains a balance, which it does not do without programKlient() or
    // right 5.
    txtSaldo_->setText(QStringLiteral("?"));
    auto* lblSaldo = new QLabel(QStringLiteral("Przybliżone saldo:"), ramka);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    saldo->addWidget(lblSaldo);
    saldo->addWidget(txtSaldo_);
    r->addLayout(saldo);
    for (int i = 1; i <= 4; ++i) {
        auto* p = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtNazwa%1").arg(i));
        pola_->dodaj(p, QStringLiteral("Nazwa_nadawcy_%1").arg(i));
        r->addWidget(p);
    }
    auto* nazwa = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtNazwa"));
    pola_->dodaj(nazwa, QStringLiteral("Nazwa"));
    r->addWidget(nazwa);
    auto* vat = PoleTylkoDoOdczytu(ramka, QStringLiteral("txtVAT"));
    pola_->dodaj(vat, [](const db::Recordset& w) { return RachunekGrupami(w.tekst(QStringLiteral("VAT"))); });
    auto* wVat = new QHBoxLayout;
    wVat->addWidget(new QLabel(QStringLiteral("Rachunek VAT:"), ramka));
    wVat->addWidget(vat);
    r->addLayout(wVat);
    uklad->addWidget(ramka);

    auto* przyciski = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter therefore confirms, except in the identifier box, where klawisz() takes it for the
    // search.
    ok->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    przyciski->addStretch();
    przyciski->addWidget(ok);
    przyciski->addWidget(anuluj);
    uklad->addLayout(przyciski);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    formy::DzialanieSiatki(*siatka_, [this] { accept(); });
    connect(model_.get(), &db::RecordsetModel::biezacyWierszZmieniony, this, [this] { pokazWiersz(); });
    // Searches with each typed character; without a match the grid is left as it is.
    connect(txtIdentyfikator_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (ZnajdzIdentyfikator(rs_, t)) PokazBiezacyWiersz(*siatka_, *model_);
    });
    PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawisz(e); });

    // Opening.
    QApplication::restoreOverrideCursor();
    zObsluga(windowTitle(), [&] {
        if (tryb_ == TrybCel || tryb_ == TrybWskaz) setWindowTitle(TytulWyboru(tryb_));
        // The filter comes before the model refresh and the row count, which both depend on it.
        // The previous choice is cleared so that it cannot pass for a new one.
        UstawFiltrWyboru(rs_, tryb_);
        G().WybranyRachunek.clear();
        G().WybranyNrRach = 0;
        model_->odswiez();
        // The window still opens without rows; accept() then merely closes it and the choice stays
        // empty.
        if (rs_.RecordCount() == 0) {
            MsgBox(QStringLiteral("Brak rachunków"));
            return;
        }
        PokazZapamietany(rs_);
        // The search is already connected, so setting a text here runs it as typing would.
        txtIdentyfikator_->setText(rs_.tekst(QStringLiteral("Identyfikator")));
        PokazBiezacyWiersz(*siatka_, *model_);
        pokazWiersz();
    });
}

frmWyborRachunkuWN::~frmWyborRachunkuWN() = default;

// The balance and its label are shown only when TerminalKlienta is set. The focus goes to the
// grid, away from the identifier box.
void frmWyborRachunkuWN::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const bool terminal = G().TerminalKlienta;
    txtSaldo_->setVisible(terminal);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblSaldo"))) l->setVisible(terminal);
    siatka_->setFocus();
}

// Refills the bound boxes and, for another account than last time, the balance. It may run twice
// for one move, from the model's signal and from klawisz(); saldoRachunku_ spares the second
// calculation.
void frmWyborRachunkuWN::pokazWiersz() {
    pola_->odswiez(rs_);
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    const QString rachunek = rs_.tekst(QStringLiteral("Rachunek"));
    if (rachunek == saldoRachunku_ || !programKlient() || !Mamprawo(5, false)) return;
    // Remembered before the calculation, so one that fails is not repeated for the same account.
    saldoRachunku_ = rachunek;
    txtSaldo_->setText(FormatujWzorcem(WolneSrodki(false, rachunek), QStringLiteral("###,###,###,##0.00")));
}

bool frmWyborRachunkuWN::klawisz(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) {
        txtIdentyfikator_->setFocus();
        txtIdentyfikator_->selectAll();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Without this Enter would press the default OK button. Here it repeats the search and moves
    // on to the grid, so that the operator sees the found account before confirming it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && txtIdentyfikator_->hasFocus()) {
        ZnajdzIdentyfikator(rs_, txtIdentyfikator_->text());
        PokazBiezacyWiersz(*siatka_, *model_);
        siatka_->setFocus();
        return true;
    }
    // Works wherever the focus is, so in the identifier box Home and End move the row and not the
    // caret. The key is used up even without a current row.
    if (const auto ruch = RuchKlawisza(e)) {
        if (rs_.otwarty() && !rs_.Bof() && !rs_.Eof()) {
            // Within the list it stays at either end without a beep.
            if (!((*ruch == Ruch::Nastepny && rs_.AbsolutePosition() == rs_.RecordCount()) ||
                  (*ruch == Ruch::Poprzedni && rs_.AbsolutePosition() == 1)))
                PrzesunWiersz(rs_, *ruch);
            PokazBiezacyWiersz(*siatka_, *model_);
            pokazWiersz();
        }
        return true;
    }
    return false;
}

// Without a current row there is nothing to confirm, so the window just closes.
void frmWyborRachunkuWN::accept() {
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) {
        QDialog::accept();
        return;
    }
    // Starts as false so that an error in ZatwierdzWybor(), like its refusal, keeps the window
    // open for another choice.
    bool zamknij = false;
    zObsluga(windowTitle(), [&] { zamknij = ZatwierdzWybor(rs_, tryb_); });
    if (zamknij) QDialog::accept();
}

// An empty WybranyRachunek is how wybierzRachunek() recognises a cancelled choice.
void frmWyborRachunkuWN::reject() {
    G().WybranyRachunek.clear();
    QDialog::reject();
}

// QDialog's accept() and reject() both end here, so the filter goes whichever way the window
// closes. A closed set may still hold a filter, hence the second test.
void frmWyborRachunkuWN::done(int r) {
    if (rs_.otwarty() || !rs_.Filter().isEmpty()) rs_.clearFilter();
    QDialog::done(r);
}

// Ignores its arguments: the window works on the shared set and the TrybOkna in force, and the
// result is left in the globals.
void WyborRachunkuDlaPrzelewu(db::Recordset&, const QString&) {
    frmWyborRachunkuWN okno(QApplication::activeWindow());
    PokazModalnie(okno);
}

// Opens the account set for the operator only if it is closed, and leaves it open. TrybOkna must
// be set before the window is built, since its constructor reads it. The result is empty after a
// cancel, with no accounts to choose from, or when an error ends the block early.
std::optional<QString> wybierzRachunek(QWidget* rodzic, int trybOkna) {
    std::optional<QString> wynik;
    zObsluga(QStringLiteral("Wybór rachunku"), [&] {
        auto& env = db::Env();
        if (!env.rsdatRachunki().otwarty()) env.datRachunki(QString::number(G().NumerOperatora));
        G().TrybOkna = trybOkna;
        frmWyborRachunkuWN okno(rodzic);
        PokazModalnie(okno);
        if (!G().WybranyRachunek.isEmpty()) wynik = G().WybranyRachunek;
    });
    return wynik;
}

} // namespace klient::rachunki
