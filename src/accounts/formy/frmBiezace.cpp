/*
 * Shows the current operations of the account on which rsdatRachunki stands, with navigation,
 * summing, printing and a record view. The constructor builds the controls, loads rsdatBiezace if
 * it is not open yet, narrows it to the account and puts the computed balance in the title; done()
 * lifts the filter. The window, its model and the record view work on that one shared set, so code
 * that may move its row calls PokazBiezacyWiersz afterwards to bring the grid back in step.
 */
#include "accounts/formy/frmBiezace.h"

#include "accounts/Biezace.h"
#include "accounts/ListaRachunkow.h"
#include "accounts/UslugiRachunkow.h"
#include "accounts/formy/frmEdycjaOperacji.h"
#include "accounts/formy/frmWspolne.h"
#include "common/base/Dialogs.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;

namespace {
// The order matters: the row count is asked only of an open set.
bool pusty(const db::Recordset& r) { return !r.otwarty() || r.RecordCount() == 0; }
} // namespace

frmBiezace::frmBiezace(QWidget* rodzic)
    : QDialog(rodzic), rs_(db::Env().rsdatBiezace()), model_(std::make_unique<db::RecordsetModel>(rs_)) {
    setObjectName(QStringLiteral("frmBiezace"));
    setWindowTitle(QStringLiteral("Operacje bieżące"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    model_->ustawKolumny({{QStringLiteral("Kwota"), QStringLiteral("Kwota")},
                          {QStringLiteral("Waluta"), QStringLiteral("Wal.")},
                          {QStringLiteral("tytul_1"), QStringLiteral("Tytuł")},
                          {QStringLiteral("tytul_2"), QStringLiteral(" ")}});
    auto* uklad = new QVBoxLayout(this);
    siatka_ = UtworzSiatke(this, *model_, QStringLiteral("DataGrid1"));
    uklad->addWidget(siatka_);
    auto* przyciski = new QHBoxLayout;
    PrzyciskiNawigacji(this, przyciski, [this](int i) { przesun(i); });
    auto* edit = new QPushButton(QStringLiteral("&Edycja"), this);
    edit->setObjectName(QStringLiteral("cmdEdit"));
    edit->setDefault(true);
    auto* drukuj = new QPushButton(QStringLiteral("&Drukuj"), this);
    drukuj->setObjectName(QStringLiteral("cmdDrukuj"));
    // The button's state is settled once, here. The click handler tests the function again,
    // together with the set having rows.
    drukuj->setEnabled(bool(Uslugi().DrukujOperacjeBiezace));
    auto* sumuj = new QPushButton(QStringLiteral("&Sumuj"), this);
    sumuj->setObjectName(QStringLiteral("cmdSumuj"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    for (auto* p : {edit, drukuj, sumuj, ok}) przyciski->addWidget(p);
    uklad->addLayout(przyciski);
    connect(edit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    formy::DzialanieSiatki(*siatka_, [this] { cmdEdit_Click(); });
    connect(sumuj, &QPushButton::clicked, this, [this] { cmdSumuj_Click(); });
    connect(drukuj, &QPushButton::clicked, this, [this] {
        if (!pusty(rs_) && Uslugi().DrukujOperacjeBiezace) zObsluga(windowTitle(), [] { Uslugi().DrukujOperacjeBiezace(); });
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);

    // Takes off one override cursor that the caller may have put on; Qt ignores the call when
    // there is none.
    QApplication::restoreOverrideCursor();
    zObsluga(windowTitle(), [&] {
        auto& env = db::Env();
        db::Recordset& rachunki = env.rsdatRachunki();
        // A set that is already open is reused as it stands and not read from the database again.
        if (!rs_.otwarty()) env.datBiezace();
        const QString rachunek = rachunki.tekst(QStringLiteral("Rachunek"));
        FiltrujBiezace(rs_, rachunek);
        model_->odswiez();
        // Without operations the window keeps its plain title, with no account or balance.
        if (pusty(rs_)) return;
        const Kwota saldo = SaldoZBiezacymi(rs_, rachunki.kwota(QStringLiteral("Saldo")));
        setWindowTitle(TytulBiezacych(rachunek, saldo));
        PokazBiezacyWiersz(*siatka_, *model_);
    });
}

// Defined here because the header only declares RecordsetModel, and unique_ptr needs the complete
// type to delete it.
frmBiezace::~frmBiezace() = default;

void frmBiezace::done(int r) {
    // The set outlives the window, so a filter left on would narrow it for its next user. An error
    // is swallowed so that the dialog still closes.
    try {
        rs_.clearFilter();
    } catch (...) {
    }
    QDialog::done(r);
}

void frmBiezace::cmdSumuj_Click() {
    if (pusty(rs_)) return;
    zObsluga(windowTitle(), [&] {
        const SumaBiezacych s = SumujBiezace(rs_);
        // The sum was taken over the live set, so the grid is matched to its row before the
        // message box opens.
        PokazBiezacyWiersz(*siatka_, *model_);
        MsgBox(TekstSumyBiezacych(s, db::Env().rsdatRachunki().kwota(QStringLiteral("Saldo"))), Przyciski::OK,
               Ikona::Informacja, QStringLiteral("Podsumowanie operacji bieżących"));
    });
}

void frmBiezace::cmdEdit_Click() {
    // A set with rows may still stand before the first or after the last one, where there is no
    // operation to show.
    if (pusty(rs_) || rs_.Bof() || rs_.Eof()) {
        MsgBox(QStringLiteral("Brak zapisów"), Przyciski::OK, Ikona::Brak, QStringLiteral("Uwaga"));
        return;
    }
    frmEdycjaOperacji widok(frmEdycjaOperacji::Rodzaj::Biezaca, rs_, this);
    PokazModalnie(widok);
    PokazBiezacyWiersz(*siatka_, *model_);
}

void frmBiezace::przesun(int ruch) {
    // The button's number is cast straight to Ruch, so the numbers sent by PrzyciskiNawigacji must
    // agree with the values of that enum.
    zObsluga(windowTitle(), [&] { PrzesunWiersz(rs_, static_cast<Ruch>(ruch)); });
    PokazBiezacyWiersz(*siatka_, *model_);
}

} // namespace klient::rachunki
