#include "authorization/formy/frmKluczeRSA.h"

#include "authorization/KluczeRSA.h"
#include "authorization/formy/Polecenia.h"
#include "common/Uprawnienia.h"
#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Modalne.h"
#include "common/formy/PoleNastepne.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace klient::autoryzacja {

namespace {

QLineEdit* pole(QWidget* rodzic, const char* nazwa, int dlugosc, bool haslo, const QString& podpowiedz) {
    auto* e = poleTekstu(rodzic, nazwa, dlugosc, haslo);
    e->setToolTip(podpowiedz);
    return e;
}

// The new key's password takes hexadecimal digits only: another character is refused
// as it is typed (or pasted), with a beep and no box; the rule shows under the box from
// the first refusal on.
class TylkoHex final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& tekst, int&) const override { return PierwszyZnakNieHex(tekst) < 0 ? Acceptable : Invalid; }
};

void uwaga(const QString& tekst, Ikona ikona) {
    Beep();
    MsgBox(tekst, Przyciski::OK, ikona, QStringLiteral("Uwaga"));
}

} // namespace

QString frmKluczeRSA::PierwszaSciezka() { return QDir(QDir::homePath()).filePath(QStringLiteral("klucz.dat")); }

frmKluczeRSA::frmKluczeRSA(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmKluczeRSA"));
    setWindowTitle(QStringLiteral("Generacja kluczy RSA"));
    auto* ramka = new QGroupBox(QStringLiteral("Dane do generacji klucza RSA"), this);
    txtOld_ = pole(ramka, "txtOld", 8, true, QStringLiteral("Hasło do dyskietki z kluczem publicznym banku"));
    txtNew_ = pole(ramka, "txtNew", 8, true, QStringLiteral("Hasło do dyskietki z nowym kluczem"));
    txtNew2_ = pole(ramka, "txtNew2", 8, true, QStringLiteral("Hasło do dyskietki z nowym kluczem"));
    txtNumer_ = pole(ramka, "txtNumer", 4, false, QStringLiteral("Numer klucza RSA klienta"));
    auto* pola = new QFormLayout(ramka);
    pola->addRow(QStringLiteral("Hasło do starego klucza:"), txtOld_);
    pola->addRow(QStringLiteral("Hasło do nowego klucza:"), txtNew_);
    // The rule on one line of its own, kept while it is hidden (a box layout keeps the place
    // of a hidden widget that asks for it, the form layout does not): the dialog is as wide
    // as the rule from the start, and the boxes below do not move as it appears.
    auto* miejsce = new QWidget(ramka);
    auto* wMiejscu = new QVBoxLayout(miejsce);
    wMiejscu->setContentsMargins(0, 0, 0, 0);
    auto* regula = new QLabel(QStringLiteral("Dozwolone tylko cyfry heksadecymalne (0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F)"), miejsce);
    regula->setObjectName(QStringLiteral("lblRegulaHex"));
    auto polityka = regula->sizePolicy();
    polityka.setRetainSizeWhenHidden(true);
    regula->setSizePolicy(polityka);
    regula->setVisible(false);
    wMiejscu->addWidget(regula);
    pola->addRow(miejsce);
    pola->addRow(QStringLiteral("Potwierdz nowe hasło:"), txtNew2_);
    pola->addRow(QStringLiteral("Unikalny numer klucza:"), txtNumer_);
    auto* ok = przycisk(this, "OKButton", QStringLiteral("&OK"));
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "CancelButton", QStringLiteral("&Anuluj"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmKluczeRSA::OKButton_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    txtNew_->setValidator(new TylkoHex(txtNew_));
    connect(txtNew_, &QLineEdit::inputRejected, this, [regula] {
        Beep();
        regula->setVisible(true);
    });
    // Enter in the old password checks it before it moves on: empty, or not the one the key
    // file in its usual place opens. The new one's rule is checked by Enter and as the box
    // is left.
    formy::sprawdzPrzyEnter(txtOld_, [this] { return staryKluczDobry(); });
    formy::sprawdzPrzyEnter(txtNew_, [this] { return noweHasloDobre(); });
    txtNew_->installEventFilter(this);
    KursorNormalny();
}

bool frmKluczeRSA::staryKluczDobry() {
    QString blad = SprawdzStareHasloKlucza(txtOld_->text());
    if (blad.isEmpty()) {
        // The key file is asked for only at OK: where it is not in its usual place, OK checks
        // the password against the file chosen then.
        bool otwiera = true;
        zObsluga(windowTitle() + QStringLiteral(" txtOld "), [&] {
            if (QFile::exists(PierwszaSciezka())) otwiera = StareHasloOtwieraKlucz(txtOld_->text(), PierwszaSciezka());
        });
        if (otwiera) return true;
        blad = OpisWynikuKlucza(-13, PierwszaSciezka());
    }
    uwaga(blad, Ikona::Stop);
    txtOld_->selectAll();
    txtOld_->setFocus();
    return false;
}

bool frmKluczeRSA::noweHasloDobre() {
    const QString blad = SprawdzNoweHasloKlucza(txtNew_->text());
    if (blad.isEmpty()) return true;
    uwaga(blad, Ikona::Stop);
    txtNew_->selectAll();
    txtNew_->setFocus();
    return false;
}

bool frmKluczeRSA::eventFilter(QObject* o, QEvent* e) {
    // Leaving the new password for a box after it, by Tab or the mouse, checks its rule; a
    // box still empty is said at Enter and at OK, going back to the old password checks
    // nothing, and a button does what it does (OK checks every box).
    if (o == txtNew_ && e->type() == QEvent::FocusOut && !txtNew_->text().isEmpty()) {
        const auto powod = static_cast<QFocusEvent*>(e)->reason();
        const QWidget* dokad = QApplication::focusWidget();
        const bool naprzod = powod == Qt::TabFocusReason || powod == Qt::MouseFocusReason;
        if (naprzod && dokad && dokad != txtOld_ && !qobject_cast<const QPushButton*>(dokad) && dokad->window() == this &&
            !noweHasloDobre())
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmKluczeRSA::OKButton_Click() {
    PoleKlucza pole = PoleKlucza::Stare;
    const QString blad =
        SprawdzDaneKlucza(txtOld_->text(), txtNew_->text(), txtNew2_->text(), txtNumer_->text(), &pole);
    if (!blad.isEmpty()) {
        uwaga(blad, Ikona::Stop);
        // The focus goes to the box at fault.
        QLineEdit* winny = pole == PoleKlucza::Stare ? txtOld_ : pole == PoleKlucza::Nowe ? txtNew_
                         : pole == PoleKlucza::Potwierdzenie ? txtNew2_ : txtNumer_;
        winny->selectAll();
        winny->setFocus();
        return;
    }
    zObsluga(windowTitle() + QStringLiteral(" OKButton_Click "), [&] {
        bool ok = false;
        const int numer = txtNumer_->text().trimmed().toInt(&ok);
        if (!ok || numer < -32768 || numer > 32767)
            throw BladFormatu(13, QStringLiteral("Niezgodność typów"), QStringLiteral("klient"));
        QString sciezka = PierwszaSciezka();
        while (!QFile::exists(sciezka)) {
            sciezka = dialogs().otworzPlik(QString(), sciezka, QStringLiteral("klucz.dat (klucz.dat KLUCZ.DAT Klucz.dat)"));
            if (sciezka.isEmpty()) throw Blad(32755, QStringLiteral("Wybrano przycisk Anuluj."), QStringLiteral("klient"));
        }
        txtNew_->setText(txtNew_->text().toUpper());
        txtOld_->setText(txtOld_->text().toUpper());
        if (QFileInfo(sciezka).fileName().toUpper() != QLatin1String("KLUCZ.DAT")) {
            MsgBox(QStringLiteral("To nie jest plik klucz.dat"), Przyciski::OK, Ikona::Stop);
            return;
        }
        const int wynik = GenerujKluczKlienta(txtOld_->text(), txtNew_->text(), static_cast<qint16>(numer), sciezka);
        const Ikona ikona = wynik == 1 ? Ikona::Informacja : wynik == -13 ? Ikona::Wykrzyknik : Ikona::Stop;
        uwaga(OpisWynikuKlucza(wynik, sciezka), ikona);
        if (wynik == 1 || wynik == -13 || wynik == -6 || wynik == -5) accept();
        else ObslugaBledu(windowTitle() + QStringLiteral(" OKButton_Click "));
    });
}

formy::PoPoleceniu mnuRSA(QWidget& okno) {
    if (!Mamprawo(1, true)) return formy::PoPoleceniu::Nic;
    Klepsydra();
    frmKluczeRSA klucze(&okno);
    formy::PokazModalnie(klucze);
    KursorNormalny();
    return formy::PoPoleceniu::Nic;
}

} // namespace klient::autoryzacja
