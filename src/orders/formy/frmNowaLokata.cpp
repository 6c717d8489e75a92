/*
 * Lets the user pick a deposit offer from a grid, enter an amount and a client number, and passes
 * the three to ZapiszLokate together with the transfer set given by the caller. The grid, the
 * description box, the link button and OK share one cursor, the current row of the offers set, so
 * moving in the grid changes what both commands act on. An event filter leads the keyboard from
 * the grid to the amount and checks the client number when its box is left. The dialog is accepted
 * after ZapiszLokate returns true, while reject raises the global EdycjaAnulowana flag.
 */
#include "orders/formy/frmNowaLokata.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Processes.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Siatka.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "orders/KwotaDyspozycji.h"
#include "orders/Lokata.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {
const QString Tytul = QStringLiteral(" Nowa lokata");
} // namespace

frmNowaLokata::frmNowaLokata(db::Recordset& przelewy, QWidget* rodzic)
    : QDialog(rodzic), przelewy_(przelewy), oferty_(db::Env().rsdatKontaLokat()) {
    setObjectName(QStringLiteral("frmNowaLokata"));
    setWindowTitle(Tytul);
    auto& env = db::Env();
    // The offers set belongs to Env and may already be open, so it is opened only when needed,
    // before the model is built on it.
    if (!oferty_.otwarty()) env.datKontaLokat();

    model_ = new db::RecordsetModel(oferty_, this);
    model_->ustawKolumny({{QStringLiteral("Opis"), QStringLiteral("Opis")}});
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);
    Text1_ = formy::pole(this, QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    auto* cmdLink = formy::przycisk(this, QStringLiteral("cmdLink"), QStringLiteral("&Link do regulaminu"));
    auto* opis = new QGroupBox(this);
    auto* lo = new QHBoxLayout(opis);
    lo->addWidget(Text1_, 1);
    lo->addWidget(cmdLink);

    auto* rKlient = new QGroupBox(QStringLiteral("Klient"), this);
    cboKlient_ = new QComboBox(rKlient);
    cboKlient_->setObjectName(QStringLiteral("cboKlient"));
    cboKlient_->setEditable(true);
    // A number may be typed, but NoInsert keeps typed text out of the list, which the check on
    // leaving the box relies on.
    cboKlient_->setInsertPolicy(QComboBox::NoInsert);
    (new QVBoxLayout(rKlient))->addWidget(cboKlient_);
    auto* rKwota = new QGroupBox(QStringLiteral("Kwota lokaty"), this);
    txtKwota_ = formy::pole(rKwota, QStringLiteral("txtKwota"));
    (new QVBoxLayout(rKwota))->addWidget(txtKwota_);
    auto* ok = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto* anuluj = formy::przycisk(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"));
    cmdOK_ = ok;
    ok->setDefault(true);
    auto* dol = new QHBoxLayout;
    dol->addWidget(rKlient);
    dol->addWidget(rKwota);
    dol->addStretch();
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grdDataGrid_, 1);
    uklad->addWidget(opis);
    uklad->addLayout(dol);

    // An empty offers set has no current row to read, hence the tests; the box is then blanked.
    auto pokazOpis = [this] {
        Text1_->setText(oferty_.otwarty() && !oferty_.Bof() && !oferty_.Eof() ? oferty_.tekst(QStringLiteral("Opis"))
                                                                              : QString());
    };
    connect(model_, &db::RecordsetModel::biezacyWierszZmieniony, this, pokazOpis);
    connect(ok, &QPushButton::clicked, this, [this] {
        zObsluga(Tytul + QStringLiteral(" cmdOK_Click "), [this] { cmdOK_Click(); });
    });
    connect(cmdLink, &QPushButton::clicked, this, [this] {
        zObsluga(Tytul + QStringLiteral(" cmdLink_Click "), [this] { cmdLink_Click(); });
    });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    grdDataGrid_->installEventFilter(this);
    txtKwota_->installEventFilter(this);
    cboKlient_->installEventFilter(this);
    // The amount, then the client: Enter goes on from the offer to both before OK.
    setTabOrder(txtKwota_, cboKlient_);
    if (cboKlient_->lineEdit()) cboKlient_->lineEdit()->installEventFilter(this);

    zObsluga(Tytul + QStringLiteral(" Form_Load "), [&] {
        QStringList numery = NumeryKlienta(env.dbBaza());
        // The numbers are sorted as text, so 10 would stand before 9.
        numery.sort();
        cboKlient_->addItems(numery);
        // Comes after addItems, which makes the first entry current in an empty box.
        cboKlient_->setCurrentText(WlasnyNumerKlienta());
        txtKwota_->setText(TekstKwoty(Kwota()));
    });
    pokazOpis();
    resize(620, 320);
}

frmNowaLokata::~frmNowaLokata() = default;

// A link that LinkRegulaminu does not accept is reported as missing, and nothing is opened.
void frmNowaLokata::cmdLink_Click() {
    if (!oferty_.otwarty() || oferty_.Bof() || oferty_.Eof()) return;
    const auto adres = LinkRegulaminu(oferty_.tekst(QStringLiteral("Link")));
    if (!adres) {
        MsgBox(QStringLiteral("Brak linku do regulaminu"), Przyciski::OK, Ikona::Informacja);
        return;
    }
    Klepsydra();
    processes().otworzDokument(adres->toString());
    KursorNormalny();
}

// Checks the amount, asks, then writes. A step that fails or is declined returns early, leaving
// the dialog open with its entries.
void frmNowaLokata::cmdOK_Click() {
    if (!oferty_.otwarty() || oferty_.Bof() || oferty_.Eof()) return;
    const QString tekst = txtKwota_->text();
    const auto kwota = KwotaLokaty(tekst);
    if (!kwota) {
        MsgBox(QStringLiteral("Nieprawidłowa kwota lokaty"), Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
        return;
    }
    // Copied out of the set before the question, so the confirmed offer and the saved one are the
    // same.
    const OfertaLokaty oferta{oferty_.liczba(QStringLiteral("Numer")), oferty_.tekst(QStringLiteral("Opis"))};
    const QString klient = cboKlient_->currentText();
    if (MsgBox(PytanieOLokate(oferta.opis, *kwota, klient), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    if (!ZapiszLokate(db::Env().dbBaza(), przelewy_, oferta, *kwota, klient)) return;
    // done does not pass through reject, so EdycjaAnulowana is not raised on success.
    done(QDialog::Accepted);
}

void frmNowaLokata::reject() {
    G().EdycjaAnulowana = true;
    QDialog::reject();
}

bool frmNowaLokata::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Unless swallowed here, Enter in the grid would go on to the default OK button.
            if (o == grdDataGrid_) {
                txtKwota_->setFocus();
                txtKwota_->selectAll();
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusIn && o == grdDataGrid_) {
        txtKwota_->selectAll();
    } else if (e->type() == QEvent::FocusOut && (o == cboKlient_ || o == cboKlient_->lineEdit()) && isVisible()) {
        QWidget* nowy = focusWidget();
        // Focus moving between the box, its line edit and its drop-down list still counts as
        // staying in the field.
        const bool wPolu = nowy == cboKlient_ || nowy == cboKlient_->lineEdit() ||
                           (nowy && cboKlient_->view() && cboKlient_->view()->isAncestorOf(nowy));
        if (!wPolu && cboKlient_->findText(cboKlient_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            MsgBox(QStringLiteral("Zły numer klienta"));
            // The focus change is still under way here, so the return is queued for the event
            // loop.
            QTimer::singleShot(0, cboKlient_, [c = cboKlient_] { c->setFocus(); });
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace klient::zlecenia
