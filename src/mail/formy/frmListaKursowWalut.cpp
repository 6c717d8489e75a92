/*
 * Lists transmissions and opens the rate table of the chosen one in the text window. The list
 * borrows the shared recordset of db::Env() instead of owning one, so the constructor and done()
 * must stay a pair: what one opens and filters, the other clears and closes. The button and the
 * grid's action both end in OKButton_Click, which reads the recordset's current row.
 */
#include "mail/formy/frmListaKursowWalut.h"

#include "common/base/Dialogs.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Siatka.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "mail/TekstyTransmisji.h"
#include "mail/formy/frmTekst.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::poczta {

frmListaKursowWalut::frmListaKursowWalut(db::Polaczenie& p, QWidget* rodzic)
    : QDialog(rodzic), p_(p), rs_(db::Env().rsdatTransmisje()) {
    setObjectName(QStringLiteral("frmListaKursowWalut"));
    setWindowTitle(QStringLiteral("Wykaz kursów walut"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    KursorNormalny();
    // The shared set may already be open; it is opened only when it is not, and the filter below
    // applies in both cases.
    if (!rs_.otwarty()) db::Env().datTransmisje();
    rs_.setFilter(QStringLiteral("Jest_Tabela_Kursow = ?"), {1});
    model_ = new db::RecordsetModel(rs_, this);
    model_->ustawKolumny({{QStringLiteral("Data"), QStringLiteral("Data")}, {QStringLiteral("Czas"), QStringLiteral("Czas")}});
    siatka_ = formy::UtworzSiatke(this, *model_);
    siatka_->setObjectName(QStringLiteral("DataGrid1"));
    const formy::OkAnuluj przyciski = formy::wierszOkAnuluj(this);
    przyciski.ok->setObjectName(QStringLiteral("OKButton"));
    przyciski.anuluj->setObjectName(QStringLiteral("CancelButton"));
    disconnect(przyciski.ok, nullptr, this, nullptr);
    connect(przyciski.ok, &QPushButton::clicked, this, &frmListaKursowWalut::OKButton_Click);
    formy::DzialanieSiatki(*siatka_, [this] { OKButton_Click(); });
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(siatka_, 1);
    uklad->addLayout(przyciski.wiersz);
    formy::PokazBiezacyWiersz(*siatka_, *model_);
    siatka_->setFocus();
}

void frmListaKursowWalut::OKButton_Click() {
    zObsluga(windowTitle() + QStringLiteral(" OKButton_Click "), [this] {
        if (rs_.RecordCount() == 0 || rs_.Bof() || rs_.Eof()) return;
        // The filter already asks for this flag; the test keeps an empty window from opening
        // should the current row not carry it.
        if (!rs_.flaga(QStringLiteral("Jest_Tabela_Kursow"))) {
            MsgBox(QStringLiteral("Brak tabeli kursów w tej transmisji "));
            return;
        }
        TekstOkna t;
        t.tekst = rs_.tekst(QStringLiteral("Tabela_kursow_walut"));
        t.tytul = TytulTabeliKursow(rs_.data(QStringLiteral("Data")), rs_.tekst(QStringLiteral("Czas")));
        // Any mode but 1 makes frmTekst a viewer, so the table cannot be stored as mail.
        t.tryb = 2;
        t.powiekszony = true;
        PokazTekst(this, p_, t);
    });
}

void frmListaKursowWalut::done(int wynik) {
    // A repeated done() finds the set closed and skips this. The filter is removed while the set
    // is still open.
    if (rs_.otwarty()) {
        rs_.clearFilter();
        rs_.Close();
    }
    // The model lives on until the dialog is destroyed, so it is refreshed after the close and
    // does not go on offering rows of a closed set.
    model_->odswiez();
    QDialog::done(wynik);
}

} // namespace klient::poczta
