/*
 * Shows one operation of a result set that belongs to the caller. The constructor lays out the
 * fields and ties them through pola_ to columns or to functions of the row; pokaz() then fills
 * them from the set's current row. Navigation moves the caller's own set, so the caller finds it
 * on the last row viewed. The kind given at construction decides the object names, some column
 * names, the extra fields, the form to print and the PDF function, and it has to suit the set
 * passed with it.
 */
#include "accounts/formy/frmEdycjaOperacji.h"

#include "accounts/ListaRachunkow.h"
#include "accounts/UslugiRachunkow.h"
#include "accounts/WydrukiRachunkow.h"
#include "accounts/formy/frmWspolne.h"
#include "common/base/Formatowanie.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::rachunki {

using namespace klient::formy;

frmEdycjaOperacji::frmEdycjaOperacji(Rodzaj rodzaj, db::Recordset& rs, QWidget* rodzic)
    : QDialog(rodzic), rodzaj_(rodzaj), rs_(rs), pola_(std::make_unique<Powiazania>()) {
    const bool ks = rodzaj == Rodzaj::Ksiegowana;
    setObjectName(ks ? QStringLiteral("frmEdycjaHistoriiRachunku") : QStringLiteral("frmEdycjaBiezacych"));
    setWindowTitle(ks ? QStringLiteral("Edycja historii rachunku") : QStringLiteral("Edycja operacji biezacych"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* uklad = new QVBoxLayout(this);
    // Two columns: the parties and the title on the left, the amount, dates and numbers on
    // the right, so that the window fits a screen 768 pixels high.
    auto* lewa = new QFormLayout;
    auto* prawa = new QFormLayout;
    QFormLayout* f = lewa;
    // Adds a field to whichever column `f` points at. `f` is captured by reference, so assigning
    // `prawa` to it further down sends the later fields to the right-hand side.
    auto pole = [&](const QString& nazwa, const QString& etykieta, const QString& kolumna) {
        auto* p = PoleTylkoDoOdczytu(this, nazwa);
        // Disabled as well as read only: a read-only line edit can still take the focus, a
        // disabled one cannot.
        p->setEnabled(false);
        pola_->dodaj(p, kolumna);
        f->addRow(etykieta, p);
    };
    // Object names count from 0 and columns from 1: txtWN(0) shows Nazwa_nadawcy_1. The first of
    // the four lines carries the label and the others have none.
    for (int i = 0; i < 4; ++i) pole(QStringLiteral("txtWN(%1)").arg(i), i ? QString() : QStringLiteral("Nazwa nadawcy"), QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1));
    for (int i = 0; i < 4; ++i) pole(QStringLiteral("txtMA(%1)").arg(i), i ? QString() : QStringLiteral("Nazwa odbiorcy"), QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1));
    pole(QStringLiteral("txtRachunekWN"), QStringLiteral("Rachunek nadawcy:"), QStringLiteral("Rachunek_nadawcy"));
    pole(QStringLiteral("txtRachunekMA"), QStringLiteral("Rachunek odbiorcy:"), QStringLiteral("Rachunek_odbiorcy"));
    for (int i = 0; i < 4; ++i) pole(QStringLiteral("txtTytul(%1)").arg(i), i ? QString() : QStringLiteral("Tytułem"), QStringLiteral("Tytul_%1").arg(i + 1));
    f = prawa;
    auto* kwota = PoleTylkoDoOdczytu(this, QStringLiteral("txtKwota"));
    kwota->setEnabled(false);
    // Tied to a function instead of a column, so that the amount passes through KwotaNaEkranie
    // before it is shown.
    pola_->dodaj(kwota, [](const db::Recordset& r) { return KwotaNaEkranie(r.kwota(QStringLiteral("Kwota"))); });
    f->addRow(QStringLiteral("Kwota:"), kwota);
    pole(QStringLiteral("txtWaluta"), QStringLiteral("Waluta:"), QStringLiteral("Waluta"));
    pole(QStringLiteral("txtDataWaluty"), QStringLiteral("Data waluty:"), QStringLiteral("Data_waluty"));
    // The two sets spell this column differently. The object name Text1 also depends on the kind:
    // here it is the posting date of a current operation, while in the booked view it is the
    // statement number.
    pole(ks ? QStringLiteral("txtNadania") : QStringLiteral("Text1"), QStringLiteral("Data nadania:"),
         ks ? QStringLiteral("DataNadania") : QStringLiteral("Data_nadania"));
    pole(QStringLiteral("txtNrDokumentu"), ks ? QStringLiteral("Nr dokum.:") : QStringLiteral("Nr dokumentu:"), QStringLiteral("Numer_dokumentu"));
    pole(QStringLiteral("txtNrZbiorowki"), QStringLiteral("Nr zbiorówki:"), QStringLiteral("Numer_zbiorowki"));
    pole(QStringLiteral("Text5"), QStringLiteral("Data powstania dok:"), QStringLiteral("Ksiegowany"));
    if (ks) {
        pole(QStringLiteral("txtDataKsiegowania"), QStringLiteral("Data księgowania:"), QStringLiteral("Data_ksiegowania"));
        auto* saldo = PoleTylkoDoOdczytu(this, QStringLiteral("txtSaldo"));
        saldo->setEnabled(false);
        pola_->dodaj(saldo, [](const db::Recordset& r) { return KwotaNaEkranie(r.kwota(QStringLiteral("Saldo"))); });
        f->addRow(QStringLiteral("Saldo po operacji:"), saldo);
        pole(QStringLiteral("txtProwizja"), QStringLiteral("Prowizja po operacji:"), QStringLiteral("Prowizja"));
        pole(QStringLiteral("Text2"), QStringLiteral("Typ operacji:"), QStringLiteral("Typ_operacji"));
        pole(QStringLiteral("Text4"), QString(), QStringLiteral("Przekroj"));
        pole(QStringLiteral("Text3"), QStringLiteral("Numer transmisji:"), QStringLiteral("Numer_transmisji"));
        pole(QStringLiteral("Text1"), QStringLiteral("Numer wyciągu:"), QStringLiteral("Numer_wyc"));
        pole(QStringLiteral("txtMPS"), QStringLiteral("MPS:"), QStringLiteral("MPS"));
        // Not registered with pola_, since no column holds this text; pokaz() works it out. For
        // current operations the pointer stays null, which pokaz() tests.
        txtRodzaj_ = PoleTylkoDoOdczytu(this, QStringLiteral("txtRodzaj"));
        txtRodzaj_->setEnabled(false);
        f->addRow(QString(), txtRodzaj_);
    }
    auto* kolumny = new QHBoxLayout;
    kolumny->addLayout(lewa, 3);
    kolumny->addLayout(prawa, 2);
    uklad->addLayout(kolumny);
    auto* przyciski = new QHBoxLayout;
    PrzyciskiNawigacji(this, przyciski, [this](int i) { przesun(i); });
    auto* drukuj = new QPushButton(QStringLiteral("&Drukuj"), this);
    drukuj->setObjectName(QStringLiteral("cmdDrukuj"));
    drukuj->setEnabled(bool(Uslugi().DrukujFormatke));
    auto* pdf = new QPushButton(QStringLiteral("&PDF"), this);
    pdf->setObjectName(QStringLiteral("cmdPDF"));
    const auto& potwierdzenie = ks ? Uslugi().PotwierdzenieHistoriiPDF : Uslugi().PotwierdzenieBiezacychPDF;
    pdf->setEnabled(bool(potwierdzenie));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button for booked operations only, but the key handler below closes both
    // kinds on Enter.
    ok->setDefault(ks);
    for (auto* p : {drukuj, pdf, ok}) przyciski->addWidget(p);
    uklad->addLayout(przyciski);
    connect(drukuj, &QPushButton::clicked, this, [this] { cmdDrukuj_Click(); });
    // `ks` is copied because the lambda outlives the constructor. The PDF function is looked up
    // again at the click and tested before the call.
    connect(pdf, &QPushButton::clicked, this, [this, ks] {
        const auto& f = ks ? Uslugi().PotwierdzenieHistoriiPDF : Uslugi().PotwierdzenieBiezacychPDF;
        if (f) zObsluga(windowTitle(), [&] { f(); });
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // No box takes the focus (each is read only): the view opens on OK, where Enter closes it.
    ok->setFocus();
    // Return and the keypad's Enter have separate key codes, so both are tested. Escape also goes
    // through accept(), so these keys give the same dialog result as the OK button.
    PodgladKlawiszy(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        return false;
    });
    // Comes last: the fields must be registered before they can be filled.
    pokaz();
}

// Defined here because Powiazania is only declared in the header and must be complete where
// unique_ptr deletes it.
frmEdycjaOperacji::~frmEdycjaOperacji() = default;

void frmEdycjaOperacji::pokaz() {
    pola_->odswiez(rs_);
    if (txtRodzaj_) {
        // The column is read only when there is a current row; otherwise the text is emptied. A
        // Numer_zbiorowki of "9012" shows "Operacja kasowa", while "1902" shows nothing because
        // only the first character counts.
        const bool jest = rs_.otwarty() && !rs_.Bof() && !rs_.Eof();
        txtRodzaj_->setText(jest && rs_.tekst(QStringLiteral("Numer_zbiorowki")).startsWith(QLatin1Char('9'))
                                ? QStringLiteral("Operacja kasowa")
                                : QString());
    }
}

void frmEdycjaOperacji::przesun(int ruch) {
    zObsluga(windowTitle(), [&] { PrzesunWiersz(rs_, static_cast<Ruch>(ruch)); });
    // The fields do not follow the set by themselves, so they are filled again after the move.
    pokaz();
}

void frmEdycjaOperacji::cmdDrukuj_Click() {
    // The same conditions are tested here as well as through the button's state, because this
    // method is public and the set may have no current row.
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof() || !Uslugi().DrukujFormatke) return;
    zObsluga(windowTitle(), [&] {
        // The two builders read different date columns, and only the booked one looks at MPS, so
        // the choice must follow the kind of set.
        Uslugi().DrukujFormatke(rodzaj_ == Rodzaj::Ksiegowana ? FormatkaWyciagu(rs_) : FormatkaBiezacej(rs_));
    });
}

} // namespace klient::rachunki
