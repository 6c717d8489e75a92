/*
 * Lets the operator fill in and save one tax-office transfer: the controls live here, the values
 * in an EdycjaPrzelewu object. The constructor builds the controls and then loads the lists and
 * the row; showEvent finishes by filling the amount and setting the focus. Choosing a payer,
 * saving and two of the field checks copy the controls into edycja_->pola with zbierz, call
 * edycja_, and copy the result back with pokaz; without the first copy, pokaz would overwrite what
 * was typed. Closing runs through zamknij or closeEvent, which share zamkniety_.
 */
#include "transfers/formy/frmPrzelewUS.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/formy/PolaFormularza.h"
#include "transfers/KontroleUS.h"
#include "transfers/RegulyPol.h"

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

frmPrzelewUS::frmPrzelewUS(db::Recordset& przelewy, const WyboryEdytora& wybory, QWidget* rodzic)
    : QDialog(rodzic), edycja_(std::make_unique<EdycjaPrzelewu>(RodzajEdytora::US, przelewy, wybory)) {
    setObjectName(QStringLiteral("frmPrzelewUS"));
    setWindowTitle(QStringLiteral("Przelew do Urzędu Skarbowego"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    zbuduj();
    wczytaj();
}

frmPrzelewUS::~frmPrzelewUS() = default;

// Creates the controls inside the layout calls and then wires buttons and keys. The object names
// matter: cmdZapisz_Click looks a control up by the name that edycja_ leaves in fokus, so renaming
// one here can break the jump to a refused field.
void frmPrzelewUS::zbuduj() {
    auto* uklad = new QGridLayout(this);
    auto* nadawca = new QGroupBox(QStringLiteral("Nazwa nadawcy"), this);
    auto* ln = new QGridLayout(nadawca);
    ln->addWidget(txtNadawca1_ = PoleTekstowe(nadawca, QStringLiteral("txtNadawca1"), 35), 0, 0, 1, 2);
    ln->addWidget(txtNadawca2_ = PoleTekstowe(nadawca, QStringLiteral("txtNadawca2"), 19), 1, 0, 1, 2);
    ln->addWidget(new QLabel(QStringLiteral("Numer banku:"), nadawca), 2, 0);
    ln->addWidget(txtNrBankuNadawcy_ = PoleTekstowe(nadawca, QStringLiteral("txtNrBankuNadawcy"), 8, false), 2, 1);
    ln->addWidget(txtNazwaBankuNadawcy_ = PoleTekstowe(nadawca, QStringLiteral("txtNazwaBankuNadawcy"), 35, false), 3, 0, 1, 2);
    auto* rachN = new QGroupBox(QStringLiteral("Numer rachunku"), nadawca);
    (new QVBoxLayout(rachN))->addWidget(cboRachunek_WN_ = ListaRozwijana(rachN, QStringLiteral("cboRachunek_WN")));
    ln->addWidget(rachN, 4, 0, 1, 2);

    auto* odbiorca = new QGroupBox(QStringLiteral("Nazwa odbiorcy"), this);
    auto* lo = new QGridLayout(odbiorca);
    lo->addWidget(Text2_ = PoleTekstowe(odbiorca, QStringLiteral("Text2"), 35, false), 0, 0, 1, 2);
    lo->addWidget(Text1_ = PoleTekstowe(odbiorca, QStringLiteral("Text1"), 19, false), 1, 0, 1, 2);
    lo->addWidget(Text3_ = PoleTekstowe(odbiorca, QStringLiteral("Text3"), 19, false), 2, 0, 1, 2);
    lo->addWidget(new QLabel(QStringLiteral("Numer banku:"), odbiorca), 3, 0);
    lo->addWidget(txtNumerBankuOdbiorcy_ = PoleTekstowe(odbiorca, QStringLiteral("txtNumerBankuOdbiorcy"), 8, false), 3, 1);
    lo->addWidget(txtNazwaBankuOdbiorcy_ = PoleTekstowe(odbiorca, QStringLiteral("txtNazwaBankuOdbiorcy"), 35), 4, 0, 1, 2);
    auto* rachO = new QGroupBox(QStringLiteral("Numer rachunku"), odbiorca);
    (new QVBoxLayout(rachO))->addWidget(txtRachunek_Ma_ = PoleTekstowe(rachO, QStringLiteral("txtRachunek_Ma"), 34));
    lo->addWidget(rachO, 5, 0, 1, 2);
    uklad->addWidget(nadawca, 0, 0);
    uklad->addWidget(odbiorca, 0, 1);

    auto* kwota = new QGroupBox(this);
    auto* lk = new QGridLayout(kwota);
    lk->addWidget(new QLabel(QStringLiteral("Kwota:"), kwota), 0, 0);
    lk->addWidget(txtKwota_ = PoleTekstowe(kwota, QStringLiteral("txtKwota"), 15), 0, 1);
    txtKwota_->setAlignment(Qt::AlignRight);
    lk->addWidget(txtWaluta_ = PoleTekstowe(kwota, QStringLiteral("txtWaluta"), 3), 0, 2);
    lk->addWidget(new QLabel(QStringLiteral("Data:"), kwota), 0, 3);
    lk->addWidget(DTPicker1_ = new QDateEdit(kwota), 0, 4);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lk->addWidget(new QLabel(QStringLiteral("Priorytet:"), kwota), 0, 5);
    lk->addWidget(txtPriorytet_ = PoleTekstowe(kwota, QStringLiteral("txtPriorytet"), 1), 0, 6);
    // This text and the year set below last only until wczytaj calls pokaz, which replaces both
    // with the values in pola.
    txtPriorytet_->setText(QStringLiteral("1"));
    uklad->addWidget(kwota, 1, 0, 1, 2);

    auto* tytul = new QGroupBox(this);
    auto* lt = new QGridLayout(tytul);
    lt->addWidget(cboDokument_ = ListaRozwijana(tytul, QStringLiteral("cboDokument"), QStringLiteral("NIP")), 0, 0);
    lt->addWidget(txtPESEL_ = PoleTekstowe(tytul, QStringLiteral("txtPESEL"), 14), 0, 1);
    lt->addWidget(new QLabel(QStringLiteral("Rok:"), tytul), 1, 0);
    lt->addWidget(txtRok_ = PoleTekstowe(tytul, QStringLiteral("txtRok"), 4), 1, 1);
    txtRok_->setText(QStringLiteral("2001"));
    lt->addWidget(new QLabel(QStringLiteral("Typ okresu:"), tytul), 2, 0);
    lt->addWidget(cboTypOkresu_ = ListaRozwijana(tytul, QStringLiteral("cboTypOkresu"), QStringLiteral("Miesiąc")), 2, 1);
    lt->addWidget(new QLabel(QStringLiteral("Numer okresu:"), tytul), 3, 0);
    lt->addWidget(txtNumerOkresu_ = PoleTekstowe(tytul, QStringLiteral("txtNumerOkresu"), 4), 3, 1);
    lt->addWidget(new QLabel(QStringLiteral("Symbol formularza lub płatności:"), tytul), 4, 0);
    lt->addWidget(cboPITY_ = ListaRozwijana(tytul, QStringLiteral("cboPITY"), QStringLiteral("VAT4")), 4, 1);
    auto* identyfikacja = new QGroupBox(QStringLiteral("Identyfikacja zobowiązania"), tytul);
    (new QVBoxLayout(identyfikacja))
        ->addWidget(txtIdentyfikacjaPlatnosci_ = PoleTekstowe(identyfikacja, QStringLiteral("txtIdentyfikacjaPlatnosci"), 40));
    lt->addWidget(identyfikacja, 5, 0, 1, 2);
    auto* autor = new QGroupBox(QStringLiteral("Autoryzował"), this);
    auto* la = new QGridLayout(autor);
    for (int i = 0; i < 2; ++i)
        la->addWidget(txtAutoryzacja_[i] = PoleTekstowe(autor, QStringLiteral("txtAutoryzacja%1").arg(i + 1), 0, false), 0, i);
    // Both arrays and txtFields_ share one order: slot 0 is the preparation date, 1 the transfer
    // number, 2 the transmission number. wczytaj fills the boxes by these slots, not by the
    // numbers in the names.
    const char* nazwy[] = {"txtFields(23)", "txtFields(5)", "txtFields(8)"};
    const char* opisy[] = {"Data przygotowania:", "Numer przelewu:", "Numer transmisji:"};
    for (int i = 0; i < 3; ++i) {
        la->addWidget(new QLabel(QString::fromUtf8(opisy[i]), autor), 1 + i, 0);
        la->addWidget(txtFields_[i] = PoleTekstowe(autor, QLatin1String(nazwy[i]), 0, false), 1 + i, 1);
    }
    uklad->addWidget(tytul, 2, 0);
    uklad->addWidget(autor, 2, 1);

    auto* pasek = new QHBoxLayout;
    for (auto [b, nazwa, napis] : {std::tuple{&cmdWybor_, "cmdWybor", "&Wybierz"}, {&cmdZapisz_, "cmdZapisz", "&Zapisz"},
                                   {&cmdCancel_, "cmdCancel", "&Anuluj"}}) {
        // The form has no default button: none shows the frame of one while a box has the focus.
        *b = formy::przycisk(this, QString::fromLatin1(nazwa), QString::fromUtf8(napis));
        pasek->addWidget(*b);
        if (*b == cmdWybor_) pasek->addStretch();
    }
    uklad->addLayout(pasek, 3, 0, 1, 2);
    connect(cmdWybor_, &QPushButton::clicked, this, &frmPrzelewUS::cmdWybor_Click);
    connect(cmdZapisz_, &QPushButton::clicked, this, &frmPrzelewUS::cmdZapisz_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmPrzelewUS::cmdCancel_Click);

    // The Enter chain and the key filters.
    FiltrujKwote(txtKwota_);
    // The currency box takes part in the Enter chain only when WalutaWPrzelewie is set, the same
    // flag by which wczytaj enables it. The cast gives both branches of the conditional the common
    // type QWidget*.
    PrzyEnter(txtKwota_, [this] { DajFokus(G().WalutaWPrzelewie ? static_cast<QWidget*>(txtWaluta_) : DTPicker1_); });
    PrzyEnter(DTPicker1_, [this] { DajFokus(txtPriorytet_); });
    NaZdarzenie(txtPriorytet_, [this](QObject*, QEvent* e) {
        // The selection is put off until the event loop runs again, because a mouse click that
        // brings the focus would otherwise clear it while placing the cursor.
        if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, txtPriorytet_, [this] { txtPriorytet_->selectAll(); });
        return false;
    });
    PrzyEnter(txtPriorytet_, [this] { DajFokus(cboDokument_); });
    WyborZListy(cboDokument_, [] { return true; });
    PrzyEnter(cboDokument_, [this] { DajFokus(txtPESEL_); });
    PrzyEnter(txtPESEL_, [this] { DajFokus(txtRok_); });
    PrzyEnter(txtRok_, [this] { DajFokus(cboTypOkresu_); });
    WyborZListy(cboTypOkresu_, [] { return true; });
    PrzyEnter(cboTypOkresu_, [this] { DajFokus(txtNumerOkresu_); });
    PrzyEnter(txtNumerOkresu_, [this] { DajFokus(cboPITY_); });
    // The lambda reads the flag at the time it is called. wczytaj sets it after zbuduj has
    // finished, so copying its value here would fix it at false.
    WyborZListy(cboPITY_, [this] { return listaFormularzy_; });
    PrzyEnter(cboPITY_, [this] { DajFokus(txtIdentyfikacjaPlatnosci_); });
    FiltrujZnaki(txtIdentyfikacjaPlatnosci_, [](QChar c) {
        if (ZnakIdentyfikacjiDozwolony(c)) return c;
        MsgBox(QStringLiteral("Znak niedozwolony"));
        return BezZnaku;
    });
    PrzyEnter(txtIdentyfikacjaPlatnosci_, [this] { zapiszZOstatniegoPola(*cmdZapisz_); });
    FiltrujZnaki(cboRachunek_WN_, FiltrRachunkuWN);
    PrzyEnter(cboRachunek_WN_, [] {});
    // zbierz comes first so that the check judges the text now on the screen, and pokaz runs
    // whatever the outcome, so changes the check makes to pola become visible.
    PrzyOpuszczeniu(txtPESEL_, [this] {
        zbierz();
        const bool ok = edycja_->WalidujIdentyfikator();
        pokaz();
        return ok;
    });
    PrzyOpuszczeniu(txtRachunek_Ma_, [this] {
        // Characters 3 to 10 of a Polish account number are the bank's number:
        // 12345678901234567890123456 gives 34567890. A text of two characters or fewer empties the
        // box. Just the control is set here; pola gets the number at the next zbierz.
        txtNumerBankuOdbiorcy_->setText(txtRachunek_Ma_->text().mid(2, 8));
        return true;
    });
    PrzyOpuszczeniu(cboRachunek_WN_, [this] {
        zbierz();
        const bool ok = edycja_->WalidujRachunekWN();
        pokaz();
        return ok;
    });
}

// Fills the lists, then pola, then the controls. PokazWiersz and, for a new transfer, the payer
// choice must come before the account and title are read. While aktywowany_ is false, pokaz leaves
// the amount box alone, since showEvent sets it.
void frmPrzelewUS::wczytaj() {
    auto& g = G();
    KursorNormalny();
    aktywowany_ = false;
    edycja_->WczytajRachunki(false);
    cboRachunek_WN_->addItems(edycja_->rachunkiWN());
    for (const auto& t : TypyDokumentow()) cboDokument_->addItem(t.nazwa);
    cboDokument_->setCurrentText(QStringLiteral("NIP"));
    cboTypOkresu_->addItems(TypyOkresow());
    cboTypOkresu_->setCurrentText(QStringLiteral("Miesiąc"));
    db::Polaczenie& p = db::Env().dbBaza();
    // True when the table has a row of whatever date. With nothing but expired forms the list
    // below stays empty, yet the flag is still set.
    listaFormularzy_ = !p.wartosc(QStringLiteral("SELECT 1 FROM FormularzeUS LIMIT 1")).isNull();
    const QString dzis = Dzis().toString(QStringLiteral("yyyy-MM-dd"));
    // The dates are compared as yyyy-MM-dd text, which sorts by time, and both end days count. The
    // cut to ten characters matters: 2024-05-10 00:00:00 sorts after 2024-05-10 and would shut the
    // form out on its first day.
    auto z = p.przygotuj(QStringLiteral("SELECT Symbol FROM FormularzeUS WHERE substr(Data_od, 1, 10) <= ? AND "
                                        "substr(Data_do, 1, 10) >= ? ORDER BY Symbol"));
    z.bindAll({dzis, dzis});
    while (z.krok()) cboPITY_->addItem(z.wartosc(0).toString());
    cboPITY_->setCurrentText(QStringLiteral("VAT4"));
    edycja_->PokazWiersz();
    const bool nowy = g.NowyRekord;
    if (nowy) edycja_->WybierzPlatnika();
    // cmdWybor_Click tests this flag after its own payer choice, so a value left from loading must
    // not remain.
    g.WybranoKontrahenta = false;
    edycja_->pola.rachunekWN = edycja_->przelewy().tekst(QStringLiteral("Rachunek_nadawcy"));
    edycja_->RozbierzTytul();
    pokaz();
    // Runs after pokaz, because the check reads the text in the box. A transfer opened for changes
    // keeps its symbol even when today's list does not hold it.
    if (nowy) tylkoSymbolZListy();
    const auto& rs = edycja_->przelewy();
    // These boxes have no counterpart in pola, so zbierz and pokaz pass them by and they are
    // filled from the row here alone.
    txtNrBankuNadawcy_->setText(rs.tekst(QStringLiteral("Bank_nadawca")));
    txtNazwaBankuNadawcy_->setText(rs.tekst(QStringLiteral("Bank_1")));
    txtFields_[0]->setText(rs.tekst(QStringLiteral("Data_przygotowania")));
    txtFields_[1]->setText(rs.tekst(QStringLiteral("Numer_przelewu")));
    txtFields_[2]->setText(rs.tekst(QStringLiteral("Numer_transmisji")));
    txtWaluta_->setEnabled(g.WalutaWPrzelewie);
}

// Does its work at the first showing only; a later one must not replace an amount already typed
// with the one in the row. Setting aktywowany_ also allows pokaz to write the amount box from then
// on.
void frmPrzelewUS::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aktywowany_) return;
    aktywowany_ = true;
    txtKwota_->setText(KwotaNaEkranie(edycja_->przelewy().kwota(QStringLiteral("Kwota"))));
    QTimer::singleShot(0, this, [this] { DajFokus(txtKwota_); });
}

void frmPrzelewUS::zbierz() {
    PolaEdytora& p = edycja_->pola;
    p.nadawca[0] = txtNadawca1_->text();
    p.nadawca[1] = txtNadawca2_->text();
    p.odbiorca[0] = Text2_->text();
    p.odbiorca[1] = Text1_->text();
    p.odbiorca[2] = Text3_->text();
    p.numerBankuOdbiorcy = txtNumerBankuOdbiorcy_->text();
    p.nazwaBankuOdbiorcy = txtNazwaBankuOdbiorcy_->text();
    p.rachunekWN = cboRachunek_WN_->currentText();
    p.rachunekMA = txtRachunek_Ma_->text();
    p.kwota = txtKwota_->text();
    p.waluta = txtWaluta_->text();
    p.data = DTPicker1_->date();
    p.priorytet = txtPriorytet_->text();
    // Filled by position: document, identifier, year, period type, period number, symbol, text.
    // All seven values are strings, so a wrong order would compile and quietly swap them.
    p.us = {cboDokument_->currentText(), txtPESEL_->text(),      txtRok_->text(), cboTypOkresu_->currentText(),
            txtNumerOkresu_->text(),     cboPITY_->currentText(), txtIdentyfikacjaPlatnosci_->text()};
}

void frmPrzelewUS::pokaz() {
    const PolaEdytora& p = edycja_->pola;
    txtNadawca1_->setText(p.nadawca[0]);
    txtNadawca2_->setText(p.nadawca[1]);
    Text2_->setText(p.odbiorca[0]);
    Text1_->setText(p.odbiorca[1]);
    Text3_->setText(p.odbiorca[2]);
    txtNumerBankuOdbiorcy_->setText(p.numerBankuOdbiorcy);
    txtNazwaBankuOdbiorcy_->setText(p.nazwaBankuOdbiorcy);
    cboRachunek_WN_->setCurrentText(p.rachunekWN);
    txtRachunek_Ma_->setText(p.rachunekMA);
    if (aktywowany_) txtKwota_->setText(p.kwota);
    txtWaluta_->setText(p.waluta);
    // An invalid date leaves the picker as it is, since a QDateEdit always holds some date; the
    // next zbierz then takes that date into pola.
    if (p.data.isValid()) DTPicker1_->setDate(p.data);
    txtPriorytet_->setText(p.priorytet);
    for (int i = 0; i < 2; ++i) txtAutoryzacja_[i]->setText(p.autoryzacja[static_cast<std::size_t>(i)]);
    cboDokument_->setCurrentText(p.us.dokument);
    txtPESEL_->setText(p.us.identyfikator);
    txtRok_->setText(p.us.rok);
    cboTypOkresu_->setCurrentText(p.us.typOkresu);
    txtNumerOkresu_->setText(p.us.numerOkresu);
    cboPITY_->setCurrentText(p.us.symbol);
    txtIdentyfikacjaPlatnosci_->setText(p.us.tekst);
}

// Judges the text in cboPITY_, not pola, so it has to follow pokaz; the emptied box reaches pola
// at the next zbierz. With an empty form table the symbol is left standing.
void frmPrzelewUS::tylkoSymbolZListy() {
    // The remembered symbol is proposed only while the save would take it (the bank's list
    // holds it, valid today); otherwise the box starts empty and the operator chooses from
    // the list, rather than meeting the refusal at the save.
    if (listaFormularzy_ && !SymbolFormularzaPrzyjety(db::Env().dbBaza(), cboPITY_->currentText()))
        cboPITY_->setEditText(QString());
}

void frmPrzelewUS::cmdWybor_Click() {
    zbierz();
    edycja_->ZapiszPola();
    edycja_->WybierzPlatnika();
    pokaz();
    // A chosen payer's title proposes the remembered symbol; a choice given up leaves the
    // symbol the transfer had.
    if (G().WybranoKontrahenta) tylkoSymbolZListy();
    if (aktywowany_) DajFokus(txtKwota_);
}

// Shows pola before looking at the result, so changes made during the save are visible even when
// it stops. Only Zatrzymany keeps the dialog open; fokus then names the control to return to, and
// an empty name leaves the focus where it is.
void frmPrzelewUS::cmdZapisz_Click() {
    zbierz();
    const WynikZapisu w = edycja_->ZapiszUS();
    pokaz();
    if (w == WynikZapisu::Zatrzymany) {
        if (!edycja_->fokus.isEmpty()) DajFokus(findChild<QWidget*>(edycja_->fokus));
        return;
    }
    zamknij();
}

// Anuluj reports through the global EdycjaAnulowana; when it is not set, the dialog stays open and
// the edit goes on.
void frmPrzelewUS::cmdCancel_Click() {
    edycja_->Anuluj();
    if (G().EdycjaAnulowana) zamknij();
}

// Common end of save and cancel. zamkniety_ is set before done, so a close event that follows does
// not call Anuluj on an edit already finished. The result code is Accepted in both cases and does
// not tell them apart.
void frmPrzelewUS::zamknij() {
    zamkniety_ = true;
    G().WybranoKontrahenta = false;
    done(QDialog::Accepted);
}

// Escape has to go through cmdCancel_Click, because QDialog's own handling would close the window
// without Anuluj. Enter clicks the focused button if it is enabled and otherwise ends here, so
// QDialog does not get to press a button of its own choice.
void frmPrzelewUS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->isEnabled()) b->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPrzelewUS::closeEvent(QCloseEvent* e) {
    // The close box cancels like Anuluj: no pending values stay in the row.
    if (!zamkniety_) {
        edycja_->Anuluj();
        if (!G().EdycjaAnulowana) {
            e->ignore();
            return;
        }
        zamkniety_ = true;
        G().WybranoKontrahenta = false;
    }
    QDialog::closeEvent(e);
}

} // namespace klient::przelewy
