/*
 * Builds and runs the dialog that edits one periodic transfer order held in the current row of a
 * record set. The constructor creates the widgets and then loads them from the row; the two
 * choosers change the row or the boxes, and saving checks the schedule, copies the boxes back into
 * the row and passes it to przelewy::ZapiszWPaczce. Boxes and row are separate copies of the data,
 * so what the user types reaches the row only on save. The dialog ends as Accepted only after a
 * successful save; cancelling and closing both end as Rejected, but only cancelling calls
 * AnulujDyspozycje on the row.
 */
#include "orders/formy/frmZlecenieOkresowe.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/MaskaRachunku.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "orders/KwotaDyspozycji.h"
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
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {

// Serves both as the window title and as the prefix of the procedure labels given to zObsluga,
// which is why those labels start with a space.
const QString Tytul = QStringLiteral("Zlecenie okresowe");

// Editable matters here: setCurrentText on an editable combo shows any text, while on a fixed list
// it would ignore an account that is not among the items. The box starts disabled.
QComboBox* lista(QWidget* rodzic, const QString& nazwa) {
    auto* c = new QComboBox(rodzic);
    c->setObjectName(nazwa);
    c->setEditable(true);
    c->setEnabled(false);
    return c;
}

// Fills linie with four new boxes, owned through Qt by the returned frame. Object names count from
// 1 while the array counts from 0, so txtTytulem1 is tytul_[0]. The caller may add more widgets to
// the frame's layout, and they land below the lines.
QGroupBox* ramkaLinii(QWidget* rodzic, const QString& tytul, std::array<QLineEdit*, 4>& linie, const QString& nazwa,
                      bool wlaczone, int maks = 0) {
    auto* r = new QGroupBox(tytul, rodzic);
    auto* l = new QVBoxLayout(r);
    for (int i = 0; i < 4; ++i) {
        linie[static_cast<std::size_t>(i)] = formy::pole(r, nazwa + QString::number(i + 1), maks);
        linie[static_cast<std::size_t>(i)]->setEnabled(wlaczone);
        l->addWidget(linie[static_cast<std::size_t>(i)]);
    }
    return r;
}

// A null bank number gives an empty box; without the test, toLongLong would turn it into 0 and the
// box would show "0".
QString tekstBanku(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }

} // namespace

frmZlecenieOkresowe::frmZlecenieOkresowe(db::Recordset& przelewy, przelewy::WyboryEdytora wybory, QWidget* rodzic)
    : QDialog(rodzic), rs_(przelewy), wybory_(std::move(wybory)) {
    setObjectName(QStringLiteral("frmZlecenieOkresowe"));
    setWindowTitle(Tytul);
    const Globalne& g = G();

    // The sender's side.
    auto* lewa = new QVBoxLayout;
    // The sender's lines are disabled: they are filled from the row or by the account chooser, not
    // typed.
    auto* rNadawca = ramkaLinii(this, QStringLiteral("Nazwa nadawcy"), nadawca_, QStringLiteral("txtNadawca"), false);
    auto* cmdRachunki = formy::przycisk(rNadawca, QStringLiteral("cmdRachunki"), QStringLiteral("&Rachunki"));
    rNadawca->layout()->addWidget(cmdRachunki);
    lewa->addWidget(rNadawca);
    txtNrBankuNadawcy_ = PoleWylaczone(this, QStringLiteral("txtNrBankuNadawcy"));
    txtNazwaBankuNadawcy_ = PoleWylaczone(this, QStringLiteral("txtNazwaBankuNadawcy"));
    auto* bankN = new QHBoxLayout;
    bankN->addWidget(new QLabel(QStringLiteral("Numer banku:"), this));
    bankN->addWidget(txtNrBankuNadawcy_);
    bankN->addWidget(txtNazwaBankuNadawcy_, 1);
    lewa->addLayout(bankN);
    auto* rWN = new QGroupBox(QStringLiteral("Numer rachunku"), this);
    cboRachunek_WN_ = lista(rWN, QStringLiteral("cboRachunek_WN"));
    (new QVBoxLayout(rWN))->addWidget(cboRachunek_WN_);
    lewa->addWidget(rWN);
    auto* rPodpisy = new QGroupBox(QStringLiteral("Autoryzował"), this);
    auto* lp = new QGridLayout(rPodpisy);
    txtAutoryzacja1_ = PoleWylaczone(rPodpisy, QStringLiteral("txtAutoryzacja1"));
    txtAutoryzacja2_ = PoleWylaczone(rPodpisy, QStringLiteral("txtAutoryzacja2"));
    Text1_ = PoleWylaczone(rPodpisy, QStringLiteral("Text1"));
    Text2_ = PoleWylaczone(rPodpisy, QStringLiteral("Text2"));
    Text1_->setAlignment(Qt::AlignCenter);
    Text2_->setAlignment(Qt::AlignCenter);
    lp->addWidget(txtAutoryzacja1_, 0, 0);
    lp->addWidget(Text1_, 0, 1);
    lp->addWidget(txtAutoryzacja2_, 1, 0);
    lp->addWidget(Text2_, 1, 1);
    lewa->addWidget(rPodpisy);

    // The payee's side.
    auto* prawa = new QVBoxLayout;
    auto* rOdbiorca = ramkaLinii(this, QStringLiteral("Nazwa odbiorcy"), odbiorca_, QStringLiteral("txtOdbiorca"), false);
    auto* cmdKontrahenci = formy::przycisk(rOdbiorca, QStringLiteral("cmdKontrahenci"), QStringLiteral("&Kontrahenci"));
    rOdbiorca->layout()->addWidget(cmdKontrahenci);
    prawa->addWidget(rOdbiorca);
    txtNumerBankuOdbiorcy_ = PoleWylaczone(this, QStringLiteral("txtNumerBankuOdbiorcy"));
    txtNazwaBankuOdbiorcy_ = PoleWylaczone(this, QStringLiteral("txtNazwaBankuOdbiorcy"));
    auto* bankO = new QHBoxLayout;
    bankO->addWidget(new QLabel(QStringLiteral("Numer banku:"), this));
    bankO->addWidget(txtNumerBankuOdbiorcy_);
    bankO->addWidget(txtNazwaBankuOdbiorcy_, 1);
    prawa->addLayout(bankO);
    auto* rMA = new QGroupBox(QStringLiteral("Numer rachunku"), this);
    cboRachunek_MA_ = lista(rMA, QStringLiteral("cboRachunek_MA"));
    (new QVBoxLayout(rMA))->addWidget(cboRachunek_MA_);
    prawa->addWidget(rMA);
    // Of the three frames of four lines this is the only one open for typing.
    prawa->addWidget(ramkaLinii(this, QStringLiteral("Tytułem"), tytul_, QStringLiteral("txtTytulem"), true, 35));
    txtStatus_ = PoleWylaczone(this, QStringLiteral("txtStatus"));
    prawa->addWidget(txtStatus_);

    // The middle: amount, currency, date and the schedule.
    auto* srodek = new QGridLayout;
    txtKwota_ = formy::pole(this, QStringLiteral("txtKwota"), 15);
    txtKwota_->setAlignment(Qt::AlignRight);
    FiltrujKwote(txtKwota_);
    txtWaluta_ = formy::pole(this, QStringLiteral("txtWaluta"), 3);
    // The three pickers start at today's date, which stays in place when pokazWiersz finds no
    // valid date in the row.
    DTPicker1_ = formy::wyborDaty(this, QStringLiteral("DTPicker1"), Dzis());
    DTPickerStart_ = formy::wyborDaty(this, QStringLiteral("DTPickerStart"), Dzis());
    DTPickerStop_ = formy::wyborDaty(this, QStringLiteral("DTPickerStop"), Dzis());
    txtSkok_ = formy::pole(this, QStringLiteral("txtSkok"));
    srodek->addWidget(new QLabel(QStringLiteral("Kwota:"), this), 0, 0);
    srodek->addWidget(txtKwota_, 0, 1);
    srodek->addWidget(txtWaluta_, 0, 2);
    srodek->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 3);
    srodek->addWidget(DTPicker1_, 0, 4);
    srodek->addWidget(new QLabel(QStringLiteral("Data najbliższej realizacji:"), this), 1, 0);
    srodek->addWidget(DTPickerStart_, 1, 1);
    srodek->addWidget(new QLabel(QStringLiteral("Data ostatniej realizacji:"), this), 1, 2);
    srodek->addWidget(DTPickerStop_, 1, 3);
    srodek->addWidget(new QLabel(QStringLiteral("Co ile miesięcy:"), this), 1, 4);
    srodek->addWidget(txtSkok_, 1, 5);

    cmdZapisz_ = formy::przycisk(this, QStringLiteral("cmdZapisz"), QStringLiteral("&Zapisz"));
    cmdZapisz_->setDefault(true);   // Enter in the last field saves
    // The amount and its date, the title, then the period: the order the editor is filled in.
    QWidget* kolejnosc[] = {txtKwota_, txtWaluta_, DTPicker1_, tytul_[0], tytul_[1], tytul_[2], tytul_[3],
                            DTPickerStart_, DTPickerStop_, txtSkok_};
    // setTabOrder links one pair at a time, so ten fields need nine calls, i from 0 to 8. The i +
    // 1 bound keeps the last pair inside the array. The widgets must already exist at this point.
    for (std::size_t i = 0; i + 1 < std::size(kolejnosc); ++i) setTabOrder(kolejnosc[i], kolejnosc[i + 1]);
    cmdCancel_ = formy::przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));

    auto* strony = new QHBoxLayout;
    strony->addLayout(lewa, 1);
    strony->addLayout(prawa, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdZapisz_);
    przyciski->addWidget(cmdCancel_);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(strony);
    uklad->addLayout(srodek);
    uklad->addLayout(przyciski);

    connect(cmdZapisz_, &QPushButton::clicked, this, [this] { cmdZapisz_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The choosers get their zObsluga wrapper here, whereas cmdZapisz_Click carries its own. A
    // direct call to cmdKontrahenci_Click, as in showEvent, does not pass through this wrapper.
    connect(cmdKontrahenci, &QPushButton::clicked, this, [this] {
        zObsluga(Tytul + QStringLiteral(" cmdKontrahenci_Click "), [this] { cmdKontrahenci_Click(); });
    });
    connect(cmdRachunki, &QPushButton::clicked, this, [this] {
        zObsluga(Tytul + QStringLiteral(" cmdRachunki_Click "), [this] { cmdRachunki_Click(); });
    });

    // Opening.
    zObsluga(Tytul + QStringLiteral(" Form_Load "), [&] {
        // The list is filled before the row's account is set as the current text further down.
        WypelnijRachunkiWN(cboRachunek_WN_);
        // A positive id means the order already exists: 57 shows "Modyfikacja zlecenia id = 57",
        // while 0 shows the text for a new order.
        const qint64 id = rs_.liczba(QStringLiteral("IdZlec"));
        txtStatus_->setText(id > 0 ? QStringLiteral("Modyfikacja zlecenia id = ") + QString::number(id)
                                   : QStringLiteral("Nowe zlecenie okresowe"));
        G().WybranoKontrahenta = false;
        pokazWiersz();
        // pokazWiersz leaves the debit account alone, so it is set separately here.
        cboRachunek_WN_->setCurrentText(rs_.tekst(QStringLiteral("Rachunek_nadawcy")));
        PokazPodpisy(rs_, txtAutoryzacja1_, txtAutoryzacja2_);
        // The currency can be typed only when the WalutaWPrzelewie setting is on; otherwise the
        // box just shows the row's value.
        txtWaluta_->setEnabled(g.WalutaWPrzelewie);
    });
}

// Copies the row into the boxes, at opening and again after a counterparty is chosen. It does not
// touch the amount or the debit account; those are set elsewhere. Any other box it covers loses
// text that is not in the row.
void frmZlecenieOkresowe::pokazWiersz() {
    for (int i = 0; i < 4; ++i) {
        const auto j = static_cast<std::size_t>(i);
        nadawca_[j]->setText(rs_.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1)));
        odbiorca_[j]->setText(rs_.tekst(QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1)));
        tytul_[j]->setText(rs_.tekst(QStringLiteral("Tytul_%1").arg(i + 1)));
    }
    txtNrBankuNadawcy_->setText(tekstBanku(rs_.value(QStringLiteral("Bank_nadawca"))));
    txtNazwaBankuNadawcy_->setText(rs_.tekst(QStringLiteral("Bank_1")));
    txtNumerBankuOdbiorcy_->setText(tekstBanku(rs_.value(QStringLiteral("Bank_odbiorca"))));
    txtNazwaBankuOdbiorcy_->setText(rs_.tekst(QStringLiteral("Bank_2")));
    const QString ma = rs_.tekst(QStringLiteral("Rachunek_odbiorcy"));
    // The box holds the account with its mask and the row without spaces, so the comparison strips
    // the box's text first. When both are the same account, or both empty, the list is left as it
    // is; otherwise it is reduced to the row's account alone.
    if (BezSpacji(cboRachunek_MA_->currentText()) != ma) {
        cboRachunek_MA_->clear();
        cboRachunek_MA_->addItem(MaskaRachunku(ma));
        cboRachunek_MA_->setCurrentText(MaskaRachunku(ma));
    }
    txtWaluta_->setText(rs_.tekst(QStringLiteral("Waluta")));
    // An invalid date is skipped, so the picker keeps the date it already shows.
    if (rs_.data(QStringLiteral("Data_wyslania")).isValid()) DTPicker1_->setDate(rs_.data(QStringLiteral("Data_wyslania")));
    if (rs_.data(QStringLiteral("DataStart")).isValid()) DTPickerStart_->setDate(rs_.data(QStringLiteral("DataStart")));
    if (rs_.data(QStringLiteral("DataStop")).isValid()) DTPickerStop_->setDate(rs_.data(QStringLiteral("DataStop")));
    // A null interval is shown as blank, and the user has to enter a number, because saving a
    // blank box raises the type error in cmdZapisz_Click.
    txtSkok_->setText(rs_.jestNull(QStringLiteral("Skok")) ? QString() : QString::number(rs_.liczba(QStringLiteral("Skok"))));
    Text1_->setText(rs_.tekst(QStringLiteral("Kiedy1")).trimmed());
    Text2_->setText(rs_.tekst(QStringLiteral("Kiedy2")).trimmed());
}

// The boxes that edit their column directly.
void frmZlecenieOkresowe::zapiszPola() {
    for (int i = 0; i < 4; ++i) {
        const auto j = static_cast<std::size_t>(i);
        rs_.setValue(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1), nadawca_[j]->text());
        rs_.setValue(QStringLiteral("Tytul_%1").arg(i + 1), tytul_[j]->text());
    }
    rs_.setValue(QStringLiteral("Waluta"), txtWaluta_->text());
    rs_.setValue(QStringLiteral("Data_wyslania"), DTPicker1_->date());
    rs_.setValue(QStringLiteral("DataStart"), DTPickerStart_->date());
    rs_.setValue(QStringLiteral("DataStop"), DTPickerStop_->date());
}

void frmZlecenieOkresowe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The payee chooser is passed as a callback, and aktywowany_ is the state shared with
    // cmdKontrahenci_Click, which uses it when marking the amount.
    AktywujDyspozycje(aktywowany_, Tytul, rs_, txtKwota_, [this] { cmdKontrahenci_Click(); });
}

void frmZlecenieOkresowe::cmdKontrahenci_Click() {
    // An empty result ends the handler before it changes any column or box itself.
    const auto k = WybierzKontrahentaDyspozycji(wybory_, rs_);
    if (!k) return;
    // Blank values from the counterparty never overwrite the row; the same holds for the account
    // and the bank name below.
    if (!JestPuste(k->value(QStringLiteral("Bank_otrzymujacy"))))
        rs_.setValue(QStringLiteral("Bank_odbiorca"), k->value(QStringLiteral("Bank_otrzymujacy")).toString().toLongLong());
    // Spaces are ignored on both sides, so "12 3456" and "123456" count as the same account and
    // the row is left alone. A different account is stored without spaces.
    const QString rachunek = k->value(QStringLiteral("Rachunek")).toString();
    if (!rachunek.isEmpty() && BezSpacji(rachunek) != BezSpacji(cboRachunek_MA_->currentText()))
        rs_.setValue(QStringLiteral("Rachunek_odbiorcy"), BezSpacji(rachunek));
    // The counterparty's Bank_1 goes to the order's Bank_2, because in the order row Bank_1 is the
    // name of the sender's bank.
    if (!JestPuste(k->value(QStringLiteral("Bank_1")))) rs_.setValue(QStringLiteral("Bank_2"), k->value(QStringLiteral("Bank_1")));
    const QString kwota = txtKwota_->text();
    // Must follow the setValue calls above, since the boxes are redrawn from the row.
    pokazWiersz();
    txtKwota_->setText(kwota);
    ZaznaczKwote(txtKwota_, aktywowany_);
}

void frmZlecenieOkresowe::cmdRachunki_Click() {
    // The chooser is given the controls, not the row, so its result reaches the row only on save,
    // through cmdZapisz_Click and zapiszPola.
    if (!WybierzRachunekWN(wybory_, cboRachunek_WN_, txtWaluta_, nadawca_)) return;
}

// Every failed check returns with the dialog still open, and the schedule is checked before the
// first column is written. The order is handed on only when all the columns are set.
void frmZlecenieOkresowe::cmdZapisz_Click() {
    zObsluga(Tytul + QStringLiteral(" cmdZapisz_Click "), [this] {
        const QDate jutro = Dzis().addDays(1);
        // The first run is tomorrow at the earliest: on 10 March, a start of 10 March is refused
        // and 11 March passes.
        if (DTPickerStart_->date() < jutro) {
            MsgBox(QStringLiteral("Data początkowa nie może być mniejsza niż jutrzejszy dzień"));
            DTPickerStart_->setFocus();
            return;
        }
        // The end must be strictly later, so a start and end both on 11 March are refused and an
        // end on 12 March passes.
        if (DTPickerStop_->date() <= DTPickerStart_->date()) {
            MsgBox(QStringLiteral("Nieprawidłowy zakres dat, data końca musi być po date początku"));
            DTPickerStart_->setFocus();
            return;
        }
        bool liczba = false;
        // toInt returns 0 on failure, so the flag is what separates a typed "0" from text such as
        // "", "1,5" or a number too large for int. Such text raises an error, while a valid number
        // below 1 gets the message further down.
        const int skok = txtSkok_->text().trimmed().toInt(&liczba);
        if (!liczba) throw Blad(13, QStringLiteral("Niezgodność typów: ") + txtSkok_->text());
        if (skok < 1) {
            MsgBox(QStringLiteral("Nieprawidłowy skok co ile wykonywać zlecenie"));
            DTPickerStart_->setFocus();
            return;
        }
        rs_.setValue(QStringLiteral("Rachunek_nadawcy"), BezSpacji(cboRachunek_WN_->currentText()));
        // An empty result stops the save, so the amount is dereferenced only after this test.
        const auto kwota = KwotaDoZapisu(txtKwota_);
        if (!kwota) return;
        zapiszPola();
        rs_.setValue(QStringLiteral("Skok"), skok);
        rs_.setValue(QStringLiteral("Kwota"), *kwota);
        // Removes the spaces of the mask, keeping the column in the form that pokazWiersz compares
        // against.
        rs_.setValue(QStringLiteral("Rachunek_odbiorcy"), BezSpacji(cboRachunek_MA_->currentText()));
        // A false result leaves the dialog open with the user's entries, and Accepted is reported
        // only after a successful save.
        if (!przelewy::ZapiszWPaczce(db::Env().dbBaza(), rs_)) return;
        done(QDialog::Accepted);
    });
}

void frmZlecenieOkresowe::cmdCancel_Click() {
    // The row is dealt with before the dialog ends. Calling done directly bypasses the reject
    // override below.
    AnulujDyspozycje(rs_, Tytul);
    done(QDialog::Rejected);
}

// The close box closes the window as it stands; only Anuluj cancels.
void frmZlecenieOkresowe::reject() {
    G().WybranoKontrahenta = false;
    done(QDialog::Rejected);
}

} // namespace klient::zlecenia
