/*
 * Shows, edits and prints foreign currency orders from a result set owned by the caller. The
 * global flags EdycjaRekordu and NowyRekord choose between browsing and editing; PokazZlecenie
 * turns them into enabled fields and UstawPrzyciskiEdycji into visible buttons. Form_Load prepares
 * the accounts and, for a new order, the row before anything is displayed. Edited texts reach the
 * current row through wpiszPola and ZapiszZlecenie, and cancelling drops that row's pending
 * changes. The choosers and the printout are callbacks in OknaEdytora, and one that is empty is
 * skipped.
 */
#include "orders/formy/frmZlecenieDewizowe.h"

#include "accounts/formy/frmWyborRachunkuWN.h"
#include "authorization/KodujTekst.h"
#include "common/Uprawnienia.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/PodgladKlawiszy.h"
#include "common/formy/PoleWieluLinii.h"
#include "common/formy/Uklad.h"
#include "counterparties/formy/Wybor.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "orders/ZlecenieDewizoweWydruk.h"
#include "orders/ZlecenieDewizoweZapis.h"
#include "transfers/Blokada.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {

const QString Tytul = QStringLiteral("Zlecenie dewizowe");
// The chooser's mode that offers the active accounts to debit.
constexpr int TrybRachunkuWN = 1;

// Quotes and commas of a text that travels to the bank: quotes become `zamiast`, commas blanks.
void bezCudzyslowow(QLineEdit* t, QChar zamiast) {
    QString s = t->text();
    // setText moves the cursor and clears the undo history, so a text with nothing to replace is
    // left alone.
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"'))) return;
    // With an apostrophe as `zamiast`, Firma "A", Berlin becomes Firma 'A'  Berlin: the comma
    // turns into a second blank beside the one already there.
    s.replace(QLatin1Char('"'), zamiast).replace(QLatin1Char(','), QLatin1Char(' '));
    t->setText(s);
}

// A signature as the editor shows it: the signer's number alone for a code.
QString pokazPodpis(const QString& podpis) {
    // A code has the signer's number in its first two characters and the marker in the third, so
    // 12, the marker and the rest are shown as 12. If the first two do not give a number above
    // zero, the text is shown whole.
    if (podpis.size() >= 3 && podpis.at(2).unicode() == autoryzacja::kodowanie::Znacznik && podpis.left(2).toInt() > 0)
        return podpis.left(2);
    return podpis;
}

// Tries the formats in turn and takes the first that gives a real date. The last admits one-digit
// days and months, so 5.3.2030 is read as 5 March, while 31.2.2030 fits none and yields an invalid
// date, as an empty text does.
QDate czytajDate(const QString& t) {
    for (const char* w : {"yyyy-MM-dd", "dd-MM-yyyy", "dd.MM.yyyy", "yyyy.MM.dd", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t.trimmed(), QLatin1String(w));
        if (d.isValid()) return d;
    }
    return {};
}

// Puts an optional label and one or two fields side by side. The layout makes the new row widget
// the parent of the fields, whichever parent they were created with.
QWidget* wiersz(QWidget* rodzic, const QString& opis, QWidget* a, QWidget* b = nullptr) {
    auto* w = new QWidget(rodzic);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    if (!opis.isEmpty()) l->addWidget(new QLabel(opis, w));
    l->addWidget(a);
    if (b) l->addWidget(b);
    return w;
}

} // namespace

// Supplies the program's own choosers and printout. The editor itself calls only these callbacks,
// so another set can be passed to it without changing the window.
OknaEdytora OknaEdytoraZlecen() {
    OknaEdytora o;
    o.wyborRachunku = [](QWidget* okno) { rachunki::wybierzRachunek(okno, TrybRachunkuWN); };
    o.wyborKontrahenta = [](QWidget* okno, const QString& nazwa) -> std::optional<QVariantMap> {
        db::Recordset& rs = db::Env().rsdatKontrahenci();
        // Closed first, so that a set found open after the chooser was opened during the choice; a
        // row left from earlier use cannot be taken for the chosen one.
        if (rs.otwarty()) rs.Close();
        std::optional<QVariantMap> wiersz;
        // A choice counts only if the chooser returns true, the global flag is set and the set
        // stands on a row. Otherwise the result stays empty, which the editor treats as nothing
        // chosen.
        if (kontrahenci::wybierzKontrahentaZagranicznego(okno, nazwa) && G().WybranoKontrahenta && rs.otwarty() &&
            !rs.Bof() && !rs.Eof()) {
            wiersz.emplace();
            // The row is copied column by column because the set is closed before the result is
            // handed back.
            for (const QString& pole : rs.nazwyPol()) wiersz->insert(pole, rs.value(pole));
        }
        if (rs.otwarty()) rs.Close();
        return wiersz;
    };
    o.drukuj = [](const db::Recordset& rs) { DrukujZlecenieZagraniczne(rs); };
    return o;
}

// The build methods append their fields to kolejnosc_, so the order of the calls is also the tab
// order. budujBeneficjenta has to come first, because budujKwote and budujBank add fields that it
// created. The buttons must exist before the tab order and Form_Load use them.
frmZlecenie::frmZlecenie(db::Polaczenie& p, db::Recordset& rs, QWidget* rodzic, OknaEdytora okna)
    : QDialog(rodzic), p_(p), rs_(rs), okna_(std::move(okna)) {
    setObjectName(QStringLiteral("frmZlecenie"));
    setWindowTitle(Tytul);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    auto* glowny = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    gora->addLayout(lewa);
    gora->addLayout(prawa);
    glowny->addLayout(gora);

    auto* lewaW = new QWidget(this);
    lewaW->setLayout(new QVBoxLayout);
    lewaW->layout()->setContentsMargins(0, 0, 0, 0);
    budujBeneficjenta(lewaW);
    lewa->addWidget(lewaW);
    auto* prawaW = new QWidget(this);
    prawaW->setLayout(new QVBoxLayout);
    prawaW->layout()->setContentsMargins(0, 0, 0, 0);
    budujKwote(prawaW);
    budujBank(prawaW);
    prawa->addWidget(prawaW);
    budujPrzyciski();
    // Rows packed closer: with the toolkit's spacing the window is taller than a screen 768
    // pixels high.
    for (QLayout* l : findChildren<QLayout*>()) {
        l->setSpacing(2);
        // The outermost layout keeps its own margins; only the nested ones are tightened.
        if (l != glowny) l->setContentsMargins(4, 2, 4, 2);
    }

    // The filter watches only the fields in kolejnosc_, so a field added to the window gets the
    // checks of eventFilter only if it is put on that list too.
    for (QWidget* w : kolejnosc_) w->installEventFilter(this);
    // The tab order, which Enter walks too: Kontrahenci, the fields, then Zapisz and Anuluj.
    setTabOrder(cmdKontrahenci_, kolejnosc_.front());
    for (std::size_t i = 1; i < kolejnosc_.size(); ++i) setTabOrder(kolejnosc_[i - 1], kolejnosc_[i]);
    setTabOrder(kolejnosc_.back(), cmdZapisz_);
    setTabOrder(cmdZapisz_, cmdCancel_);
    formy::PodgladKlawiszy(this, [this](QKeyEvent* e) { return klawisz(e); });
    // Runs last, as it uses all the controls. The window is not yet visible, though the account
    // and counterparty choosers may already open from here.
    Form_Load();
}

frmZlecenie::~frmZlecenie() = default;

// Creates the left column, but only the four recipient lines join the tab order here. The payment
// details and sources are added by budujKwote after the amount and currency, and the remarks by
// budujBank after the bank fields.
void frmZlecenie::budujBeneficjenta(QWidget* w) {
    auto* rBen = formy::ramka(w, QStringLiteral("Beneficjent"), QStringLiteral("fraBeneficjent"));
    for (int i = 0; i < 4; ++i) {
        txtOdbiorca_[i] = formy::pole(rBen, QStringLiteral("txtOdbiorca%1").arg(i + 1), 35);
        formy::wstaw(rBen, txtOdbiorca_[i]);
        kolejnosc_.push_back(txtOdbiorca_[i]);
    }
    cmdKontrahenci_ = formy::przycisk(rBen, QStringLiteral("cmdKontrahenci"), QStringLiteral("&Kontrahenci"));
    formy::wstaw(rBen, cmdKontrahenci_);
    formy::wstaw(w, rBen);

    auto* rTyt = formy::ramka(w, QStringLiteral("Szczegóły płatności"), QStringLiteral("fraTytulem"));
    for (int i = 0; i < 3; ++i) {
        txtTytulem_[i] = formy::pole(rTyt, QStringLiteral("txtTytulem%1").arg(i + 1), 35);
        formy::wstaw(rTyt, txtTytulem_[i]);
    }
    formy::wstaw(w, rTyt);
    auto* rZr = formy::ramka(w, QStringLiteral("Źródła finansowania/tryb realizacji"), QStringLiteral("fraZrodla"));
    for (int i = 0; i < 2; ++i) {
        txtZrodla_[i] = formy::pole(rZr, QStringLiteral("txtZrodla%1").arg(i + 1), 35);
        formy::wstaw(rZr, txtZrodla_[i]);
    }
    formy::wstaw(w, rZr);
    auto* rUw = formy::ramka(w, QStringLiteral("Uwagi"), QStringLiteral("fraUwagi"));
    for (int i = 0; i < 5; ++i) {
        txtUwagi_[i] = formy::pole(rUw, QStringLiteral("txtUwagi%1").arg(i + 1), 35);
        formy::wstaw(rUw, txtUwagi_[i]);
    }
    formy::wstaw(w, rUw);
}

void frmZlecenie::budujKwote(QWidget* w) {
    txtKwota_ = formy::pole(w, QStringLiteral("txtKwota"));
    txtKwota_->setAlignment(Qt::AlignRight);
    txtWaluta_ = formy::pole(w, QStringLiteral("txtWaluta"), 3);
    formy::wstaw(w, wiersz(w, QStringLiteral("Kwota:"), txtKwota_, txtWaluta_));
    kolejnosc_.push_back(txtKwota_);
    kolejnosc_.push_back(txtWaluta_);
    // Created earlier by budujBeneficjenta; they are listed here so that Tab goes from the
    // currency to the payment details.
    for (auto* t : txtTytulem_) kolejnosc_.push_back(t);
    for (auto* t : txtZrodla_) kolejnosc_.push_back(t);

    auto* rKoszty = formy::ramka(w, QStringLiteral("Koszty i prowizje pokrywa"), QStringLiteral("fraKoszty"));
    // The position is the meaning: 0 is BEN, 1 is OUR, 2 is SHA. PokazZlecenie and cmdZapisz_Click
    // use the same indexes, so a change of order must be made in all three places.
    const char* koszty[] = {"&BEN", "O&UR", "S&HA"};
    for (int i = 0; i < 3; ++i) {
        optKoszty_[i] = new QRadioButton(QString::fromUtf8(koszty[i]), rKoszty);
        optKoszty_[i]->setObjectName(QStringLiteral("optKoszty%1").arg(i));
        formy::wstaw(rKoszty, optKoszty_[i]);
        kolejnosc_.push_back(optKoszty_[i]);
    }
    formy::wstaw(w, rKoszty);
    auto* rTryb = formy::ramka(w, QStringLiteral("Tryb realizacji"), QStringLiteral("fraPlacic"));
    optNormalny_ = new QRadioButton(QStringLiteral("&Normalny"), rTryb);
    optNormalny_->setObjectName(QStringLiteral("optPlacic2"));
    optPrzyspieszony_ = new QRadioButton(QStringLiteral("&Przyśpieszony  (dodatkowa opłata)"), rTryb);
    optPrzyspieszony_->setObjectName(QStringLiteral("optPlacic0"));
    formy::wstaw(rTryb, optNormalny_);
    formy::wstaw(rTryb, optPrzyspieszony_);
    formy::wstaw(w, rTryb);
    kolejnosc_.push_back(optNormalny_);
    kolejnosc_.push_back(optPrzyspieszony_);

    auto* rRach = formy::ramka(w, QStringLiteral("Obciążyć rachunek"), QStringLiteral("fraRachunek_WN"));
    cboRachunek_WN_ = new QComboBox(rRach);
    cboRachunek_WN_->setObjectName(QStringLiteral("cboRachunek_WN"));
    cboRachunek_WN_->setEditable(true);
    // An account may be typed by hand without being added to the list; sprawdzRachunek decides
    // whether it is accepted.
    cboRachunek_WN_->setInsertPolicy(QComboBox::NoInsert);
    formy::wstaw(rRach, cboRachunek_WN_);
    formy::wstaw(w, rRach);
    kolejnosc_.push_back(cboRachunek_WN_);
}

void frmZlecenie::budujBank(QWidget* w) {
    auto* rBank = formy::ramka(w, QStringLiteral("Wypłata w banku"), QStringLiteral("fraBank"));
    txtBankLinia1_ = formy::pole(rBank, QStringLiteral("txtBankLinia1"), 35);
    formy::wstaw(rBank, wiersz(rBank, QStringLiteral("Kod SWIFT:"), txtBankLinia1_));
    txtBankLinia2_ = new formy::PoleWieluLinii(rBank, QStringLiteral("txtBankLinia2"), 105);
    formy::wstaw(rBank, txtBankLinia2_);
    formy::wstaw(w, rBank);
    auto* rMa = formy::ramka(w, QStringLiteral("Na rachunek"), QStringLiteral("fraRachunek_Ma"));
    txtRachunek_Ma_ = formy::pole(rMa, QStringLiteral("txtRachunek_Ma"));
    formy::wstaw(rMa, txtRachunek_Ma_);
    formy::wstaw(w, rMa);
    kolejnosc_.push_back(txtBankLinia1_);
    kolejnosc_.push_back(txtBankLinia2_);
    kolejnosc_.push_back(txtRachunek_Ma_);
    // The remarks sit in the left column but are reached by Tab only after the bank and the
    // recipient's account.
    for (auto* t : txtUwagi_) kolejnosc_.push_back(t);

    txtData_ = formy::pole(w, QStringLiteral("txtData"), 10);
    txtCzas_ = formy::pole(w, QStringLiteral("txtCzas"), 8);
    formy::wstaw(w, wiersz(w, QStringLiteral("Data:"), txtData_, txtCzas_));
    kolejnosc_.push_back(txtData_);
    auto* rAut = formy::ramka(w, QStringLiteral("Autoryzował"), QStringLiteral("fraAutoryzacja"));
    for (int i = 0; i < 2; ++i) txtAutoryzacja_[i] = formy::pole(rAut, QStringLiteral("txtAutoryzacja%1").arg(i + 1));
    formy::wstaw(rAut, wiersz(rAut, QString(), txtAutoryzacja_[0], txtAutoryzacja_[1]));
    formy::wstaw(w, rAut);
    txtDataPrzygotowania_ = formy::pole(w, QStringLiteral("txtDataPrzygotowania"));
    formy::wstaw(w, wiersz(w, QStringLiteral("Data przygotowania:"), txtDataPrzygotowania_));
    txtNumerZlecenia_ = formy::pole(w, QStringLiteral("txtNumerZlecenia"));
    formy::wstaw(w, wiersz(w, QStringLiteral("Numer zlecenia:"), txtNumerZlecenia_));
    for (int i = 0; i < 2; ++i) txtNrTransmisji_[i] = formy::pole(w, QStringLiteral("txtNrTransmisji%1").arg(i + 1));
    formy::wstaw(w, wiersz(w, QStringLiteral("Numer transmisji:"), txtNrTransmisji_[0], txtNrTransmisji_[1]));
    auto* rSt = formy::ramka(w, QStringLiteral("Status"), QStringLiteral("fraStatus"));
    txtStatus_ = formy::pole(rSt, QStringLiteral("txtStatus"));
    formy::wstaw(rSt, txtStatus_);
    formy::wstaw(w, rSt);
    // These fields only display the row: no later step enables them, and wpiszPola does not read
    // them back.
    for (QLineEdit* t : {txtCzas_, txtAutoryzacja_[0], txtAutoryzacja_[1], txtDataPrzygotowania_, txtNumerZlecenia_,
                         txtNrTransmisji_[0], txtNrTransmisji_[1], txtStatus_})
        t->setEnabled(false);
}

void frmZlecenie::budujPrzyciski() {
    cmdFirst_ = formy::przycisk(this, QStringLiteral("cmdFirst"), QStringLiteral("|<"));
    cmdPrevious_ = formy::przycisk(this, QStringLiteral("cmdPrevious"), QStringLiteral("<"));
    cmdNext_ = formy::przycisk(this, QStringLiteral("cmdNext"), QStringLiteral(">"));
    cmdLast_ = formy::przycisk(this, QStringLiteral("cmdLast"), QStringLiteral(">|"));
    cmdUpdate_ = formy::przycisk(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Modyfikuj"));
    cmdZapisz_ = formy::przycisk(this, QStringLiteral("cmdZapisz"), QStringLiteral("&Zapisz"));
    cmdDrukuj_ = formy::przycisk(this, QStringLiteral("cmdDrukuj"), QStringLiteral("&Drukuj"));
    cmdCancel_ = formy::przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));
    cmdClose_ = formy::przycisk(this, QStringLiteral("cmdClose"), QStringLiteral("&Zamknij"));
    // The cast holds because the constructor installs a QVBoxLayout as the window's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(formy::rzadPrzyciskow(
        {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_, cmdUpdate_, cmdZapisz_, cmdDrukuj_, cmdCancel_, cmdClose_}));
    // Buttons in a QDialog are auto-default, so Enter could press whichever of them Qt picked.
    // With that switched off, the default among these nine is the one set by UstawPrzyciskiEdycji.
    for (QPushButton* b : {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_, cmdUpdate_, cmdZapisz_, cmdDrukuj_, cmdCancel_, cmdClose_})
        b->setAutoDefault(false);
    // One button of each pair that shares a place is shown; the window opens browsing
    // (its load shows the pair of the mode it opens in).
    cmdZapisz_->setVisible(false);
    cmdCancel_->setVisible(false);
    connect(cmdFirst_, &QPushButton::clicked, this, &frmZlecenie::cmdFirst_Click);
    connect(cmdPrevious_, &QPushButton::clicked, this, &frmZlecenie::cmdPrevious_Click);
    connect(cmdNext_, &QPushButton::clicked, this, &frmZlecenie::cmdNext_Click);
    connect(cmdLast_, &QPushButton::clicked, this, &frmZlecenie::cmdLast_Click);
    connect(cmdUpdate_, &QPushButton::clicked, this, &frmZlecenie::cmdUpdate_Click);
    connect(cmdZapisz_, &QPushButton::clicked, this, &frmZlecenie::cmdZapisz_Click);
    connect(cmdDrukuj_, &QPushButton::clicked, this, &frmZlecenie::cmdDrukuj_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmZlecenie::cmdCancel_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &frmZlecenie::cmdClose_Click);
    connect(cmdKontrahenci_, &QPushButton::clicked, this, &frmZlecenie::cmdKontrahenci_Click);
    // Turns the currency to capitals while it is typed, eur into EUR. textEdited is not emitted by
    // setText, so the handler does not call itself, and the cursor is put back because setText
    // moves it to the end.
    connect(txtWaluta_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int k = txtWaluta_->cursorPosition();
        txtWaluta_->setText(t.toUpper());
        txtWaluta_->setCursorPosition(k);
    });
}

// Builds the label for error reports from the window title and the procedure, for example
// "Zlecenie dewizowe Form_Load " with a blank at the end.
QString frmZlecenie::etykieta(const char* procedura) const {
    return windowTitle() + QLatin1Char(' ') + QLatin1String(procedura) + QLatin1Char(' ');
}

// A new order counts as being edited too. Both flags are global, so the caller can set the mode
// before the window is built.
bool frmZlecenie::trybEdycji() const { return G().EdycjaRekordu || G().NowyRekord; }

// Decides what the window opens with: plain browsing, a notice that no account can be debited, or
// an order that may be edited. Each early return leaves the controls in a state that showEvent can
// go on from.
void frmZlecenie::Form_Load() {
    Globalne& g = G();
    try {
        KursorNormalny();
        aktywowane_ = false;
        cboRachunek_WN_->clear();
        // Outside the list of orders to send the window only browses. The flags are cleared before
        // the two calls that read them, and the accounts are not loaded.
        if (!g.ListaDoWyslania) {
            g.EdycjaRekordu = false;
            g.NowyRekord = false;
            PokazZlecenie();
            UstawPrzyciskiEdycji();
            return;
        }
        db::Recordset& rach = db::Env().rsdatRachunki();
        // An open set is closed so that it is read again for the current operator.
        if (rach.otwarty()) rach.Close();
        db::Env().datRachunki(QString::number(g.NumerOperatora));
        int aktywne = 0;
        for (rach.MoveFirst(); !rach.Eof(); rach.MoveNext()) {
            if (!rach.flaga(QStringLiteral("Aktywne"))) continue;
            cboRachunek_WN_->addItem(rach.tekst(QStringLiteral("Rachunek")));
            // Overwritten on each pass, along with the sender's names. With a single active
            // account the loop thus makes the choice; with several, a new order clears it below
            // and asks.
            g.WybranyRachunek = rach.tekst(QStringLiteral("Rachunek"));
            QString* nazwy[] = {&g.NazwaNadawcy1, &g.NazwaNadawcy2, &g.NazwaNadawcy3, &g.NazwaNadawcy4};
            for (int i = 0; i < 4; ++i) *nazwy[i] = rach.tekst(QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1));
            ++aktywne;
        }
        if (aktywne == 0) {
            // From here on cmdZapisz_Click refuses to save and UstawPrzyciskiEdycji does not offer
            // Modyfikuj. NowyRekord keeps its value, because showEvent uses it to close a window
            // opened for a new order.
            brakRachunkow_ = true;
            g.WybranyRachunek.clear();
            MsgBox(QStringLiteral("Brak rachunków z których można robić Zlecenia"), Przyciski::OK, Ikona::Stop);
            // Nothing of an order shown or saved from here.
            g.EdycjaRekordu = false;
            UstawPrzyciskiEdycji();
            // Has to follow UstawPrzyciskiEdycji, which enables the four navigation buttons when
            // nothing is being edited.
            for (QPushButton* b : {cmdUpdate_, cmdZapisz_, cmdDrukuj_, cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_})
                b->setEnabled(false);
            return;
        }
        if (g.NowyRekord) {
            if (aktywne > 1) {
                // Emptied before the chooser, so an account still empty afterwards means that none
                // was picked. The load then stops before a row is created, and showEvent closes
                // the window.
                g.WybranyRachunek.clear();
                rach.MoveFirst();
                if (okna_.wyborRachunku) okna_.wyborRachunku(this);
                if (g.WybranyRachunek.isEmpty()) return;
            }
            // The row is created before PokazZlecenie, which fills the fields from it.
            NoweZlecenie(p_, rs_);
        }
        PokazZlecenie();
        UstawPrzyciskiEdycji();
        // Must come after the fields have been filled: the command starts by copying them into the
        // row, and unfilled fields would overwrite the values of the new order.
        if (g.NowyRekord) cmdKontrahenci_Click();
    } catch (...) {
        ObslugaBledu(etykieta("Form_Load"), std::current_exception());
    }
}

void frmZlecenie::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Globalne& g = G();
    // The starting focus is set once. If a counterparty was already chosen during the load, the
    // recipient is known and the user begins with the amount.
    if (!aktywowane_) {
        aktywowane_ = true;
        QLineEdit* cel = g.WybranoKontrahenta ? txtKwota_ : txtOdbiorca_[0];
        if (cel->isEnabled()) cel->setFocus();
    }
    // A new order without an account cannot go on. The close is queued, so it happens from the
    // event loop and not in the middle of the show event.
    if ((g.NowyRekord && g.WybranyRachunek.isEmpty()) || (g.NowyRekord && brakRachunkow_))
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

// Fills the text fields from the current row, which the caller must have made sure exists. The
// accounts, signatures, charges and mode are set by PokazZlecenie.
void frmZlecenie::pokazPola() {
    auto pokaz = [&](QLineEdit* t, const QString& kolumna) { t->setText(rs_.tekst(kolumna)); };
    for (int i = 0; i < 4; ++i) pokaz(txtOdbiorca_[i], QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1));
    for (int i = 0; i < 3; ++i) pokaz(txtTytulem_[i], QStringLiteral("Szczegoly_platnosci_%1").arg(i + 1));
    for (int i = 0; i < 2; ++i) pokaz(txtZrodla_[i], QStringLiteral("Zrodla_finansowania_%1").arg(i + 1));
    for (int i = 0; i < 5; ++i) pokaz(txtUwagi_[i], QStringLiteral("Tekst_%1").arg(i + 1));
    // A null amount gives an empty box, which keeps it apart from a stored zero.
    txtKwota_->setText(rs_.jestNull(QStringLiteral("Kwota")) ? QString() : rs_.kwota(QStringLiteral("Kwota")).tekst(2));
    pokaz(txtWaluta_, QStringLiteral("Waluta"));
    // The box labelled Kod SWIFT holds Nazwa_bank_ot_1 and the larger box Nazwa_bank_ot_2;
    // wpiszPola writes them back by the same pairing.
    pokaz(txtBankLinia1_, QStringLiteral("Nazwa_bank_ot_1"));
    txtBankLinia2_->setText(rs_.tekst(QStringLiteral("Nazwa_bank_ot_2")));
    pokaz(txtData_, QStringLiteral("Data_wyslania"));
    pokaz(txtCzas_, QStringLiteral("Czas"));
    pokaz(txtDataPrzygotowania_, QStringLiteral("Data_przygotowania"));
    pokaz(txtNumerZlecenia_, QStringLiteral("Numer_przelewu"));
    pokaz(txtNrTransmisji_[0], QStringLiteral("Numer_transmisji"));
    pokaz(txtNrTransmisji_[1], QStringLiteral("Numer_transmisji_2"));
    pokaz(txtStatus_, QStringLiteral("Opis"));
}

// Copies the edited texts into the current row and does nothing if there is none. The amount, both
// accounts, the charges and the mode are left out, since cmdZapisz_Click passes them to
// ZapiszZlecenie.
void frmZlecenie::wpiszPola() {
    if (!rs_.otwarty() || rs_.Bof() || rs_.Eof()) return;
    auto wpisz = [&](const QString& kolumna, const QString& tekst) {
        // Only a text that differs is written, so columns the user did not touch are not assigned
        // again.
        if (rs_.tekst(kolumna) != tekst) rs_.setValue(kolumna, tekst);
    };
    for (int i = 0; i < 4; ++i) wpisz(QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1), txtOdbiorca_[i]->text());
    for (int i = 0; i < 3; ++i) wpisz(QStringLiteral("Szczegoly_platnosci_%1").arg(i + 1), txtTytulem_[i]->text());
    for (int i = 0; i < 2; ++i) wpisz(QStringLiteral("Zrodla_finansowania_%1").arg(i + 1), txtZrodla_[i]->text());
    for (int i = 0; i < 5; ++i) wpisz(QStringLiteral("Tekst_%1").arg(i + 1), txtUwagi_[i]->text());
    wpisz(QStringLiteral("Waluta"), txtWaluta_->text());
    wpisz(QStringLiteral("Nazwa_bank_ot_1"), txtBankLinia1_->text());
    wpisz(QStringLiteral("Nazwa_bank_ot_2"), txtBankLinia2_->text());
    const QDate d = czytajDate(txtData_->text());
    // An unreadable date leaves the stored one in place. cmdZapisz_Click checks the date
    // beforehand, but cmdKontrahenci_Click may come here with one half typed.
    if (d.isValid() && rs_.data(QStringLiteral("Data_wyslania")) != d) rs_.setValue(QStringLiteral("Data_wyslania"), d);
}

// Redraws the window for the current row and mode. Without a row the choices, accounts and
// signatures are cleared, and the other texts are left as they were.
void frmZlecenie::PokazZlecenie() {
    Globalne& g = G();
    // Once an edit has been cancelled nothing is redrawn until cmdUpdate_Click lowers the flag.
    if (g.EdycjaAnulowana) return;
    const bool e = trybEdycji();
    const bool jest = rs_.otwarty() && !rs_.Bof() && !rs_.Eof();
    for (auto* t : txtUwagi_) t->setEnabled(e);
    for (auto* t : txtOdbiorca_) t->setEnabled(e);
    for (auto* t : txtTytulem_) t->setEnabled(e);
    for (auto* t : txtZrodla_) t->setEnabled(e);
    for (auto* o : optKoszty_) {
        // Qt does not let the checked button of an exclusive group be cleared, so exclusivity is
        // lifted until the row's choice is set. Otherwise an order without a choice would still
        // show that of the order viewed before it.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setEnabled(e);
    }
    optNormalny_->setAutoExclusive(false);
    optPrzyspieszony_->setAutoExclusive(false);
    optNormalny_->setChecked(false);
    optPrzyspieszony_->setChecked(false);
    if (jest) {
        // Two stored flags together give one of the three choices; when they give Brak, all the
        // buttons stay clear.
        switch (kosztyZFlag(rs_.flaga(QStringLiteral("Koszty_krajowe_bene")), rs_.flaga(QStringLiteral("Koszty_zagraniczne_bene")))) {
        case Koszty::BEN: optKoszty_[0]->setChecked(true); break;
        case Koszty::OUR: optKoszty_[1]->setChecked(true); break;
        case Koszty::SHA: optKoszty_[2]->setChecked(true); break;
        case Koszty::Brak: break;
        }
        // The null is tested before the number is read, so a missing mode goes in as -1 and not as
        // whatever a null would convert to.
        const qint64 tryb = rs_.jestNull(QStringLiteral("TypPlatnosci")) ? -1 : rs_.liczba(QStringLiteral("TypPlatnosci"));
        optNormalny_->setChecked(tryb == TrybNormalny);
        optPrzyspieszony_->setChecked(tryb == TrybPrzyspieszony);
    }
    for (auto* o : optKoszty_) o->setAutoExclusive(true);
    optNormalny_->setAutoExclusive(true);
    optPrzyspieszony_->setAutoExclusive(true);
    optNormalny_->setEnabled(e);
    optPrzyspieszony_->setEnabled(e);
    for (QWidget* w : std::initializer_list<QWidget*>{txtBankLinia1_, txtBankLinia2_, txtKwota_, txtWaluta_, txtData_})
        w->setEnabled(e);
    if (jest) {
        pokazPola();
        const QString nad = rs_.tekst(QStringLiteral("Rachunek_nadawcy"));
        // An order without a sender's account is offered the first one on the list. When the
        // window only browses the list was never filled, so the box stays empty.
        cboRachunek_WN_->setEditText(nad.isEmpty() && cboRachunek_WN_->count() > 0 ? cboRachunek_WN_->itemText(0) : nad);
        txtRachunek_Ma_->setText(rs_.tekst(QStringLiteral("Rachunek_odbiorcy")));
        // Only the signer's number is displayed for a coded signature; the row keeps the full
        // text.
        txtAutoryzacja_[0]->setText(pokazPodpis(rs_.tekst(QStringLiteral("Podpis_1"))));
        txtAutoryzacja_[1]->setText(pokazPodpis(rs_.tekst(QStringLiteral("Podpis_2"))));
    } else {
        cboRachunek_WN_->setEditText(QString());
        txtRachunek_Ma_->clear();
        txtAutoryzacja_[0]->clear();
        txtAutoryzacja_[1]->clear();
    }
    cboRachunek_WN_->setEnabled(e);
    txtRachunek_Ma_->setEnabled(e);
}

// Matches the buttons to the mode. Modyfikuj and Zamknij give way to Zapisz and Anuluj during an
// edit, and since `modyfikuj` requires that nothing is edited, Modyfikuj and Zapisz are never both
// the default.
void frmZlecenie::UstawPrzyciskiEdycji() {
    const Globalne& g = G();
    const bool e = trybEdycji();
    cmdKontrahenci_->setEnabled(e);
    const bool modyfikuj = g.ListaDoWyslania && !e && !brakRachunkow_;
    cmdUpdate_->setVisible(modyfikuj);
    cmdUpdate_->setEnabled(modyfikuj);
    cmdUpdate_->setDefault(modyfikuj);
    cmdClose_->setVisible(!e);
    cmdDrukuj_->setVisible(!e);
    cmdCancel_->setVisible(e);
    cmdZapisz_->setVisible(e);
    cmdZapisz_->setDefault(e);   // Enter in the last field saves
    // Moving during an edit would leave the row whose fields are open, so navigation waits for
    // Zapisz or Anuluj.
    for (QPushButton* b : {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_}) b->setEnabled(!e);
}

bool frmZlecenie::klawisz(QKeyEvent* e) {
    const int k = e->key();
    // Other modifier bits, such as the one for the numeric keypad, are masked out. Ctrl counts
    // only on its own: Ctrl+Shift+Down is not treated as Ctrl+Down.
    const bool ctrl = (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (k == Qt::Key_Escape) {   // Anuluj while editing, else Zamknij
        // Anuluj is visible only during an edit, so its visibility tells which of the two commands
        // Escape stands for.
        if (cmdCancel_->isVisible()) cmdCancel_Click();
        else cmdClose_Click();
        return true;
    }
    // While editing, Home, End and the arrows belong to the field being typed in and must not move
    // to another order.
    if (trybEdycji()) return false;
    // The Ctrl combinations are tested before the plain keys: Ctrl+Down goes to the last order,
    // and if the plain test came first it would move by just one.
    if (k == Qt::Key_End || (ctrl && (k == Qt::Key_Down || k == Qt::Key_PageDown))) cmdLast_Click();
    else if (k == Qt::Key_Home || (ctrl && (k == Qt::Key_Up || k == Qt::Key_PageUp))) cmdFirst_Click();
    else if (k == Qt::Key_Up || k == Qt::Key_PageUp) cmdPrevious_Click();
    else if (k == Qt::Key_Down || k == Qt::Key_PageDown) cmdNext_Click();
    else return false;
    return true;
}

// Tells whether the amount would still read as a number with the character added at its end. With
// 12,5 in the box a 0 gives 12,50 and passes, while a second comma gives 12,5, and is refused.
// Blanks between digits are allowed, as in 12 500.
bool frmZlecenie::przyjmijZnakKwoty(const QString& znak) const {
    static const QRegularExpression liczba(QStringLiteral("^\\s*[-+]?\\d[\\d ]*([.,]\\d*)?\\s*$|^\\s*[-+]?[.,]\\d+\\s*$"));
    return liczba.match(txtKwota_->text() + znak).hasMatch();
}

bool frmZlecenie::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o == txtKwota_) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only a single printable character is tested, so Backspace and the arrows, whose text is
        // a control character or empty, still reach the field.
        if (t.size() == 1 && t.at(0).isPrint() && t != QLatin1String(".") && !przyjmijZnakKwoty(t)) return true;
    }
    if (e->type() == QEvent::FocusOut) {
        for (auto* t : txtOdbiorca_)
            if (o == t) bezCudzyslowow(t, QLatin1Char('\''));
        for (auto* t : txtTytulem_)
            if (o == t) bezCudzyslowow(t, QLatin1Char('\''));
        for (auto* t : txtUwagi_)
            if (o == t) bezCudzyslowow(t, QLatin1Char('\''));
        for (auto* t : txtZrodla_)
            if (o == t) bezCudzyslowow(t, QLatin1Char('\''));
        // In the two bank fields a quote becomes a blank, not an apostrophe as in the lines above.
        if (o == txtBankLinia1_) bezCudzyslowow(txtBankLinia1_, QLatin1Char(' '));
        if (o == txtBankLinia2_) {
            const QString s = txtBankLinia2_->text();
            if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')))
                txtBankLinia2_->setText(QString(s).replace(QLatin1Char('"'), QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char(' ')));
        }
        const auto powod = static_cast<QFocusEvent*>(e)->reason();
        QWidget* dokad = focusWidget();
        // Going to Modyfikuj, Anuluj or Zamknij skips the checks below, so that a wrong date or
        // account does not hold the user in an edit being given up.
        const bool doPrzycisku = dokad == cmdUpdate_ || dokad == cmdCancel_ || dokad == cmdClose_;
        // Opening a context menu also takes the focus but is not leaving the field, and a field
        // just disabled loses focus without the user's doing. Neither should bring up the message.
        if (o == txtData_ && !doPrzycisku && txtData_->isEnabled() && powod != Qt::PopupFocusReason && isVisible() && !sprawdzDate())
            txtData_->setFocus();
        if (o == cboRachunek_WN_ && !doPrzycisku && isVisible() && !sprawdzRachunek()) cboRachunek_WN_->setFocus();
    }
    return QDialog::eventFilter(o, e);
}

// Accepts whatever czytajDate can read, so an empty date is refused as well.
bool frmZlecenie::sprawdzDate() {
    if (czytajDate(txtData_->text()).isValid()) return true;
    MsgBox(QStringLiteral("Zły format daty"), Przyciski::OK, Ikona::Stop);
    return false;
}

bool frmZlecenie::sprawdzRachunek() {
    // With no edit going on, or no row to check against, there is nothing to refuse, so the focus
    // may move on without a message.
    if (!trybEdycji() || G().EdycjaAnulowana || !rs_.otwarty() || rs_.Bof() || rs_.Eof()) return true;
    const QString tekst = cboRachunek_WN_->currentText();
    try {
        switch (SprawdzRachunekNadawcy(p_, rs_, tekst, G().NumerOperatora)) {
        case KontrolaRachunku::Przyjety: return true;
        case KontrolaRachunku::Nieaktywny:
            MsgBox(tekst + QStringLiteral("\rZ tego rachunku nie można robić przelewów"), Przyciski::OK, Ikona::Stop);
            return false;
        case KontrolaRachunku::Brak:
            MsgBox(QStringLiteral("Brak rachunku strony Winien"), Przyciski::OK, Ikona::Stop);
            return false;
        }
    } catch (...) {
        ObslugaBledu(etykieta("cboRachunek_WN_Validate"), std::current_exception());
    }
    // Reached after an exception: once it has been reported, the account counts as refused.
    return false;
}

// Checks the date, gathers the texts into the row and hands the remaining values to
// ZapiszZlecenie. A bad date or amount returns with the mode flags untouched, so the edit simply
// continues.
void frmZlecenie::cmdZapisz_Click() {
    Globalne& g = G();
    if (brakRachunkow_) return;
    try {
        // Must precede wpiszPola, which passes over an unreadable date and would leave the old one
        // in the row without a word.
        if (!sprawdzDate()) {
            txtData_->setFocus();
            return;
        }
        wpiszPola();
        // Commas are turned into blanks here because the focus filter does not clean this field.
        txtRachunek_Ma_->setText(txtRachunek_Ma_->text().replace(QLatin1Char(','), QLatin1Char(' ')));
        // The cleaned amount is put back into the box, so the user sees the text that is about to
        // be saved.
        txtKwota_->setText(KwotaBezOdstepow(txtKwota_->text()));
        DaneZapisu d;
        d.rachunekNadawcy = cboRachunek_WN_->currentText();
        d.rachunekOdbiorcy = txtRachunek_Ma_->text();
        d.kwota = txtKwota_->text();
        d.koszty = optKoszty_[0]->isChecked()   ? Koszty::BEN
                   : optKoszty_[1]->isChecked() ? Koszty::OUR
                   : optKoszty_[2]->isChecked() ? Koszty::SHA
                                                : Koszty::Brak;
        // 0 is passed on when neither mode is chosen.
        d.tryb = optNormalny_->isChecked() ? TrybNormalny : optPrzyspieszony_->isChecked() ? TrybPrzyspieszony : 0;
        if (ZapiszZlecenie(rs_, d) == WynikZapisu::ZlaKwota) {
            txtKwota_->setFocus();
            MsgBox(QStringLiteral("Zła kwota:") + d.kwota, Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
            return;
        }
        // Both flags go down before the next two calls, which read them to return the window to
        // browsing.
        g.EdycjaRekordu = false;
        g.NowyRekord = false;
        UstawPrzyciskiEdycji();
        PokazZlecenie();
    } catch (...) {
        ObslugaBledu(etykieta("cmdZapisz_Click"), std::current_exception());
    }
    done(QDialog::Accepted);
}

// Opens the current order for editing. An order marked for sending or already signed needs the
// user's consent first, and the signatures are removed before the fields open, so that none stays
// on content changed afterwards.
void frmZlecenie::cmdUpdate_Click() {
    Globalne& g = G();
    if (!Mamprawo(6, true)) return;
    if (!rs_.otwarty() || rs_.RecordCount() == 0 || rs_.Bof() || rs_.Eof()) return;
    try {
        if (rs_.flaga(QStringLiteral("Wyslij"))) {
            // A marked order whose transmission number is -1 is not opened while JestTransmisja
            // returns true.
            if (rs_.liczba(QStringLiteral("Numer_transmisji")) == -1 && przelewy::JestTransmisja(true, false)) return;
            // With AkceptacjaJakPodpis set, consent also takes the Wyslij mark off. Otherwise the
            // mark stays, and in both cases the signatures are removed.
            if (g.AkceptacjaJakPodpis) {
                if (MsgBox(QStringLiteral("Przelew zaznaczony do wysłania\nusunąć zaznaczenie i modyfikować?"), Przyciski::TakNie,
                           Ikona::Pytanie) != Odpowiedz::Tak)
                    return;
                rs_.setValue(QStringLiteral("Wyslij"), false);
            } else if (MsgBox(QStringLiteral("Przelew zaznaczony do wysłania\nModyfikować?"), Przyciski::TakNie, Ikona::Pytanie) !=
                       Odpowiedz::Tak) {
                return;
            }
            UsunPodpisyZlecenia(rs_);
        }
        // Catches an order that is signed without being marked for sending, which the branch above
        // does not ask about.
        if (!rs_.tekst(QStringLiteral("Podpis_1")).isEmpty() || !rs_.tekst(QStringLiteral("Podpis_2")).isEmpty()) {
            if (MsgBox(QStringLiteral("Przelew autoryzowany\nModyfikować ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
                return;
            UsunPodpisyZlecenia(rs_);
        }
        // Lowered before the redraw, since after an earlier cancel PokazZlecenie would return at
        // once and leave the fields disabled.
        g.EdycjaAnulowana = false;
        g.EdycjaRekordu = true;
        PokazZlecenie();
        UstawPrzyciskiEdycji();
        txtKwota_->selectAll();
        txtKwota_->setFocus();
    } catch (...) {
        ObslugaBledu(etykieta("cmdUpdate_Click"), std::current_exception());
    }
}

void frmZlecenie::cmdCancel_Click() {
    Globalne& g = G();
    try {
        // Raised before the row is dropped, so that a focus change on the way out no longer checks
        // the account against it.
        g.EdycjaAnulowana = true;
        // A new order was never written: dropping the pending row removes it, and its
        // number stays used. An existing order gets its stored values back.
        if (rs_.otwarty() && !rs_.Bof() && !rs_.Eof()) rs_.CancelBatch(db::adAffectCurrent);
    } catch (...) {
        ObslugaBledu(etykieta("cmdCancel_Click"), std::current_exception());
        // If the changes could not be dropped, the window stays open.
        return;
    }
    done(QDialog::Rejected);
}

void frmZlecenie::cmdClose_Click() {
    // Nothing is written: changes of an edit in progress are dropped.
    try {
        // While only browsing, the row is left alone, together with whatever is pending on it.
        if (trybEdycji() && rs_.otwarty() && !rs_.Bof() && !rs_.Eof()) rs_.CancelBatch(db::adAffectCurrent);
    } catch (...) {
        ObslugaBledu(etykieta("cmdClose_Click"), std::current_exception());
    }
    done(QDialog::Rejected);
}

// QDialog sends the close box here, so it drops an unfinished edit just as Zamknij does. done does
// not call reject, so there is no loop.
void frmZlecenie::reject() { cmdClose_Click(); }

// Runs the counterparty chooser, starting from the recipient's name already typed, and copies the
// chosen entry into the order. Form_Load also calls it for a new order before the window is
// visible.
void frmZlecenie::cmdKontrahenci_Click() {
    Globalne& g = G();
    g.TrybWyboru = true;
    g.WybranoKontrahenta = false;
    try {
        // The typed names and descriptions go into the row first, because pokazPola fills the
        // fields from it again after a choice.
        wpiszPola();
        std::optional<QVariantMap> k;
        if (okna_.wyborKontrahenta) k = okna_.wyborKontrahenta(this, txtOdbiorca_[0]->text());
        g.TrybWyboru = false;
        // The flag follows the result itself, so a missing callback or an abandoned choice both
        // count as nothing chosen. showEvent reads it later to place the focus.
        g.WybranoKontrahenta = k.has_value();
        if (k && rs_.otwarty() && !rs_.Bof() && !rs_.Eof()) {
            const std::optional<QString> rachunek = PrzepiszKontrahenta(rs_, *k);
            pokazPola();
            // pokazPola does not cover the recipient's account, so the one returned is shown
            // separately.
            if (rachunek && *rachunek != txtRachunek_Ma_->text()) txtRachunek_Ma_->setText(*rachunek);
        }
    } catch (...) {
        ObslugaBledu(etykieta("cmdKontrahenci_Click"), std::current_exception());
    }
    QLineEdit* cel = g.WybranoKontrahenta ? txtKwota_ : txtOdbiorca_[0];
    if (cel->isEnabled()) {
        cel->selectAll();
        // Before the first showing the focus is left to showEvent, which picks the same field by
        // the same flag.
        if (aktywowane_) cel->setFocus();
    }
}

// Passes the whole set to the callback, standing on the order on screen. Without a callback the
// button does nothing.
void frmZlecenie::cmdDrukuj_Click() {
    try {
        if (okna_.drukuj) okna_.drukuj(rs_);
    } catch (...) {
        ObslugaBledu(etykieta("cmdDrukuj_Click"), std::current_exception());
    }
}

void frmZlecenie::cmdFirst_Click() {
    // An empty set has no row to move to, so the four navigation commands leave the window as it
    // is.
    if (!rs_.otwarty() || rs_.RecordCount() == 0) return;
    rs_.MoveFirst();
    PokazZlecenie();
}

void frmZlecenie::cmdLast_Click() {
    if (!rs_.otwarty() || rs_.RecordCount() == 0) return;
    rs_.MoveLast();
    PokazZlecenie();
}

void frmZlecenie::cmdNext_Click() {
    if (!rs_.otwarty() || rs_.RecordCount() == 0) return;
    if (!rs_.Eof()) rs_.MoveNext();
    // Stepping past the end leaves the set without a current row, so it goes back to the last one.
    // On the third of three orders, the move reaches Eof and returns to the third.
    if (rs_.Eof()) rs_.MoveLast();
    PokazZlecenie();
}

void frmZlecenie::cmdPrevious_Click() {
    if (!rs_.otwarty() || rs_.RecordCount() == 0) return;
    if (!rs_.Bof()) rs_.MovePrevious();
    // The same at the start: a step back from the first order reaches Bof and returns to the
    // first.
    if (rs_.Bof()) rs_.MoveFirst();
    PokazZlecenie();
}

// Opens the editor and waits until it is closed. The window keeps references to the connection and
// the set, so both must outlive the call. The global mode flags have to be set beforehand, because
// the constructor already reads them through Form_Load.
void PokazZlecenie(QWidget* rodzic, db::Polaczenie& p, db::Recordset& rs, OknaEdytora okna) {
    frmZlecenie okno(p, rs, rodzic, std::move(okna));
    formy::PokazModalnie(okno);
}

} // namespace klient::zlecenia
