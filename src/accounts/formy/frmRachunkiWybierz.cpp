/*
 * Lets the operator tick several accounts in a grid over the shared rsdatRachunkiZaznacz set. A
 * tick is not kept in the dialog: each command writes it to the database and then OdswiezListe()
 * reloads the set, so the grid shows what is stored. Cancel therefore does not undo ticks; it only
 * leaves G().TrybOkna at 0, which the caller reads after closing.
 */
#include "accounts/formy/frmRachunkiWybierz.h"

#include "accounts/Zaznaczenia.h"
#include "accounts/formy/frmWspolne.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;

namespace {
db::Recordset& lista() { return db::Env().rsdatRachunkiZaznacz(); }
} // namespace

frmRachunkiWybierz::frmRachunkiWybierz(QWidget* rodzic)
    : QDialog(rodzic), model_(std::make_unique<db::RecordsetModel>(lista())) {
    setObjectName(QStringLiteral("frmRachunkiWybierz"));
    setWindowTitle(QStringLiteral("Wskaż rachunki"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Pairs of column and heading; the identifier appears under the heading "Opis".
    model_->ustawKolumny({{QStringLiteral("Zaznacz"), QStringLiteral("Zaznacz")},
                          {QStringLiteral("Rachunek"), QStringLiteral("Rachunek")},
                          {QStringLiteral("Identyfikator"), QStringLiteral("Opis")}});
    auto* uklad = new QVBoxLayout(this);
    siatka_ = UtworzSiatke(this, *model_, QStringLiteral("DataGrid1"));
    uklad->addWidget(siatka_);
    auto* nazwa = PoleTylkoDoOdczytu(this, QStringLiteral("Text1"));
    uklad->addWidget(nazwa);
    auto* rzad = new QHBoxLayout;
    auto* zaznacz = Przycisk(this, "cmdZaznacz", QStringLiteral("Zaznacz"));
    auto* wszystkie = Przycisk(this, "cmdZaznaczWszystkie", QStringLiteral("Zaznacz &wszystkie"));
    auto* zadne = Przycisk(this, "cmdOdznaczWszystkie", QStringLiteral("Odznacz &wszystkie"));
    auto* ok = Przycisk(this, "cmdOK", QStringLiteral("OK"));
    auto* anuluj = Przycisk(this, "cmdAnuluj", QStringLiteral("Anuluj"));
    for (auto* p : {zaznacz, wszystkie, zadne, ok, anuluj}) rzad->addWidget(p);
    uklad->addLayout(rzad);
    connect(zaznacz, &QPushButton::clicked, this, [this] { Zaznacz(); });
    formy::DzialanieSiatki(*siatka_, [this] { Zaznacz(); });
    connect(wszystkie, &QPushButton::clicked, this, [this] { ZaznaczWszystkie(true); });
    connect(zadne, &QPushButton::clicked, this, [this] { ZaznaczWszystkie(false); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the first PokazBiezacyWiersz() below, so that a row change it reports
    // already fills the name box. The set may be closed during a reload, hence the test.
    connect(model_.get(), &db::RecordsetModel::biezacyWierszZmieniony, this, [this, nazwa] {
        const db::Recordset& r = lista();
        nazwa->setText(r.otwarty() && !r.Bof() && !r.Eof() ? r.tekst(QStringLiteral("Nazwa")).trimmed() : QString());
    });
    // Set at the start so that every way of closing except accept() leaves 0.
    G().TrybOkna = 0;
    PokazBiezacyWiersz(*siatka_, *model_);
}

frmRachunkiWybierz::~frmRachunkiWybierz() = default;

void frmRachunkiWybierz::accept() {
    G().TrybOkna = 1;
    QDialog::accept();
}

// Flips the tick of the current account for this operator, then reloads, because the write goes to
// the database and not through the set.
void frmRachunkiWybierz::Zaznacz() {
    db::Recordset& r = lista();
    if (!r.otwarty() || r.Bof() || r.Eof()) return;   // no current row: nothing to flip
    zObsluga(windowTitle(), [&] {
        PrzelaczZaznaczenie(db::Env().dbBaza(), G().NumerOperatora, r.liczba(QStringLiteral("NrRach")));
        OdswiezListe();
    });
}

void frmRachunkiWybierz::ZaznaczWszystkie(bool zaznacz) {
    zObsluga(windowTitle(), [&] {
        // The qualifier is needed: inside the class the plain name finds this one-argument method
        // instead of the free function.
        rachunki::ZaznaczWszystkie(db::Env().dbBaza(), G().NumerOperatora, zaznacz);
        OdswiezListe();
    });
}

// Remembers the account by NrRach, not by position, since the reloaded rows may be in another
// order. With account 17 current, the set is closed, reopened for the operator and searched for
// 17. Without a current row it searches for 0.
void frmRachunkiWybierz::OdswiezListe() {
    db::Recordset& r = lista();
    const qint64 nr = r.otwarty() && !r.Bof() && !r.Eof() ? r.liczba(QStringLiteral("NrRach")) : 0;
    r.Close();
    // Pending events run here while the set is closed, so handlers that read it must test
    // otwarty() first, as Zaznacz() does.
    QCoreApplication::processEvents();
    db::Env().datRachunkiZaznacz(QString::number(G().NumerOperatora));
    r.Find(QStringLiteral("NrRach = ?"), {nr});
    PokazBiezacyWiersz(*siatka_, *model_);
}

} // namespace klient::rachunki
