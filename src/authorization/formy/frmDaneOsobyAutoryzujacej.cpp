/*
 * Builds the form for one authorizing person from the table Pola, loads the person's data into it
 * and stores it again on OK. The table's order ties the form together: the constructor and
 * accept() each list the members of DaneOsoby in that same order and copy them by index. accept()
 * checks the boxes one after another and stops at the first fault, leaving the dialog open with
 * the focus on that box. The dialog closes with OK only after the data has been stored.
 */
#include "authorization/formy/frmDaneOsobyAutoryzujacej.h"

#include "authorization/formy/FormyAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Walidatory.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::autoryzacja {

namespace {

// kontrolka is both the object name of the box and its key in pola_; pole() throws for a name that
// is not in the table.
struct Pole { const char* kontrolka; const char* etykieta; int dlugosc; };
// The order is a contract with wartosci in the constructor, cele in accept(), both loops over 13
// entries and the row number given to Combo1_. An entry added, removed or moved here must be
// changed in all of those places.
const Pole Pola[] = {
    {"txtNazwisko", "Nazwisko:", 30}, {"txtImie", "Imię:", 30}, {"txtImie2", "Imię drugie:", 30},
    {"txtNazwa", "Nazwa:", 25}, {"txtPESEL", "PESEL:", 11}, {"txtKod", "Kod pocztowy:", 5},
    {"txtPoczta", "Poczta:", 30}, {"txtMiejscowosc", "Miejscowość:", 30}, {"txtUlica", "Ulica:", 30},
    {"txtNumerDomu", "Numer domu:", 3}, {"Text3", "Mieszkanie:", 3}, {"txtDowód", "Seria i numer:", 15},
    {"txtDyskietka", "Katalog z plikiem do autoryzacji:", 50},
};

QString bezLinii(QString t) { return t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); }

} // namespace

frmDaneOsobyAutoryzujacej::frmDaneOsobyAutoryzujacej(db::Polaczenie& p, int numer, bool nowa, QWidget* rodzic)
    : QDialog(rodzic), p_(p), numer_(numer) {
    setObjectName(QStringLiteral("frmDaneOsobyAutoryzujacej"));
    setWindowTitle(QStringLiteral("Dane osoby autoryzującej"));
    auto* formularz = new QFormLayout;
    for (const Pole& f : Pola) {
        auto* e = poleTekstu(this, f.kontrolka, f.dlugosc);
        formularz->addRow(QString::fromUtf8(f.etykieta), e);
        pola_[f.kontrolka] = e;
    }
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->addItems({QStringLiteral("Dowód osobisty"), QStringLiteral("Paszport")});
    // Row 11 is the place of "txtDowód" (entry 11, counted from 0), so the type is inserted just
    // above the document number and below "Text3".
    formularz->insertRow(11, QStringLiteral("Typ dokumentu:"), Combo1_);
    // Made after the boxes, the type is put in its row's place in the tab order.
    setTabOrder(pola_["Text3"], Combo1_);
    setTabOrder(Combo1_, pola_["txtDowód"]);
    auto* ok = przycisk(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* anuluj = przycisk(this, "CancelButton", QStringLiteral("Anuluj"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(formularz);
    uklad->addLayout(wierszPrzyciskow({ok, anuluj}));
    connect(ok, &QPushButton::clicked, this, &frmDaneOsobyAutoryzujacej::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    const DaneOsoby d = CzytajDaneOsoby(p_, numer_);
    const QString wartosci[] = {d.Nazwisko, d.Imie, d.Imie2, d.Nazwa, d.Pesel, d.Kod, d.Poczta,
                                d.Miejscowosc, d.Ulica, d.Dom, d.Mieszkanie, d.Dokument, d.Plik};
    for (int i = 0; i < 13; ++i) pola_[Pola[i].kontrolka]->setText(wartosci[i]);
    // An existing person's short name is shown but cannot be edited.
    pole("txtNazwa")->setEnabled(nowa);
    // An empty type or "1" selects the identity card and any other value the passport; accept()
    // writes back "1" or "2".
    Combo1_->setCurrentIndex(d.Typ.isEmpty() || d.Typ == QLatin1String("1") ? 0 : 1);
    pole("txtNazwisko")->setFocus();
}

void frmDaneOsobyAutoryzujacej::accept() {
    // Line breaks are taken out before the checks, so a name made of nothing else counts as empty.
    for (const char* k : {"txtNazwisko", "txtImie", "txtNazwa"}) pole(k)->setText(bezLinii(pole(k)->text()));
    // Returns true when the box is empty, after showing the message and moving the focus there.
    // Joined with ||, the calls stop at the first empty box, so only one message appears for each
    // OK.
    auto brak = [&](const char* k, const char* komunikat) {
        if (!pole(k)->text().isEmpty()) return false;
        MsgBox(QString::fromUtf8(komunikat));
        pole(k)->setFocus();
        return true;
    };
    if (brak("txtNazwisko", "Puste pole z nazwiskiem") || brak("txtImie", "Puste pole z imieniem")) return;
    // An empty short name is not just refused: a proposal is made from surname and first name, cut
    // to the box's 25 characters. "Kowalska" and "Anna" give "Kowalska Anna". The method still
    // returns, so the user sees the proposal and must press OK again.
    if (pole("txtNazwa")->text().isEmpty()) {
        MsgBox(QStringLiteral("Puste pole z nazwą"));
        pole("txtNazwa")->setText((pole("txtNazwisko")->text().trimmed() + QLatin1Char(' ') + pole("txtImie")->text().trimmed()).left(25));
        pole("txtNazwa")->selectAll();
        pole("txtNazwa")->setFocus();
        return;
    }
    // A missing PESEL is allowed for a foreigner, but only after Tak; any other answer goes back
    // to the box.
    if (pole("txtPESEL")->text().isEmpty() &&
        MsgBox(QStringLiteral("Puste pole Pesel, czy napewno jest to obcokrajowiec"), Przyciski::TakNie, Ikona::Pytanie, QString(), 1) !=
            Odpowiedz::Tak) {
        pole("txtPESEL")->setFocus();
        return;
    }
    if (brak("txtKod", "Puste pole z kodem") || brak("txtPoczta", "Puste pole z pocztą") ||
        brak("txtMiejscowosc", "Puste pole z miejscowością") || brak("txtNumerDomu", "Puste pole z numerem domu"))
        return;
    if (pole("txtDowód")->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Puste pole z numerem dokumentu tożsamości"));
        pole("txtDowód")->selectAll();
        pole("txtDowód")->setFocus();
        return;
    }
    // A PESEL left empty and confirmed above passes here; one that was typed must satisfy
    // SprawdzPESEL.
    if (!pole("txtPESEL")->text().trimmed().isEmpty() && !SprawdzPESEL(pole("txtPESEL")->text().trimmed(), true)) {
        pole("txtPESEL")->setFocus();
        return;
    }
    DaneOsoby d;
    // Pointers to the members of d in the order of Pola, the reverse of wartosci in the
    // constructor: Pola[3] is "txtNazwa" and cele[3] is d.Nazwa.
    QString* cele[] = {&d.Nazwisko, &d.Imie, &d.Imie2, &d.Nazwa, &d.Pesel, &d.Kod, &d.Poczta,
                       &d.Miejscowosc, &d.Ulica, &d.Dom, &d.Mieszkanie, &d.Dokument, &d.Plik};
    for (int i = 0; i < 13; ++i) *cele[i] = pola_[Pola[i].kontrolka]->text();
    d.Typ = Combo1_->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("2");
    // When storing fails the dialog stays open with everything typed, and nazwa_ stays empty.
    if (!zObsluga(windowTitle(), [&] { ZapiszDaneOsoby(p_, numer_, d); })) return;
    nazwa_ = d.Nazwa;
    QDialog::accept();
}

} // namespace klient::autoryzacja
