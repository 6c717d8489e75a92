/*
 * Edits one payout disposition in a modal dialog over the current row of the transfer result set,
 * which must stay current while the dialog is open. The constructor builds the controls and fills
 * them from the row, taking the document, PESEL and expiry date out of the title lines; the first
 * show offers a new row the counterparty choice. That choice writes to the pending row at once,
 * whereas typed values wait in the boxes until the save checks them, composes the title lines
 * again and writes the row. Every way of cancelling ends in cmdCancel_Click.
 */
#include "orders/formy/frmAutowyplata.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Walidatory.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/PodgladKlawiszy.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "orders/KwotaDyspozycji.h"
#include "orders/TytulWyplaty.h"
#include "orders/formy/EdytorDyspozycji.h"
#include "transfers/Paczki.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {

// Also the prefix of the step names passed to the error handler.
const QString Tytul = QStringLiteral("Dyspozycja autowypłaty");

// A null column reads as empty text, so the title reader gets four texts in any case.
QString tekstPola(const db::Recordset& rs, const QString& k) { return rs.jestNull(k) ? QString() : rs.tekst(k); }

} // namespace

frmAutowyplata::frmAutowyplata(db::Recordset& przelewy, przelewy::WyboryEdytora wybory, QWidget* rodzic)
    : QDialog(rodzic), rs_(przelewy), wybory_(std::move(wybory)) {
    setObjectName(QStringLiteral("frmAutowyplata"));
    setWindowTitle(Tytul);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
    const Globalne& g = G();

    auto* lewa = new QVBoxLayout;
    auto* rNadawca = new QGroupBox(QStringLiteral("Nazwa nadawcy"), this);
    auto* ln = new QVBoxLayout(rNadawca);
    for (int i = 0; i < 4; ++i) {
        nadawca_[static_cast<std::size_t>(i)] = PoleWylaczone(rNadawca, QStringLiteral("txtNadawca%1").arg(i + 1));
        ln->addWidget(nadawca_[static_cast<std::size_t>(i)]);
    }
    auto* cmdRachunki = formy::przycisk(rNadawca, QStringLiteral("cmdRachunki"), QStringLiteral("&Rachunki"));
    ln->addWidget(cmdRachunki);
    lewa->addWidget(rNadawca);
    auto* rWN = new QGroupBox(QStringLiteral("Numer rachunku"), this);
    cboRachunek_WN_ = new QComboBox(rWN);
    cboRachunek_WN_->setObjectName(QStringLiteral("cboRachunek_WN"));
    // Editable so that setCurrentText can show an account that is not in the list; disabled so
    // that it changes only through the account choice.
    cboRachunek_WN_->setEditable(true);
    cboRachunek_WN_->setEnabled(false);
    (new QVBoxLayout(rWN))->addWidget(cboRachunek_WN_);
    lewa->addWidget(rWN);
    auto* rPodpisy = new QGroupBox(QStringLiteral("Autoryzował"), this);
    auto* lp = new QHBoxLayout(rPodpisy);
    txtAutoryzacja1_ = PoleWylaczone(rPodpisy, QStringLiteral("txtAutoryzacja1"));
    txtAutoryzacja2_ = PoleWylaczone(rPodpisy, QStringLiteral("txtAutoryzacja2"));
    lp->addWidget(txtAutoryzacja1_);
    lp->addWidget(txtAutoryzacja2_);
    lewa->addWidget(rPodpisy);
    auto* info = new QGridLayout;
    const char* pola[3][2] = {{"txtFields(23)", "Data przygotowania:"}, {"txtFields(5)", "Numer dyspozycji:"},
                              {"txtFields(8)", "Numer transmisji:"}};
    const QString wartosci[3] = {rs_.data(QStringLiteral("Data_przygotowania")).toString(QStringLiteral("yyyy-MM-dd")),
                                 QString::number(rs_.liczba(QStringLiteral("Numer_przelewu"))),
                                 QString::number(rs_.liczba(QStringLiteral("Numer_transmisji")))};
    for (int i = 0; i < 3; ++i) {
        info->addWidget(new QLabel(QString::fromUtf8(pola[i][1]), this), i, 0);
        QLineEdit* p = PoleWylaczone(this, QLatin1String(pola[i][0]));
        p->setText(wartosci[i]);
        info->addWidget(p, i, 1);
    }
    lewa->addLayout(info);

    // The payee.
    auto* prawa = new QGridLayout;
    const QString etykiety[4] = {QStringLiteral("Imię:"), QStringLiteral("Nazwisko:"), QStringLiteral("Ulica i nr domu:"),
                                 QStringLiteral("Kod i poczta:")};
    for (int i = 0; i < 4; ++i) {
        odbiorca_[static_cast<std::size_t>(i)] = formy::pole(this, QStringLiteral("Text%1").arg(i + 1), i == 1 ? 19 : 35);
        prawa->addWidget(new QLabel(etykiety[i], this), i, 0);
        prawa->addWidget(odbiorca_[static_cast<std::size_t>(i)], i, 1, 1, 2);
    }
    txtPesel_ = formy::pole(this, QStringLiteral("txtPesel"));
    prawa->addWidget(new QLabel(QStringLiteral("PESEL:"), this), 4, 0);
    prawa->addWidget(txtPesel_, 4, 1, 1, 2);
    cboDokument_ = new QComboBox(this);
    cboDokument_->setObjectName(QStringLiteral("cboDokument"));
    txtDokument_ = formy::pole(this, QStringLiteral("txtDokument"));
    prawa->addWidget(cboDokument_, 5, 1);
    prawa->addWidget(txtDokument_, 5, 2);
    auto* cmdKontrahenci = formy::przycisk(this, QStringLiteral("cmdKontrahenci"), QStringLiteral("&Kontrahenci"));
    prawa->addWidget(cmdKontrahenci, 6, 2);

    auto* srodek = new QHBoxLayout;
    txtKwota_ = formy::pole(this, QStringLiteral("txtKwota"), 15);
    txtKwota_->setAlignment(Qt::AlignRight);
    FiltrujKwote(txtKwota_);
    txtWaluta_ = formy::pole(this, QStringLiteral("txtWaluta"), 3);
    DTPicker1_ = formy::wyborDaty(this, QStringLiteral("DTPicker1"), Dzis());
    DTPicker2_ = formy::wyborDaty(this, QStringLiteral("DTPicker2"), Dzis());
    srodek->addWidget(new QLabel(QStringLiteral("Kwota:"), this));
    srodek->addWidget(txtKwota_);
    srodek->addWidget(txtWaluta_);
    srodek->addWidget(new QLabel(QStringLiteral("Data:"), this));
    srodek->addWidget(DTPicker1_);
    srodek->addWidget(new QLabel(QStringLiteral("Data ważności:"), this));
    srodek->addWidget(DTPicker2_);

    auto* rTytul = new QGroupBox(QStringLiteral("Tytułem"), this);
    auto* lt = new QVBoxLayout(rTytul);
    txtTytul_ = formy::pole(rTytul, QStringLiteral("txtTytul"), 35);
    txtTytul2_ = formy::pole(rTytul, QStringLiteral("txtTytul2"), 35);
    lt->addWidget(txtTytul_);
    lt->addWidget(txtTytul2_);

    cmdZapisz_ = formy::przycisk(this, QStringLiteral("cmdZapisz"), QStringLiteral("&Zapisz"));
    cmdZapisz_->setDefault(true);   // Enter in the last field saves
    cmdCancel_ = formy::przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdZapisz_);
    przyciski->addWidget(cmdCancel_);

    auto* strony = new QHBoxLayout;
    strony->addLayout(lewa, 1);
    strony->addLayout(prawa, 1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(strony);
    uklad->addLayout(srodek);
    uklad->addWidget(rTytul);
    uklad->addLayout(przyciski);

    // The tab order is the order of Enter.
    QWidget* kolejnosc[] = {odbiorca_[0], odbiorca_[1], odbiorca_[2], odbiorca_[3], txtPesel_, cboDokument_,
                            txtDokument_, txtKwota_, txtWaluta_, DTPicker1_, DTPicker2_, txtTytul_, txtTytul2_,
                            cmdZapisz_, cmdCancel_};
    // Links neighbouring pairs, so the 15 controls need 14 calls. A new control has to be put into
    // the array at its place.
    for (std::size_t i = 0; i + 1 < std::size(kolejnosc); ++i) setTabOrder(kolejnosc[i], kolejnosc[i + 1]);

    connect(cmdZapisz_, &QPushButton::clicked, this, [this] { cmdZapisz_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The two chooser handlers are wrapped here because they have no zObsluga of their own; the
    // save and the cancel bring theirs.
    connect(cmdKontrahenci, &QPushButton::clicked, this, [this] {
        zObsluga(Tytul + QStringLiteral(" cmdKontrahenci_Click "), [this] { cmdKontrahenci_Click(); });
    });
    connect(cmdRachunki, &QPushButton::clicked, this, [this] {
        zObsluga(Tytul + QStringLiteral(" cmdRachunki_Click "), [this] { cmdRachunki_Click(); });
    });
    txtPesel_->installEventFilter(this);
    cboDokument_->installEventFilter(this);
    formy::PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawisz(e); });

    // Opening: a step that fails is passed over.
    auto krok = [](const auto& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Each step catches for itself: a failed account query still leaves the title, names and dates
    // to be filled. Within one step the lines after the failing one are skipped.
    krok([&] { WypelnijRachunkiWN(cboRachunek_WN_); });
    // The entries must exist before the title is read: this list is not editable, so
    // setCurrentText below selects only a text already in it.
    cboDokument_->addItems({DowodOsobisty, Paszport});
    cboDokument_->setCurrentIndex(0);
    krok([&] {
        // The expiry date offered by default lies 91 days ahead: on 1 March it is 31 May.
        const QDate domyslna = Teraz().addDays(91).date();
        const TytulWyplaty t = CzytajTytulWyplaty(
            {tekstPola(rs_, QStringLiteral("Tytul_1")), tekstPola(rs_, QStringLiteral("Tytul_2")),
             tekstPola(rs_, QStringLiteral("Tytul_3")), tekstPola(rs_, QStringLiteral("Tytul_4"))},
            domyslna);
        cboDokument_->setCurrentText(t.rodzaj);
        txtDokument_->setText(t.numer);
        txtPesel_->setText(t.pesel);
        DTPicker2_->setDate(t.waznosc);
        txtTytul_->setText(t.tekst1);
        txtTytul2_->setText(t.tekst2);
    });
    // Clears a choice left over from an editor opened earlier.
    G().WybranoKontrahenta = false;
    krok([&] { cboRachunek_WN_->setCurrentText(rs_.tekst(QStringLiteral("Rachunek_nadawcy"))); });
    // Already changes the pending row at opening; for an existing row a cancel takes it back with
    // the other pending changes.
    krok([&] { rs_.setValue(QStringLiteral("Rachunek_odbiorcy"), RachunekAutowyplaty); });
    krok([&] {
        pokazNazwy();
        txtWaluta_->setText(rs_.tekst(QStringLiteral("Waluta")));
        // Without a valid send date the picker keeps today's date, set when it was created.
        if (rs_.data(QStringLiteral("Data_wyslania")).isValid()) DTPicker1_->setDate(rs_.data(QStringLiteral("Data_wyslania")));
        PokazPodpisy(rs_, txtAutoryzacja1_, txtAutoryzacja2_);
    });
    txtWaluta_->setEnabled(g.WalutaWPrzelewie);
}

// Reads the row and not the counterparty, so the row must hold the new names before the call.
void frmAutowyplata::pokazNazwy() {
    for (int i = 0; i < 4; ++i) {
        const auto j = static_cast<std::size_t>(i);
        nadawca_[j]->setText(rs_.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1)));
        odbiorca_[j]->setText(rs_.tekst(QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1)));
    }
}

void frmAutowyplata::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once; aktywowany_ keeps the opening steps to the first time.
    AktywujDyspozycje(aktywowany_, Tytul, rs_, txtKwota_, [this] { cmdKontrahenci_Click(); });
}

void frmAutowyplata::cmdKontrahenci_Click() {
    const QString tytul3 = rs_.tekst(QStringLiteral("Tytul_3"));
    const QString tytul4 = rs_.tekst(QStringLiteral("Tytul_4"));
    const auto k = WybierzKontrahentaDyspozycji(wybory_, rs_);
    if (!k) return;
    pokazNazwy();
    // The free-text boxes follow title lines 3 and 4 when the choice changed them.
    if (rs_.tekst(QStringLiteral("Tytul_3")) != tytul3) txtTytul_->setText(rs_.tekst(QStringLiteral("Tytul_3")));
    if (rs_.tekst(QStringLiteral("Tytul_4")) != tytul4) txtTytul2_->setText(rs_.tekst(QStringLiteral("Tytul_4")));
    // The PESEL goes only to its box, since the row carries it inside the title lines composed at
    // the save. A counterparty without one empties the box.
    txtPesel_->setText(k->value(QStringLiteral("PESEL")).toString());
    ZaznaczKwote(txtKwota_, aktywowany_);
}

// The result is not needed: a cancelled choice leaves the boxes as they were.
void frmAutowyplata::cmdRachunki_Click() { WybierzRachunekWN(wybory_, cboRachunek_WN_, txtWaluta_, nadawca_); }

// Checks and copying alternate. A refused check returns with the dialog open and the values copied
// so far still pending; the next save writes them over again, and a cancel of an existing row
// drops them. The PESEL is checked first, before the row is touched.
void frmAutowyplata::cmdZapisz_Click() {
    zObsluga(Tytul + QStringLiteral(" cmdZapisz_Click "), [this] {
        if (!SprawdzPESEL(txtPesel_->text(), true)) {
            txtPesel_->setFocus();
            return;
        }
        for (int i = 0; i < 4; ++i)
            rs_.setValue(QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1), odbiorca_[static_cast<std::size_t>(i)]->text());
        for (int i = 0; i < 4; ++i)
            rs_.setValue(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1), nadawca_[static_cast<std::size_t>(i)]->text());
        rs_.setValue(QStringLiteral("Waluta"), txtWaluta_->text());
        rs_.setValue(QStringLiteral("Data_wyslania"), DTPicker1_->date());
        // Counts the two texts without a separator: 20 and 15 characters pass, 20 and 16 are
        // refused.
        if (odbiorca_[0]->text().size() + odbiorca_[1]->text().size() > 35) {
            MsgBox(QStringLiteral("Suma długości pól imie i nazwisko przekracz 35 znaków"), Przyciski::OK, Ikona::Stop);
            return;
        }
        rs_.setValue(QStringLiteral("Rachunek_nadawcy"), BezSpacji(cboRachunek_WN_->currentText()));
        // The number is checked only when given and only for an identity card; a passport number
        // is taken as typed.
        if (!txtDokument_->text().isEmpty() && cboDokument_->currentText() == DowodOsobisty &&
            !SprawdzDowod(txtDokument_->text(), true)) {
            txtDokument_->setFocus();
            return;
        }
        // The expiry date may not precede the send date, and its midnight may not have passed. At
        // 10:00 on 5 May the date 5 May is refused, because its 00:00 is already over, and 6 May
        // is the earliest accepted.
        if (DTPicker2_->date() < DTPicker1_->date() || QDateTime(DTPicker2_->date(), QTime(0, 0)) < Teraz()) {
            MsgBox(QStringLiteral("Nieprawidłowa data ważności"), Przyciski::OK, Ikona::Stop);
            DTPicker2_->setFocus();
            return;
        }
        // The reverse of the reading in the constructor: the boxes are packed into four title
        // lines, which replace those the counterparty choice may have put into the row.
        TytulWyplaty t;
        t.rodzaj = cboDokument_->currentText();
        t.numer = txtDokument_->text();
        t.pesel = txtPesel_->text();
        t.waznosc = DTPicker2_->date();
        t.tekst1 = txtTytul_->text();
        t.tekst2 = txtTytul2_->text();
        const LinieTytulu linie = ZbudujTytulWyplaty(t);
        for (int i = 0; i < 4; ++i) rs_.setValue(QStringLiteral("Tytul_%1").arg(i + 1), linie[static_cast<std::size_t>(i)]);
        // Nullopt means the operator has already seen the message. A text that is no number throws
        // to zObsluga, and the dialog stays open as well.
        const auto kwota = KwotaDoZapisu(txtKwota_);
        if (!kwota) return;
        rs_.setValue(QStringLiteral("Kwota"), *kwota);
        rs_.setValue(QStringLiteral("Rachunek_odbiorcy"), BezSpacji(rs_.tekst(QStringLiteral("Rachunek_odbiorcy"))));
        // The editor closes as accepted only after a successful write; a false result keeps it
        // open with the values in place.
        if (!przelewy::ZapiszWPaczce(db::Env().dbBaza(), rs_)) return;
        G().WybranoKontrahenta = false;
        done(QDialog::Accepted);
    });
}

void frmAutowyplata::cmdCancel_Click() {
    AnulujDyspozycje(rs_, Tytul);
    // Must be done() and not reject(): reject() is overridden to call this method and would
    // recurse without end. AnulujDyspozycje handles its own failures, so the dialog closes after
    // those too.
    done(QDialog::Rejected);
}

// Escape and the close box cancel as Anuluj does.
void frmAutowyplata::reject() { cmdCancel_Click(); }

// Answers true for Escape, because QDialog's own handling of the key would go through reject() and
// cancel a second time.
bool frmAutowyplata::klawisz(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    return false;
}

bool frmAutowyplata::eventFilter(QObject* o, QEvent* e) {
    // The kind is chosen from the list: typed characters are dropped.
    if (o == cboDokument_ && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Arrows and other keys without a printable character pass, so the list can still be used
        // from the keyboard.
        if (t.size() == 1 && t.at(0).isPrint()) return true;
    }
    // The PESEL is checked when the operator leaves its box by Tab, mouse or a focus change from
    // code. Switching to another window or opening a popup has a different reason and is not
    // checked, nor is a dialog that is already hidden.
    if (o == txtPesel_ && e->type() == QEvent::FocusOut && isVisible()) {
        const auto powod = static_cast<QFocusEvent*>(e)->reason();
        if (powod == Qt::TabFocusReason || powod == Qt::BacktabFocusReason || powod == Qt::MouseFocusReason ||
            powod == Qt::OtherFocusReason) {
            // Leaving for Anuluj is allowed with a wrong PESEL, or the operator could not cancel
            // by that button without a complaint. Otherwise the focus comes back through a zero
            // timer, after the current focus change has finished; set at once, it would interfere
            // with the move still in progress. The box is the timer's context, so nothing runs
            // once it is destroyed.
            if (focusWidget() != cmdCancel_ && !SprawdzPESEL(txtPesel_->text(), true))
                QTimer::singleShot(0, txtPesel_, [p = txtPesel_] { p->setFocus(); });
        }
    }
    // The focus event is only observed and still reaches the box; dropped characters are the one
    // case answered with true.
    return QDialog::eventFilter(o, e);
}

} // namespace klient::zlecenia
