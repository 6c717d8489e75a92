/*
 * Fills the editor of one operator and moves it between browsing and editing. o_ holds the row as
 * last read or saved; pokaz() copies it into the boxes, while UstawPrzyciski() and UstawPola()
 * derive what is visible and enabled from edycja_. Every handler that changes edycja_ must
 * therefore call both of them afterwards. A save works on a copy of o_ and replaces o_ only once
 * the row is stored, so o_ can serve as the earlier state of the row.
 */
#include "authorization/formy/frmDaneOperatora.h"

#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::autoryzacja {

frmDaneOperatora::frmDaneOperatora(db::Polaczenie& p, std::optional<int> numer, QWidget* rodzic) : QDialog(rodzic), p_(p) {
    setObjectName(QStringLiteral("frmDaneOperatora"));
    setWindowTitle(QStringLiteral("Dane użytkownika programu"));
    txtNumer_ = poleTekstu(this, "txtNumer", 10);
    txtOperator_ = poleTekstu(this, "txtOperator", 20);
    txtOpis_ = poleTekstu(this, "txtOpis", 50);
    txtPlikHasla_ = poleTekstu(this, "txtPlikHasla", 50);
    txtHaslo1_ = poleTekstu(this, "txtHaslo1", 15, true);
    txtHaslo2_ = poleTekstu(this, "txtHaslo2", 15, true);
    auto* dane = new QFormLayout;
    dane->addRow(QStringLiteral("Numer:"), txtNumer_);
    dane->addRow(QStringLiteral("Operator:"), txtOperator_);
    dane->addRow(QStringLiteral("Opis:"), txtOpis_);
    dane->addRow(QStringLiteral("Plik z kluczem RSA:"), txtPlikHasla_);
    dane->addRow(QStringLiteral("Hasło:"), txtHaslo1_);
    dane->addRow(QStringLiteral("Powtórz hasło:"), txtHaslo2_);
    auto* ramka = new QGroupBox(QStringLiteral("Uprawnienia"), this);
    auto* siatka = new QGridLayout(ramka);
    // The index i is shared by OpisyPraw(), chkFields_ and o_.prawa, so the three must keep one
    // order. Twelve rights go in a column: i = 13 lands in row 1 of column 1.
    for (int i = 0; i < LiczbaPraw; ++i) {
        chkFields_[i] = new QCheckBox(OpisyPraw()[i], ramka);
        chkFields_[i]->setObjectName(QStringLiteral("chkFields(%1)").arg(i));
        siatka->addWidget(chkFields_[i], i % 12, i / 12);
    }
    cmdWszystko_ = przycisk(this, "cmdWszystko", QStringLiteral("&Zaznacz wszystko"));
    cmdEdit_ = przycisk(this, "cmdEdit", QStringLiteral("&Modyfikuj"));
    cmdUpdate_ = przycisk(this, "cmdUpdate", QStringLiteral("&Zapisz"));
    cmdOK_ = przycisk(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel_ = przycisk(this, "cmdCancel", QStringLiteral("&Anuluj"));
    auto* przyciski = new QHBoxLayout;
    for (auto* b : {cmdWszystko_, cmdEdit_, cmdUpdate_, cmdOK_, cmdCancel_}) przyciski->addWidget(b);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(dane);
    uklad->addWidget(ramka);
    uklad->addLayout(przyciski);
    connect(cmdEdit_, &QPushButton::clicked, this, &frmDaneOperatora::cmdEdit_Click);
    connect(cmdUpdate_, &QPushButton::clicked, this, &frmDaneOperatora::cmdUpdate_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmDaneOperatora::cmdCancel_Click);
    connect(cmdWszystko_, &QPushButton::clicked, this, &frmDaneOperatora::cmdWszystko_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    KursorNormalny();
    if (numer) {
        // When no row has this number, the editor still opens in browse mode, with the number set
        // and the other fields at their defaults.
        if (auto o = CzytajOperatora(p_, *numer)) o_ = *o;
        else o_.Numer = *numer;
    } else {
        nowy_ = edycja_ = true;
        o_.Numer = NowyNumerOperatora(p_);
    }
    pokaz();
    UstawPrzyciski();
    UstawPola();
    // The box is enabled here only in edit mode, so browsing leaves the focus where Qt puts it.
    if (txtOperator_->isEnabled()) txtOperator_->setFocus();
}

// Overwrites whatever was typed with o_, and empties both password boxes, since a password is
// never shown back.
void frmDaneOperatora::pokaz() {
    txtNumer_->setText(QString::number(o_.Numer));
    txtOperator_->setText(o_.Nazwa);
    txtOpis_->setText(o_.Opis);
    txtPlikHasla_->setText(o_.PlikKlucza);
    for (int i = 0; i < LiczbaPraw; ++i) chkFields_[i]->setChecked(o_.prawa[i]);
    txtHaslo1_->clear();
    txtHaslo2_->clear();
}

void frmDaneOperatora::UstawPrzyciski() {
    cmdEdit_->setVisible(!edycja_);
    cmdOK_->setVisible(!edycja_);
    cmdUpdate_->setVisible(edycja_);
    cmdCancel_->setVisible(edycja_);
    cmdWszystko_->setVisible(edycja_);
    // The default button changes along with the visible set, so Enter means OK while browsing and
    // Zapisz while editing.
    cmdOK_->setDefault(!edycja_);
    cmdUpdate_->setDefault(edycja_);
}

void frmDaneOperatora::UstawPola() {
    // For operator 1 edit mode opens the two password boxes alone, which is why they follow
    // edycja_ and not otwarte.
    const bool zablokowany = o_.Numer == 1;
    const bool otwarte = edycja_ && !zablokowany;
    txtOperator_->setEnabled(otwarte);
    txtOpis_->setEnabled(otwarte);
    txtPlikHasla_->setEnabled(otwarte);
    txtNumer_->setEnabled(false);
    for (auto* c : chkFields_) c->setEnabled(otwarte);
    txtHaslo1_->setEnabled(edycja_);
    txtHaslo2_->setEnabled(edycja_);
}

// The focus is chosen after UstawPola(), because it depends on which boxes that call enabled: for
// operator 1 the name stays closed and the first password box gets it.
void frmDaneOperatora::cmdEdit_Click() {
    edycja_ = true;
    UstawPrzyciski();
    UstawPola();
    (txtOperator_->isEnabled() ? txtOperator_ : txtHaslo1_)->setFocus();
}

void frmDaneOperatora::cmdWszystko_Click() {
    for (auto* c : chkFields_)
        if (c->isEnabled()) c->setChecked(true);
}

void frmDaneOperatora::cmdUpdate_Click() {
    // Edits go into a copy: after a refused save o_ must still be the row as it was read.
    Operator o = o_;
    o.Nazwa = txtOperator_->text().trimmed();
    o.Opis = txtOpis_->text().trimmed();
    o.PlikKlucza = txtPlikHasla_->text().trimmed();
    for (int i = 0; i < LiczbaPraw; ++i) o.prawa[i] = chkFields_[i]->isChecked();
    // Asked at each save with the first right ticked, not only when it has just been added. Any
    // answer but Tak returns to the open editor with nothing stored.
    if (o.prawa[0] &&
        MsgBox(QStringLiteral("Uwaga uprawienie administracja daje dostęp do wszystkich rachunków. Kontynuować ?"),
               Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    // Starts false, so a call that ends without assigning it counts as a refused save. A null
    // pointer tells ZapiszOperatora that the operator is new; otherwise it gets the earlier row in
    // o_.
    bool zapisany = false;
    zObsluga(windowTitle() + QStringLiteral("cmdUpdate_Click"),
             [&] { zapisany = ZapiszOperatora(p_, o, nowy_ ? nullptr : &o_, txtHaslo1_->text(), txtHaslo2_->text()); });
    if (!zapisany) {
        txtHaslo1_->selectAll();
        txtHaslo1_->setFocus();
        return;
    }
    o_ = o;
    // From here on the operator exists: another save passes the earlier row, and Anuluj reads the
    // row again where it would have closed the dialog.
    nowy_ = edycja_ = false;
    // Stays true for the life of the dialog; the list asks for it after closing to decide which
    // row to stand on.
    zapisano_ = true;
    G().TrybOkna = 0;
    pokaz();
    UstawPrzyciski();
    UstawPola();
    cmdOK_->setFocus();
}

void frmDaneOperatora::cmdCancel_Click() {
    // A new operator has no stored row to go back to, so cancelling closes the dialog.
    if (nowy_) {
        reject();
        return;
    }
    edycja_ = false;
    // The row as it stands now: after a save refused because another terminal changed
    // it, the editor shows that terminal's change and may be edited again.
    zObsluga(windowTitle() + QStringLiteral("cmdCancel_Click"), [&] {
        // If the row is not found, o_ keeps its last known values and pokaz() shows those.
        if (auto o = CzytajOperatora(p_, o_.Numer)) o_ = *o;
    });
    pokaz();
    UstawPrzyciski();
    UstawPola();
}

void frmDaneOperatora::keyPressEvent(QKeyEvent* e) {
    // QDialog would reject on Escape at once. Here Escape in edit mode first drops the changes,
    // and only in browse mode closes the dialog, as OK does.
    if (e->key() == Qt::Key_Escape) {
        if (edycja_) cmdCancel_Click();
        else accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klient::autoryzacja
