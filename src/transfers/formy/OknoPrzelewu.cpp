/*
 * Builds the dialog that shows and edits one transfer, in a split payment layout or a plain one,
 * and leaves the field rules and the saving to EdycjaPrzelewu. Values travel in a circle: zbierz
 * copies the controls into edycja_->pola, a method of edycja_ checks or changes them, and pokaz
 * writes them back. A handler that calls pokaz without zbierz first overwrites what the operator
 * typed. trybEdycji() separates view mode, where the navigation moves through the shared
 * recordset, from edit mode, where the fields and the save and cancel buttons work.
 */
#include "transfers/formy/OknoPrzelewu.h"

#include "common/base/Formatowanie.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/PodgladKlawiszy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Recordset.h"
#include "transfers/formy/PolaFormularza.h"
#include "transfers/Przelew.h"
#include "transfers/RegulyPol.h"
#include "transfers/formy/frmPrzelewUS.h"
#include "transfers/formy/frmSzczegolyPrzelewu.h"

#include <QApplication>
#include <QCloseEvent>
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

namespace klient::przelewy {


OknoPrzelewu::OknoPrzelewu(RodzajEdytora rodzaj, db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic)
    : QDialog(rodzic), rodzaj_(rodzaj), edycja_(std::make_unique<EdycjaPrzelewu>(rodzaj, przelewy, wybory)) {
    // The order matters: zbuduj asks edycja_ for the window title, and wczytaj fills controls that
    // zbuduj has created.
    zbuduj();
    // The window sees keys before its controls: in view mode the navigation keys move
    // through the list's rows wherever the focus is; while editing they stay the fields'
    // own cursor keys.
    formy::PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawiszNawigacji(e); });
    wczytaj();
}

OknoPrzelewu::~OknoPrzelewu() = default;

// Creates the controls and connects their handlers. Some exist in one layout only: txtWaluta_,
// cmdPozycje_ and txtTytulem_ in the plain one, txtVAT_, txtNIP_, txtNrFaktury_ and txtTXT_ in the
// split one. Other methods test such pointers for null before using them, so a new control of one
// layout needs the same test.
void OknoPrzelewu::zbuduj() {
    const bool split = rodzaj_ == RodzajEdytora::Split;
    setWindowTitle(edycja_->Tytul());
    auto* uklad = new QGridLayout(this);

    auto* nadawca = new QGroupBox(QStringLiteral("Nazwa nadawcy"), this);
    auto* ln = new QVBoxLayout(nadawca);
    for (int i = 0; i < 4; ++i) ln->addWidget(txtNadawca_[i] = PoleTekstowe(nadawca, QStringLiteral("txtNadawca%1").arg(i + 1), 35));
    ln->addWidget(cmdRachunki_ = formy::przycisk(nadawca, QStringLiteral("cmdRachunki"), QStringLiteral("&Rachunki")));
    auto* odbiorca = new QGroupBox(QStringLiteral("Nazwa odbiorcy"), this);
    auto* lo = new QVBoxLayout(odbiorca);
    for (int i = 0; i < 4; ++i) lo->addWidget(txtOdbiorca_[i] = PoleTekstowe(odbiorca, QStringLiteral("txtOdbiorca%1").arg(i + 1), 35));
    lo->addWidget(cmdKontrahenci_ = formy::przycisk(odbiorca, QStringLiteral("cmdKontrahenci"), QStringLiteral("&Kontrahenci")));
    uklad->addWidget(nadawca, 0, 0);
    uklad->addWidget(odbiorca, 0, 1);

    auto* bankN = new QGroupBox(this);
    auto* lbn = new QGridLayout(bankN);
    lbn->addWidget(new QLabel(QStringLiteral("Numer banku:"), bankN), 0, 0);
    lbn->addWidget(txtNrBankuNadawcy_ = PoleTekstowe(bankN, QStringLiteral("txtNrBankuNadawcy"), 8), 0, 1);
    lbn->addWidget(txtNazwaBankuNadawcy_ = PoleTekstowe(bankN, QStringLiteral("txtNazwaBankuNadawcy"), 35), 1, 0, 1, 2);
    auto* bankO = new QGroupBox(this);
    auto* lbo = new QGridLayout(bankO);
    lbo->addWidget(new QLabel(QStringLiteral("Numer banku:"), bankO), 0, 0);
    lbo->addWidget(txtNumerBankuOdbiorcy_ = PoleTekstowe(bankO, QStringLiteral("txtNumerBankuOdbiorcy"), 8), 0, 1);
    lbo->addWidget(txtNazwaBankuOdbiorcy_ = PoleTekstowe(bankO, QStringLiteral("txtNazwaBankuOdbiorcy"), 35), 1, 0, 1, 2);
    uklad->addWidget(bankN, 1, 0);
    uklad->addWidget(bankO, 1, 1);

    auto* rachN = new QGroupBox(QStringLiteral("Numer rachunku"), this);
    (new QVBoxLayout(rachN))->addWidget(cboRachunek_WN_ = ListaRozwijana(rachN, QStringLiteral("cboRachunek_WN")));
    auto* rachO = new QGroupBox(QStringLiteral("Numer rachunku"), this);
    (new QVBoxLayout(rachO))->addWidget(cboRachunek_MA_ = ListaRozwijana(rachO, QStringLiteral("cboRachunek_MA")));
    uklad->addWidget(rachN, 2, 0);
    uklad->addWidget(rachO, 2, 1);

    auto* kwota = new QGroupBox(this);
    auto* lk = new QGridLayout(kwota);
    lk->addWidget(new QLabel(split ? QStringLiteral("Kwota brutto faktrury:") : QStringLiteral("Kwota:"), kwota), 0, 0);
    lk->addWidget(txtKwota_ = PoleTekstowe(kwota, QStringLiteral("txtKwota"), 15), 0, 1);
    txtKwota_->setAlignment(Qt::AlignRight);
    if (!split) {
        lk->addWidget(txtWaluta_ = PoleTekstowe(kwota, QStringLiteral("txtWaluta"), 3), 0, 2);
        lk->addWidget(cmdPozycje_ = formy::przycisk(kwota, QStringLiteral("cmdPozycje"), QStringLiteral(">")), 0, 3);
    }
    lk->addWidget(new QLabel(QStringLiteral("Data:"), kwota), 0, 4);
    lk->addWidget(DTPicker1_ = new QDateEdit(kwota), 0, 5);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    if (split) {
        // Beside the amount, where the other editors have the currency: in a row of its
        // own the window would be taller than a screen 768 pixels high.
        lk->addWidget(new QLabel(QStringLiteral("w tym podatek  VAT:"), kwota), 0, 2);
        lk->addWidget(txtVAT_ = PoleTekstowe(kwota, QStringLiteral("txtVAT"), 16), 0, 3);
        txtVAT_->setAlignment(Qt::AlignRight);
        txtVAT_->setEnabled(false);
        // Tab follows the row: the gross amount, the VAT, the date.
        setTabOrder(txtKwota_, txtVAT_);
        setTabOrder(txtVAT_, DTPicker1_);
    }
    uklad->addWidget(kwota, 3, 0, 1, 2);

    auto* tytul = new QGroupBox(split ? QStringLiteral("Szczególowe dane") : QStringLiteral("Tytułem"), this);
    auto* lt = new QGridLayout(tytul);
    if (split) {
        lt->addWidget(new QLabel(QStringLiteral("NIP odbiorcy:"), tytul), 0, 0);
        lt->addWidget(txtNIP_ = PoleTekstowe(tytul, QStringLiteral("txtNIP"), 14), 0, 1);
        lt->addWidget(new QLabel(QStringLiteral("Nr faktury:"), tytul), 1, 0);
        lt->addWidget(txtNrFaktury_ = PoleTekstowe(tytul, QStringLiteral("txtNrFaktury"), 35), 1, 1);
        lt->addWidget(new QLabel(QStringLiteral("Dodatkowy opis płatności:"), tytul), 2, 0, 1, 2);
        lt->addWidget(txtTXT_ = PoleTekstowe(tytul, QStringLiteral("txtTXT"), 33), 3, 0, 1, 2);
    } else {
        for (int i = 0; i < 4; ++i) lt->addWidget(txtTytulem_[i] = PoleTekstowe(tytul, QStringLiteral("txtTytulem%1").arg(i + 1), 35), i, 0);
    }
    auto* autor = new QGroupBox(QStringLiteral("Autoryzował"), this);
    auto* la = new QGridLayout(autor);
    for (int i = 0; i < 2; ++i) {
        la->addWidget(txtAutoryzacja_[i] = PoleTekstowe(autor, QStringLiteral("txtAutoryzacja%1").arg(i + 1)), 0, i);
        la->addWidget(txtKiedy_[i] = PoleTekstowe(autor, QStringLiteral("Text%1").arg(i + 1)), 1, i);
        txtKiedy_[i]->setAlignment(Qt::AlignCenter);
    }
    // The two arrays run in step, and PokazPrzelew fills txtFields_ by the same index: 0
    // preparation date, 1 transfer number, 2 transmission number, 3 remarks. A change of order
    // here must be repeated there. The grid row is 2 + i because rows 0 and 1 hold the
    // authorisations.
    const char* nazwyPol[] = {"txtFields(23)", "txtFields(5)", "txtFields(8)", "txtFields(1)"};
    const char* opisyPol[] = {"Data przygotowania:", "Numer przelewu:", "Numer transmisji:", "Uwagi"};
    for (int i = 0; i < 4; ++i) {
        la->addWidget(new QLabel(QString::fromUtf8(opisyPol[i]), autor), 2 + i, 0);
        la->addWidget(txtFields_[i] = PoleTekstowe(autor, QLatin1String(nazwyPol[i])), 2 + i, 1);
    }
    uklad->addWidget(tytul, 4, 0);
    uklad->addWidget(autor, 4, 1);

    auto* prowizja = new QGroupBox(QStringLiteral("Prowizja"), this);
    auto* lp = new QHBoxLayout(prowizja);
    lp->addWidget(txtKtoWprowadzil_ = PoleTekstowe(prowizja, QStringLiteral("txtKtoWprowadzil")));
    lp->addWidget(txtProwizja_ = PoleTekstowe(prowizja, QStringLiteral("txtProwizja")));
    txtProwizja_->setAlignment(Qt::AlignRight);
    auto* priorytet = new QGroupBox(this);
    auto* lpr = new QHBoxLayout(priorytet);
    lpr->addWidget(new QLabel(QStringLiteral("Priorytet:"), priorytet));
    lpr->addWidget(txtPriorytet_ = PoleTekstowe(priorytet, QStringLiteral("txtPriorytet"), 1));
    txtPriorytet_->setText(QStringLiteral("1"));
    lpr->addWidget(txtSorbnet_ = PoleTekstowe(priorytet, QStringLiteral("txtSorbnet")));
    uklad->addWidget(prowizja, 5, 0);
    uklad->addWidget(priorytet, 5, 1);

    auto* pasek = new QHBoxLayout;
    pasek->addWidget(cmdFirst_ = formy::przycisk(this, QStringLiteral("cmdFirst"), QStringLiteral("|<")));
    pasek->addWidget(cmdPrevious_ = formy::przycisk(this, QStringLiteral("cmdPrevious"), QStringLiteral("<")));
    pasek->addWidget(cmdNext_ = formy::przycisk(this, QStringLiteral("cmdNext"), QStringLiteral(">")));
    pasek->addWidget(cmdLast_ = formy::przycisk(this, QStringLiteral("cmdLast"), QStringLiteral(">|")));
    pasek->addStretch();
    pasek->addWidget(cmdWzorce_ = formy::przycisk(this, QStringLiteral("cmdWzorce"), QStringLiteral("&Wzorce")));
    pasek->addWidget(cmdUpdate_ = formy::przycisk(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Modyfikuj")));
    pasek->addWidget(cmdZapisz_ = formy::przycisk(this, QStringLiteral("cmdZapisz"), QStringLiteral("&Zapisz")));
    pasek->addWidget(cmdDrukuj_ = formy::przycisk(this, QStringLiteral("cmdDrukuj"), QStringLiteral("&Drukuj")));
    pasek->addWidget(cmdCancel_ = formy::przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj")));
    pasek->addWidget(cmdClose_ = formy::przycisk(this, QStringLiteral("cmdClose"), QStringLiteral("&Zamknij")));
    uklad->addLayout(pasek, 6, 0, 1, 2);

    // These boxes only display data, and no later step in this class enables them. zbierz still
    // reads the recipient bank's number and name back from them, so their text is part of the
    // round trip through pola.
    for (QLineEdit* p : {txtNrBankuNadawcy_, txtNazwaBankuNadawcy_, txtNumerBankuOdbiorcy_, txtNazwaBankuOdbiorcy_,
                         txtKtoWprowadzil_, txtProwizja_, txtSorbnet_, txtAutoryzacja_[0], txtAutoryzacja_[1], txtKiedy_[0],
                         txtKiedy_[1], txtFields_[0], txtFields_[1], txtFields_[2], txtFields_[3]})
        p->setEnabled(false);

    connect(cmdZapisz_, &QPushButton::clicked, this, &OknoPrzelewu::cmdZapisz_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &OknoPrzelewu::cmdCancel_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &OknoPrzelewu::cmdClose_Click);
    connect(cmdUpdate_, &QPushButton::clicked, this, &OknoPrzelewu::cmdUpdate_Click);
    connect(cmdKontrahenci_, &QPushButton::clicked, this, &OknoPrzelewu::cmdKontrahenci_Click);
    connect(cmdRachunki_, &QPushButton::clicked, this, &OknoPrzelewu::cmdRachunki_Click);
    if (cmdPozycje_) connect(cmdPozycje_, &QPushButton::clicked, this, &OknoPrzelewu::cmdPozycje_Click);
    connect(cmdWzorce_, &QPushButton::clicked, this, [this] {
        // The callback is optional, and calling an empty std::function would throw.
        if (edycja_->wybory().wzorce) edycja_->wybory().wzorce();
    });
    connect(cmdDrukuj_, &QPushButton::clicked, this, [this] {
        if (edycja_->wybory().drukuj) edycja_->wybory().drukuj();
    });
    connect(cmdFirst_, &QPushButton::clicked, this, [this] { przejdz(&db::Recordset::MoveFirst); });
    connect(cmdPrevious_, &QPushButton::clicked, this, [this] { przejdz(&db::Recordset::MovePrevious); });
    connect(cmdNext_, &QPushButton::clicked, this, [this] { przejdz(&db::Recordset::MoveNext); });
    connect(cmdLast_, &QPushButton::clicked, this, [this] { przejdz(&db::Recordset::MoveLast); });

    // The Enter chain and the key filters.
    for (int i = 0; i < 4; ++i) {
        QWidget* nastepnyN = i < 3 ? static_cast<QWidget*>(txtNadawca_[i + 1]) : txtOdbiorca_[0];
        QWidget* nastepnyO = i < 3 ? static_cast<QWidget*>(txtOdbiorca_[i + 1]) : cboRachunek_MA_;
        PrzyEnter(txtNadawca_[i], [nastepnyN] { DajFokus(nastepnyN); });
        PrzyEnter(txtOdbiorca_[i], [nastepnyO] { DajFokus(nastepnyO); });
        // The text is rewritten by RegulaNazwy when the line is left; returning true lets the
        // focus go.
        for (QLineEdit* l : {txtNadawca_[i], txtOdbiorca_[i]})
            PrzyOpuszczeniu(l, [l] {
                l->setText(RegulaNazwy(l->text()));
                return true;
            });
    }
    FiltrujZnaki(cboRachunek_WN_, FiltrRachunkuWN);
    FiltrujZnaki(cboRachunek_MA_, FiltrRachunkuMA);
    PrzyEnter(cboRachunek_WN_, [this] { DajFokus(cboRachunek_MA_); });
    PrzyEnter(cboRachunek_MA_, [this] { DajFokus(txtKwota_); });
    // The control after the amount: the VAT box in the split layout, otherwise the first title
    // line.
    QWidget* poKwocie = split ? static_cast<QWidget*>(txtVAT_) : txtTytulem_[0];
    FiltrujKwote(txtKwota_);
    PrzyEnter(txtKwota_, [poKwocie] { DajFokus(poKwocie); });
    // The date stands after the VAT box in the split payment: Enter there goes on below.
    PrzyEnter(DTPicker1_, [this, split, poKwocie] { DajFokus(split ? static_cast<QWidget*>(txtNIP_) : poKwocie); });
    // Tells whether the focus now sits on the modify or template button. The leave handlers that
    // use it then skip their checks, so those commands are not held up by a field's rule.
    auto bezWalidacji = [this] {
        QWidget* w = QApplication::focusWidget();
        return w == cmdUpdate_ || w == cmdWzorce_;
    };
    PrzyOpuszczeniu(cboRachunek_WN_, [this, bezWalidacji] {
        if (bezWalidacji()) return true;
        // The check works on pola, not on the controls, so the typed values are collected first.
        // pokaz then shows whatever the check left in pola, and a false result keeps the focus in
        // the field.
        zbierz();
        const bool ok = edycja_->WalidujRachunekWN();
        pokaz();
        return ok;
    });
    PrzyOpuszczeniu(cboRachunek_MA_, [this, bezWalidacji] {
        if (bezWalidacji()) return true;
        zbierz();
        const bool ok = edycja_->WalidujRachunekMA();
        pokaz();
        return ok;
    });
    PrzyOpuszczeniu(DTPicker1_, [this] {
        // A past date only brings a warning; the date stays and the focus may leave. Today's date
        // passes without a message.
        if (DTPicker1_->date() < Dzis()) MsgBox(QStringLiteral("Uwaga wsteczna data"));
        return true;
    });
    if (txtWaluta_) PrzyEnter(txtWaluta_, [this] { DajFokus(DTPicker1_); });
    NaZdarzenie(txtPriorytet_, [this](QObject*, QEvent* e) {
        // The selection waits for the event loop, because the focus and mouse handling that
        // follows this event could otherwise undo it.
        if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, txtPriorytet_, [this] { txtPriorytet_->selectAll(); });
        if (e->type() == QEvent::FocusOut) PokazSorbnet();
        if (e->type() != QEvent::KeyPress) return false;
        PokazSorbnet();
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        // Enter in the last field of the chain starts the save. Returning true consumes the key,
        // so it does not reach keyPressEvent of the window as well.
        zapiszZOstatniegoPola(*cmdZapisz_);
        return true;
    });

    if (split) {
        FiltrujKwote(txtVAT_);
        PrzyEnter(txtVAT_, [this] {
            zbierz();
            // WalidujVAT returns nothing and reports a refusal through bladPola. Without this
            // reset an error left by another field would hold the focus here.
            edycja_->bladPola = false;
            edycja_->WalidujVAT();
            if (!edycja_->bladPola) DajFokus(txtNIP_);
        });
        NaZdarzenie(txtNIP_, [this](QObject*, QEvent* e) {
            // Typing withdraws the earlier error. Returning false passes the key on to the box.
            if (e->type() == QEvent::KeyPress) edycja_->bladPola = false;
            return false;
        });
        NaZdarzenie(txtNrFaktury_, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::KeyPress) edycja_->bladPola = false;
            return false;
        });
        PrzyEnter(txtNIP_, [this] {
            zbierz();
            edycja_->WalidujNIP();
            if (!edycja_->bladPola) DajFokus(txtNrFaktury_);
        });
        PrzyEnter(txtNrFaktury_, [this] {
            zbierz();
            edycja_->WalidujFakture();
            if (!edycja_->bladPola) DajFokus(txtTXT_);
        });
        PrzyEnter(txtTXT_, [this] { DajFokus(txtPriorytet_); });
        // The VAT box left empty or at 0,00 is checked by the save; left with an amount,
        // it is checked at once and a refused amount keeps the focus.
        PrzyOpuszczeniu(txtVAT_, [this, bezWalidacji] {
            if (bezWalidacji() || !edycja_->trybEdycji()) return true;
            const OdczytKwoty vat = CzytajKwote(txtVAT_->text());
            // The optional is tested before it is read. Text that cannot be read as an amount
            // leaves the box just like 0,00, while 23,00 goes on to the check below.
            if (!vat.kwota || *vat.kwota <= Kwota()) return true;
            zbierz();
            edycja_->bladPola = false;
            edycja_->WalidujVAT();
            return !edycja_->bladPola;
        });
        const std::pair<QLineEdit*, void (EdycjaPrzelewu::*)()> reguly[] = {
            {txtNIP_, &EdycjaPrzelewu::WalidujNIP}, {txtNrFaktury_, &EdycjaPrzelewu::WalidujFakture}};
        // Both fields run their rule when left in edit mode, but unlike the VAT box they always
        // let the focus go. The init capture copies the member pointer, since a structured binding
        // cannot be captured by its plain name before C++20.
        for (const auto& [l, regula] : reguly)
            PrzyOpuszczeniu(l, [this, regula = regula, bezWalidacji] {
                if (bezWalidacji() || !edycja_->trybEdycji()) return true;
                zbierz();
                (edycja_.get()->*regula)();
                return true;
            });
    } else {
        for (int i = 0; i < 4; ++i) {
            QLineEdit* l = txtTytulem_[i];
            PrzyOpuszczeniu(l, [this, l, i] {
                l->setText(RegulaTytulu(l->text()));
                // Only the first title line is checked by WalidujMPS; the others just take the
                // text that RegulaTytulu returns.
                if (i > 0) return true;
                zbierz();
                const bool ok = edycja_->WalidujMPS();
                pokaz();
                return ok;
            });
            // The last line has no successor, so it must not reach the handler below, which uses
            // txtTytulem_[i + 1].
            if (i == 3) {
                PrzyEnter(l, [this] { DajFokus(txtPriorytet_); });
                continue;
            }
            // A full line, or Enter, goes on into the next line (with the typed character).
            NaZdarzenie(l, [this, l, i](QObject*, QEvent* e) {
                if (e->type() != QEvent::KeyPress) return false;
                const auto* k = static_cast<QKeyEvent*>(e);
                const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
                // Backspace and a full stop are left to the line itself, even when it is full.
                if (k->key() == Qt::Key_Backspace || k->text() == QLatin1String(".")) return false;
                // A key moves on only if it is Enter or a printable character typed into a line
                // that already has DlugoscLinii characters. Keys without text, such as the arrows,
                // stay with the line.
                if (!enter && (k->text().isEmpty() || !k->text().at(0).isPrint() || l->text().size() < przelew::DlugoscLinii))
                    return false;
                // With this setting pokaz keeps the fourth line disabled, so the third leads to
                // the priority instead. Enter is consumed, while a typed character still goes to
                // the line it was typed in and is not put into line four.
                if (i == 2 && G().NrKontrahentaWTytule) {
                    DajFokus(txtPriorytet_);
                    return enter;
                }
                QLineEdit* nastepny = txtTytulem_[i + 1];
                // The character that no longer fits is put in front of the next line: typing a
                // before bc gives abc. The cursor is then placed at position 1, after the a, with
                // nothing selected, so the next key continues the word instead of replacing the
                // line.
                if (!enter) nastepny->setText(k->text() + nastepny->text());
                nastepny->setFocus(Qt::OtherFocusReason);
                nastepny->deselect();
                nastepny->setCursor(Qt::IBeamCursor);
                nastepny->setCursorPosition(nastepny->text().isEmpty() ? 0 : 1);
                return true;
            });
        }
    }
}

// Fills the window once, from the constructor. Outside the send queue the row is only shown. In
// the queue the debit accounts are loaded first, then the row, and a new row also gets its
// recipient account or the counterparty chooser. The closing PokazPrzelew and UstawPrzyciski set
// the fields and buttons for the mode in force.
void OknoPrzelewu::wczytaj() {
    zObsluga(windowTitle() + QStringLiteral(" Form_Load "), [&] {
        auto& g = G();
        aktywowany_ = false;
        cboRachunek_WN_->clear();
        if (!g.ListaDoWyslania) {
            PokazPrzelew();
            UstawPrzyciski();
            return;
        }
        if (!edycja_->WczytajRachunki()) {
            // The dialog is not on screen yet and cannot be closed from here, so the flag leaves
            // that to showEvent. The remaining controls stay unfilled.
            brakRachunkow_ = true;
            return;
        }
        // The accounts go in before pokaz, because setCurrentText on a list that cannot be edited
        // takes only a text found among its items.
        cboRachunek_WN_->addItems(edycja_->rachunkiWN());
        edycja_->PokazWiersz();
        pokaz();
        if (g.NowyRekord) {
            if (rodzaj_ == RodzajEdytora::Split) {
                g.TytulPrzelewu1.clear();
                g.TytulPrzelewu2.clear();
                g.TytulPrzelewu3.clear();
                g.TytulPrzelewu4.clear();
                // With the flag cleared, aktywuj opens the counterparty chooser once the window is
                // visible. The plain editor opens its chooser here, before the window is shown.
                g.WybranoKontrahenta = false;
            } else if (g.TrybOkna == 1 || (g.TrybOkna == 2 && Dzis() >= QDate(2018, 1, 1))) {
                cmdKontrahenci_Click();
            } else {
                cboRachunek_MA_->addItem(g.WybranyRachunek);
                edycja_->pola.rachunekMA = g.WybranyRachunek;
                g.WybranoKontrahenta = true;
            }
        } else if (rodzaj_ == RodzajEdytora::Split) {
            edycja_->RozbierzTytul();
        }
        PokazPrzelew();
        UstawPrzyciski();
    });
}

void OknoPrzelewu::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    KursorNormalny();
    if (brakRachunkow_) {
        // The zero timer closes the window from the event loop, after the show event has been
        // handled, and not in the middle of it.
        QTimer::singleShot(0, this, [this] { cmdClose_Click(); });
        return;
    }
    if (!aktywowany_) {
        // Set before the timer is started, so a window that is hidden and shown again does not run
        // aktywuj twice.
        aktywowany_ = true;
        QTimer::singleShot(0, this, [this] { aktywuj(); });
    }
}

// Steps that need a visible window: the chooser of a split payment, the first focus, and the
// closing of a new row without an account. cmdKontrahenci_Click reads aktywowany_, which is
// already true here, so it may also move the focus.
void OknoPrzelewu::aktywuj() {
    auto& g = G();
    cmdRachunki_->setVisible(!g.DodawanieRachunku);
    if (rodzaj_ == RodzajEdytora::Split && !g.WybranoKontrahenta && edycja_->trybEdycji()) {
        cmdKontrahenci_Click();
        DajFokus(txtOdbiorca_[0]);
    } else if (g.WybranoKontrahenta) {
        DajFokus(txtKwota_);
    } else {
        DajFokus(txtOdbiorca_[0]);
    }
    // Stands after the chooser on purpose: a new row that still has no WybranyRachunek is not
    // edited, and the window closes.
    if (g.NowyRekord && g.WybranyRachunek.isEmpty()) {
        cmdClose_Click();
        return;
    }
    if (g.NowyRekord && g.DodawanieRachunku && g.ListaDoWyslania) {
        // Adding an account needs the sender's data, so these fields are opened and the focus
        // chosen above is replaced by the first sender line.
        for (QLineEdit* l : txtNadawca_) l->setEnabled(true);
        cboRachunek_WN_->setEnabled(true);
        DajFokus(txtNadawca_[0]);
    }
    PokazSorbnet();
}

// Refreshes the whole window from the current row. Fields are enabled by mode, PokazWiersz reads
// the row into pola, the display boxes are filled directly from the recordset, and pokaz writes
// the rest. Nothing is collected first, so typed values that zbierz has not taken are lost.
void OknoPrzelewu::PokazPrzelew() {
    const auto& g = G();
    const bool edycja = edycja_->trybEdycji();
    for (QLineEdit* l : txtOdbiorca_) l->setEnabled(edycja);
    // Edit mode alone does not open the sender lines; EdycjaNadawcy or DodawanieRachunku must be
    // set too.
    for (QLineEdit* l : txtNadawca_) l->setEnabled(edycja && (g.EdycjaNadawcy || g.DodawanieRachunku));
    for (QWidget* w : std::initializer_list<QWidget*>{txtKwota_, DTPicker1_, txtPriorytet_, cboRachunek_WN_, cboRachunek_MA_})
        w->setEnabled(edycja);
    if (rodzaj_ == RodzajEdytora::Split) {
        for (QLineEdit* l : {txtVAT_, txtNIP_, txtNrFaktury_, txtTXT_}) l->setEnabled(edycja);
    } else {
        txtWaluta_->setEnabled(edycja && g.WalutaWPrzelewie);
    }
    edycja_->PokazWiersz();
    db::Recordset& rs = edycja_->przelewy();
    // Without a current row there is nothing to read, and these boxes keep their previous text.
    if (!rs.Bof() && !rs.Eof()) {
        txtNrBankuNadawcy_->setText(rs.tekst(QStringLiteral("Bank_nadawca")));
        txtNazwaBankuNadawcy_->setText(rs.tekst(QStringLiteral("Bank_1")));
        txtKiedy_[0]->setText(rs.tekst(QStringLiteral("Kiedy1")));
        txtKiedy_[1]->setText(rs.tekst(QStringLiteral("Kiedy2")));
        txtFields_[0]->setText(rs.tekst(QStringLiteral("Data_przygotowania")));
        txtFields_[1]->setText(rs.tekst(QStringLiteral("Numer_przelewu")));
        txtFields_[2]->setText(rs.tekst(QStringLiteral("Numer_transmisji")));
        txtFields_[3]->setText(rs.tekst(QStringLiteral("Opis")));
        txtKtoWprowadzil_->setText(rs.tekst(QStringLiteral("Wprowadzil")));
        // NULL gives an empty box, so a commission that was not set differs from one of zero.
        txtProwizja_->setText(rs.jestNull(QStringLiteral("Prowizja")) ? QString() : rs.kwota(QStringLiteral("Prowizja")).tekst(2));
    }
    pokaz();
    setWindowTitle(edycja_->Tytul());
}

// Save and cancel are shown only in edit mode, close and print only in view mode. It must be
// called after each change of mode, because it reads trybEdycji() once. The state of cmdWzorce_
// set here also decides what Enter does in keyPressEvent.
void OknoPrzelewu::UstawPrzyciski() {
    const auto& g = G();
    const bool edycja = edycja_->trybEdycji();
    cmdKontrahenci_->setEnabled(edycja);
    cmdRachunki_->setEnabled(edycja);
    // Text that is not a number converts to 0 and leaves the button disabled.
    if (cmdPozycje_) cmdPozycje_->setEnabled(edycja && g.PrzelewyWielopozycyjne.toInt() != 0);
    for (QPushButton* b : {cmdZapisz_, cmdCancel_}) {
        b->setEnabled(edycja);
        b->setVisible(edycja);
    }
    for (QPushButton* b : {cmdClose_, cmdDrukuj_}) {
        b->setEnabled(!edycja);
        b->setVisible(!edycja);
    }
    for (QPushButton* b : {cmdWzorce_, cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_}) b->setEnabled(!edycja);
    cmdUpdate_->setEnabled(!edycja && g.ListaDoWyslania);
    cmdUpdate_->setVisible(!edycja && g.ListaDoWyslania);
}

void OknoPrzelewu::PokazSorbnet() {
    // The text must be exactly 9; any other priority clears the label.
    txtSorbnet_->setText(txtPriorytet_->text() == QLatin1String("9") ? QStringLiteral("SORBNET") : QString());
}

// Copies the controls into pola before a rule or a save runs. Members whose control this layout
// does not have keep their earlier value. The authorisations are not collected, since they are
// only displayed.
void OknoPrzelewu::zbierz() {
    PolaEdytora& p = edycja_->pola;
    for (int i = 0; i < 4; ++i) {
        p.nadawca[static_cast<std::size_t>(i)] = txtNadawca_[i]->text();
        p.odbiorca[static_cast<std::size_t>(i)] = txtOdbiorca_[i]->text();
        if (txtTytulem_[i]) p.tytul[static_cast<std::size_t>(i)] = txtTytulem_[i]->text();
    }
    p.rachunekWN = cboRachunek_WN_->currentText();
    p.rachunekMA = cboRachunek_MA_->currentText();
    p.kwota = txtKwota_->text();
    if (txtWaluta_) p.waluta = txtWaluta_->text();
    p.priorytet = txtPriorytet_->text();
    p.data = DTPicker1_->date();
    p.numerBankuOdbiorcy = txtNumerBankuOdbiorcy_->text();
    p.nazwaBankuOdbiorcy = txtNazwaBankuOdbiorcy_->text();
    // The order must match the members of split, which pokaz reads as vat, nip, nrFaktury and
    // tekst.
    if (txtVAT_) p.split = {txtVAT_->text(), txtNIP_->text(), txtNrFaktury_->text(), txtTXT_->text()};
}

void OknoPrzelewu::pokaz() {
    const PolaEdytora& p = edycja_->pola;
    for (int i = 0; i < 4; ++i) {
        txtNadawca_[i]->setText(p.nadawca[static_cast<std::size_t>(i)]);
        txtOdbiorca_[i]->setText(p.odbiorca[static_cast<std::size_t>(i)]);
        if (txtTytulem_[i]) {
            txtTytulem_[i]->setText(p.tytul[static_cast<std::size_t>(i)]);
            if (i > 0) txtTytulem_[i]->setEnabled(edycja_->trybEdycji() && p.tytulyWlaczone &&
                                                  !(i == 3 && G().NrKontrahentaWTytule));
            else txtTytulem_[i]->setEnabled(edycja_->trybEdycji());
        }
    }
    cboRachunek_WN_->setCurrentText(p.rachunekWN);
    // An account that is not among the items replaces the whole list, so that it can be selected.
    // When the text already matches, the list is left as it is.
    if (cboRachunek_MA_->currentText() != p.rachunekMA) {
        if (cboRachunek_MA_->findText(p.rachunekMA) < 0) {
            cboRachunek_MA_->clear();
            cboRachunek_MA_->addItem(p.rachunekMA);
        }
        cboRachunek_MA_->setCurrentText(p.rachunekMA);
    }
    txtKwota_->setText(p.kwota);
    if (txtWaluta_) txtWaluta_->setText(p.waluta);
    txtPriorytet_->setText(p.priorytet);
    // An invalid date leaves the picker on its previous day, which the next zbierz copies into
    // pola.
    if (p.data.isValid()) DTPicker1_->setDate(p.data);
    txtNumerBankuOdbiorcy_->setText(p.numerBankuOdbiorcy);
    txtNazwaBankuOdbiorcy_->setText(p.nazwaBankuOdbiorcy);
    for (int i = 0; i < 2; ++i) txtAutoryzacja_[i]->setText(p.autoryzacja[static_cast<std::size_t>(i)]);
    if (txtVAT_) {
        txtVAT_->setText(p.split.vat);
        txtNIP_->setText(p.split.nip);
        txtNrFaktury_->setText(p.split.nrFaktury);
        txtTXT_->setText(p.split.tekst);
    }
}

void OknoPrzelewu::ustawFokus() {
    // Holds the object name of the control to go to, so the names given in zbuduj are part of the
    // contract with EdycjaPrzelewu. An empty name leaves the focus where it is.
    const QString& nazwa = edycja_->fokus;
    if (nazwa.isEmpty()) return;
    DajFokus(findChild<QWidget*>(nazwa));
}

// Moves by the given recordset method and shows the row reached. A step past either end is taken
// back: with three rows, MoveNext on the third reaches Eof and MoveLast returns to the third. An
// empty set is left alone, as it has no row to return to.
void OknoPrzelewu::przejdz(void (db::Recordset::*ruch)()) {
    db::Recordset& rs = edycja_->przelewy();
    if (rs.RecordCount() == 0) return;
    (rs.*ruch)();
    if (rs.Bof()) rs.MoveFirst();
    if (rs.Eof()) rs.MoveLast();
    PokazPrzelew();
}

void OknoPrzelewu::cmdZapisz_Click() {
    zbierz();
    const WynikZapisu w = edycja_->Zapisz();
    // Runs after a stopped save too, so the operator sees the values as Zapisz left them before
    // the focus goes to the field in question.
    pokaz();
    if (w == WynikZapisu::Zatrzymany) {
        ustawFokus();
        return;
    }
    cmdClose_Click();
}

void OknoPrzelewu::cmdCancel_Click() {
    edycja_->Anuluj();
    // EdycjaAnulowana tells whether the cancel went through; while it is false the window stays
    // open with its fields.
    if (G().EdycjaAnulowana) cmdClose_Click();
}

void OknoPrzelewu::cmdClose_Click() {
    // Tells closeEvent that the close is already decided, so it does not cancel the edit. The
    // result is Accepted after a save, a cancel and a plain close alike, so it does not tell a
    // caller which one happened.
    zamkniety_ = true;
    done(QDialog::Accepted);
}

// Modyfikuj decides where the edit takes place. In place, this window is redrawn in edit mode and
// stays open. For another kind of transfer the matching editor runs modally on the same recordset,
// and this window closes after it.
void OknoPrzelewu::cmdUpdate_Click() {
    const WynikModyfikacji w = edycja_->Modyfikuj();
    auto& g = G();
    switch (w) {
    case WynikModyfikacji::Nie:
        return;
    case WynikModyfikacji::WMiejscu:
        PokazPrzelew();
        UstawPrzyciski();
        if (rodzaj_ == RodzajEdytora::Krajowy) edycja_->pola.kwota = txtKwota_->text();
        DajFokus(txtKwota_);
        return;
    case WynikModyfikacji::EdytorUS: {
        frmPrzelewUS okno(edycja_->przelewy(), edycja_->wybory(), this);
        // The journal is handed over before the editor is shown, so the new window holds it for
        // the whole of its edit.
        okno.przejmijDziennik(edycja_->oddajDziennik());
        formy::PokazModalnie(okno);
        break;
    }
    case WynikModyfikacji::EdytorSplit: {
        frmPrzelewSplitPayment okno(edycja_->przelewy(), edycja_->wybory(), this);
        okno.przejmijDziennik(edycja_->oddajDziennik());
        formy::PokazModalnie(okno);
        break;
    }
    case WynikModyfikacji::EdytorDyspozycji:
        // No window is opened for this result; this one only closes.
        break;
    }
    cmdClose_Click();
    // Reached only by the results that leave the switch with break. An edit in place returns
    // earlier, so its flag is not cleared.
    g.EdycjaRekordu = false;
}

void OknoPrzelewu::cmdKontrahenci_Click() {
    zbierz();
    edycja_->Kontrahenci();
    pokaz();
    // wczytaj calls this handler before the window is shown, when a focus would be of no use and
    // aktywuj will choose one later.
    if (aktywowany_) ustawFokus();
}

void OknoPrzelewu::cmdRachunki_Click() {
    zbierz();
    edycja_->Rachunki();
    pokaz();
}

void OknoPrzelewu::cmdPozycje_Click() {
    zbierz();
    // The details window works on the same edycja_, so the typed values are put there before it
    // opens.
    edycja_->ZapiszPola();
    frmSzczegolyPrzelewu okno(*edycja_, this);
    formy::PokazModalnie(okno);
    // The amount and the four title lines are read back from the row, because pola still holds the
    // values from before the details window. Without this, pokaz would show the old ones and the
    // next zbierz would collect them again. Index 0 reads Tytul_1, index 3 reads Tytul_4.
    edycja_->pola.kwota = KwotaNaEkranie(edycja_->przelewy().kwota(QStringLiteral("Kwota")));
    for (int i = 0; i < 4; ++i)
        edycja_->pola.tytul[static_cast<std::size_t>(i)] = edycja_->przelewy().tekst(QStringLiteral("Tytul_%1").arg(i + 1));
    pokaz();
}

// Returns true for a key it has used. In edit mode it uses none, so the keys reach the fields.
bool OknoPrzelewu::klawiszNawigacji(const QKeyEvent* e) {
    if (edycja_->trybEdycji()) return false;
    // The modifiers must be exactly Ctrl: Ctrl+Down goes to the last row, while Ctrl+Shift+Down
    // moves by one like Down.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_End: przejdz(&db::Recordset::MoveLast); return true;
    case Qt::Key_Home: przejdz(&db::Recordset::MoveFirst); return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp: przejdz(ctrl ? &db::Recordset::MoveFirst : &db::Recordset::MovePrevious); return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown: przejdz(ctrl ? &db::Recordset::MoveLast : &db::Recordset::MoveNext); return true;
    default: return false;
    }
}

// Escape and Enter end here and do not reach QDialog, whose own handling would reject the dialog
// or press its default button. Escape cancels an edit, or closes the window in view mode.
void OknoPrzelewu::keyPressEvent(QKeyEvent* e) {
    const bool edycja = edycja_->trybEdycji();
    switch (e->key()) {
    case Qt::Key_Escape:
        if (edycja) cmdCancel_Click();
        else cmdClose_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed first. Otherwise Enter opens the templates, which are
        // enabled only in view mode, so in edit mode it does nothing here.
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->isEnabled()) {
            b->click();
        } else if (cmdWzorce_->isEnabled() && cmdWzorce_->isVisible()) {
            cmdWzorce_->click();
        }
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

void OknoPrzelewu::closeEvent(QCloseEvent* e) {
    // The close box of an editing window cancels like Anuluj: no pending values stay behind.
    if (!zamkniety_ && edycja_->trybEdycji()) {
        edycja_->Anuluj();
        // The cancel did not go through, so the close is refused and the edit goes on.
        if (!G().EdycjaAnulowana) {
            e->ignore();
            return;
        }
    }
    zamkniety_ = true;
    QDialog::closeEvent(e);
}

// The base constructor has already built and loaded the window when the name is set. The name
// equals the form name that OtworzEdytorPrzelewu compares.
frmPrzelew::frmPrzelew(db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic)
    : OknoPrzelewu(RodzajEdytora::Krajowy, przelewy, wybory, rodzic) {
    setObjectName(QStringLiteral("frmPrzelew"));
}

frmPrzelewSplitPayment::frmPrzelewSplitPayment(db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic)
    : OknoPrzelewu(RodzajEdytora::Split, przelewy, wybory, rodzic) {
    setObjectName(QStringLiteral("frmPrzelewSplitPayment"));
}

} // namespace klient::przelewy
