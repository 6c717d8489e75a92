/*
 * Lists the modems and lets the operator add, change, delete or choose one. The grid, the fields
 * and the commands all work on the current row of one recordset held by the database environment,
 * so moving that row changes what each of them acts on. Adding and changing switch the window into
 * an editing state that ends with saving or cancelling. `TrybWyboruModemu` decides whether closing
 * the window merely closes it or also chooses the current modem. The functions at the end show the
 * window and close the recordset after it.
 */
#include "transmission/formy/frmModemy.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "db/RecordsetModel.h"
#include "transmission/Modemy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::transmisja {

namespace {

// The lists only suggest values: other text may be typed, up to `maks` characters, and NoInsert
// keeps it from joining the list.
QComboBox* lista(QWidget* rodzic, const char* nazwa, const QStringList& pozycje, int maks) {
    auto* c = new QComboBox(rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(pozycje);
    c->lineEdit()->setMaxLength(maks);
    return c;
}

bool pytanie(const QString& tekst) { return MsgBox(tekst, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak; }

} // namespace

frmModemy::frmModemy(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmModemy"));
    setWindowTitle(QStringLiteral("Lista modemów"));
    db::EnvTQ& env = db::Env();
    // The functions that show this window close the recordset afterwards, so it is normally opened
    // anew here; one that is already open is used as it is.
    if (!modemy().otwarty()) env.datModemy();

    model_ = new db::RecordsetModel(modemy(), this);
    model_->ustawKolumny({{QStringLiteral("Nazwa"), QStringLiteral("Opis modemu")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    // During editing a row change must not reload the fields, or the text typed so far would be
    // lost.
    connect(DataGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!edycja()) PokazModem();
    });

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    cboPort_ = lista(Frame1_, "cboPort", PortyModemu(), 5);
    cboSpeed_ = lista(Frame1_, "cboSpeed", SzybkosciModemu(), 6);
    cboTelefon_ = lista(Frame1_, "cboTelefon", {"1", "2", "3"}, 1);
    chkTone_ = formy::znacznik(Frame1_, QStringLiteral("chkTone"), QStringLiteral("Wybieranie tonowe"));
    cboInicjacja_ = lista(Frame1_, "cboInicjacja", InicjacjeModemu(), 80);
    txtHangup_ = formy::pole(Frame1_, QStringLiteral("txtHangup"), 20);
    txtNazwa_ = formy::pole(Frame1_, QStringLiteral("txtNazwa"), 50);
    auto* pola = new QFormLayout(Frame1_);
    pola->addRow(QStringLiteral("Port:"), cboPort_);
    pola->addRow(QStringLiteral("Szybkość:"), cboSpeed_);
    pola->addRow(QStringLiteral("Telefon:"), cboTelefon_);
    pola->addRow(QString(), chkTone_);
    pola->addRow(QStringLiteral("Inicjalizacja modemu:"), cboInicjacja_);
    pola->addRow(QStringLiteral("Odłożenie słuchawki:"), txtHangup_);
    pola->addRow(QStringLiteral("Opis, nazwa modemu:"), txtNazwa_);

    cmdOK_ = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdWybierz_ = formy::przycisk(this, QStringLiteral("cmdWybierz"), QStringLiteral("&Wybierz"));
    cmdZapisz_ = formy::przycisk(this, QStringLiteral("cmdZapisz"), QStringLiteral("&Zapisz"));
    cmdAnuluj_ = formy::przycisk(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"));
    cmdDodaj_ = formy::przycisk(this, QStringLiteral("cmdDodaj"), QStringLiteral("&Dodaj"));
    cmdModyfikuj_ = formy::przycisk(this, QStringLiteral("cmdModyfikuj"), QStringLiteral("&Modyfikuj"));
    cmdUsun_ = formy::przycisk(this, QStringLiteral("cmdUsun"), QStringLiteral("&Usuń"));

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(DataGrid1_, 1);
    lewa->addWidget(Frame1_);
    auto* uklad = new QHBoxLayout(this);
    uklad->addLayout(lewa, 1);
    uklad->addLayout(formy::kolumnaPrzyciskow({cmdOK_, cmdWybierz_, cmdZapisz_, cmdAnuluj_, cmdDodaj_, cmdModyfikuj_, cmdUsun_}));

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdWybierz_, &QPushButton::clicked, this, &frmModemy::cmdWybierz_Click);
    connect(cmdZapisz_, &QPushButton::clicked, this, &frmModemy::cmdZapisz_Click);
    connect(cmdAnuluj_, &QPushButton::clicked, this, &frmModemy::cmdAnuluj_Click);
    connect(cmdDodaj_, &QPushButton::clicked, this, &frmModemy::cmdDodaj_Click);
    connect(cmdModyfikuj_, &QPushButton::clicked, this, &frmModemy::cmdModyfikuj_Click);
    connect(cmdUsun_, &QPushButton::clicked, this, &frmModemy::cmdUsun_Click);

    // The fields are filled from the current row, so the recordset is put on its first row before
    // the first refresh.
    modemy().MoveFirst();
    odswiez();
    DataGrid1_->setFocus();
}

frmModemy::~frmModemy() = default;

db::Recordset& frmModemy::modemy() const { return db::Env().rsdatModemy(); }

// The model is refreshed before the grid looks up the current row in it; the fields and buttons
// follow last.
void frmModemy::odswiez() {
    model_->odswiez();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    PokazModem();
}

// Loads the fields from the current row, then sets the controls for the state of the window.
// Without a current row the fields keep their content and only the state is set.
void frmModemy::PokazModem() {
    cboInicjacja_->addItem(DomyslnaInicjacja);
    db::Recordset& rs = modemy();
    if (rs.otwarty() && !rs.Bof() && !rs.Eof()) {
        const QString inicjacja = rs.tekst(QStringLiteral("Inicjacja"));
        if (!inicjacja.isEmpty()) {
            cboInicjacja_->addItem(inicjacja);
            cboInicjacja_->setEditText(inicjacja);
        }
        // A row without a phone number choice shows 1, the same value that saving falls back to.
        const QString telefon = rs.jestNull(QStringLiteral("Telefon")) ? QStringLiteral("1")
                                                                        : QString::number(rs.liczba(QStringLiteral("Telefon")));
        cboTelefon_->setEditText(telefon);
        cboPort_->setEditText(rs.tekst(QStringLiteral("Port")));
        cboSpeed_->setEditText(rs.tekst(QStringLiteral("Szybkosc")));
        chkTone_->setChecked(rs.tekst(QStringLiteral("Tonowe")) == QLatin1String("T"));
        txtHangup_->setText(rs.tekst(QStringLiteral("Hangup")));
        txtNazwa_->setText(rs.tekst(QStringLiteral("Nazwa")));
    }
    // Editing opens the fields and locks the grid, so the current row cannot be changed from the
    // grid before it is saved. Outside editing exactly one of OK and Wybierz is visible, and that
    // one is the default button.
    const bool e = edycja();
    const bool wybor = G().TrybWyboruModemu;
    Frame1_->setEnabled(e);
    DataGrid1_->setEnabled(!e);
    cmdOK_->setVisible(!e && !wybor);
    cmdWybierz_->setVisible(!e && wybor);
    cmdOK_->setDefault(!e && !wybor);
    cmdWybierz_->setDefault(!e && wybor);
    for (QPushButton* b : {cmdDodaj_, cmdModyfikuj_, cmdUsun_}) b->setVisible(!e);
    cmdZapisz_->setVisible(e);
    cmdAnuluj_->setVisible(e);
}

// Escape and the close box arrive here. While editing they only cancel the edit and the window
// stays open; in choosing mode they take the current modem, just as the Wybierz button does;
// otherwise the window closes.
void frmModemy::reject() {
    if (edycja()) cmdAnuluj_Click();
    else if (G().TrybWyboruModemu) cmdWybierz_Click();
    else QDialog::reject();
}

void frmModemy::cmdDodaj_Click() {
    zObsluga(windowTitle() + QStringLiteral(" cmdDodaj_Clock"), [&] {
        if (!Mamprawo(4, true)) return;
        if (!pytanie(QStringLiteral("Dodać modem ?"))) return;
        db::Recordset& rs = modemy();
        // Remembers the row to return to if adding is cancelled; with no current row there is none
        // to remember.
        ZakladkaModemu_ = (rs.Bof() || rs.Eof()) ? db::Zakladka{} : rs.Bookmark();
        rs.AddNew();
        WypelnijNowyModem(rs, rs.RecordCount());
        // Set before the refresh, because `PokazModem` reads the editing state to enable the
        // fields.
        DodawanieModemu_ = true;
        odswiez();
        txtNazwa_->setFocus();
    });
}

void frmModemy::cmdModyfikuj_Click() {
    if (!Mamprawo(4, true)) return;
    db::Recordset& rs = modemy();
    if (rs.Bof() || rs.Eof()) return;
    // No row is added or moved here, so the bookmark is the edited row itself, and showing the
    // fields is enough without refreshing the grid.
    ZakladkaModemu_ = rs.Bookmark();
    EdycjaModemu_ = true;
    PokazModem();
    txtNazwa_->setFocus();
}

void frmModemy::cmdUsun_Click() {
    zObsluga(windowTitle() + QStringLiteral(" cmdUsun_Click"), [&] {
        if (!Mamprawo(4, true)) return;
        db::Recordset& rs = modemy();
        if (rs.Bof() || rs.Eof()) return;
        // The last modem cannot be deleted, so the list does not become empty this way.
        if (rs.RecordCount() == 1) {
            MsgBox(QStringLiteral("Musisz mieć >= 1 modem"), Przyciski::OK, Ikona::Stop);
            return;
        }
        if (!pytanie(QStringLiteral("Usunąć modem ?"))) return;
        rs.Delete();
        rs.Update();
        // The row after the deleted one becomes current. If the third of three rows was deleted,
        // the move runs past the end and the second, now the last, is taken.
        rs.MoveNext();
        if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
        odswiez();
    });
}

void frmModemy::cmdZapisz_Click() {
    zObsluga(windowTitle() + QStringLiteral(" cmdZapisz_Click"), [&] {
        if (!pytanie(QStringLiteral("Zapisać dane ?"))) return;
        db::Recordset& rs = modemy();
        // A number of 0 marks a row that has none yet. It gets the highest number plus one: 5
        // after 4, and 1 for an empty table, where MAX is null and converts to 0.
        if (rs.liczba(QStringLiteral("Numer")) == 0) {
            const qint64 ostatni = db::Env().dbBaza().wartosc(QStringLiteral("SELECT MAX(Numer) FROM Modemy")).toLongLong();
            rs.setValue(QStringLiteral("Numer"), ostatni + 1);
        }
        // The cuts to 80, 5 and 6 characters match the limits given to these lists in the
        // constructor.
        rs.setValue(QStringLiteral("Inicjacja"), cboInicjacja_->currentText().left(80));
        rs.setValue(QStringLiteral("Port"), cboPort_->currentText().left(5));
        rs.setValue(QStringLiteral("Szybkosc"), cboSpeed_->currentText().left(6));
        // Text that is not a number converts to 0, so it is stored as 1, and so is a number
        // outside 1 to 3, such as 7.
        const int telefon = cboTelefon_->currentText().toInt();
        rs.setValue(QStringLiteral("Telefon"), telefon >= 1 && telefon <= 3 ? telefon : 1);
        // Only "T" is read back as tone dialling; an unticked box stores an empty text.
        rs.setValue(QStringLiteral("Tonowe"), chkTone_->isChecked() ? QStringLiteral("T") : QString());
        rs.setValue(QStringLiteral("Hangup"), txtHangup_->text());
        rs.setValue(QStringLiteral("Nazwa"), txtNazwa_->text());
        rs.Update();
        // Reached only after the update succeeded: an exception skips these lines, and the window
        // stays in editing with the typed values.
        DodawanieModemu_ = EdycjaModemu_ = false;
        odswiez();
        DataGrid1_->setFocus();
    });
}

// The pending change is dropped before the recordset moves back to the remembered row, and the
// flags are cleared before the refresh so that the grid and the buttons return to their normal
// state.
void frmModemy::cmdAnuluj_Click() {
    db::Recordset& rs = modemy();
    rs.CancelUpdate();
    if (ZakladkaModemu_.isValid()) rs.setBookmark(ZakladkaModemu_);
    DodawanieModemu_ = EdycjaModemu_ = false;
    odswiez();
    DataGrid1_->setFocus();
}

void frmModemy::cmdWybierz_Click() {
    db::Recordset& rs = modemy();
    // With no current row nothing is set, and the window still closes, so the operator is not held
    // in an empty list.
    if (!rs.Bof() && !rs.Eof()) {
        // The phone choice and the modem settings both come from the current row, so they must be
        // taken before `accept` lets the caller close the recordset.
        PrzestawTelefony(static_cast<int>(rs.liczba(QStringLiteral("Telefon"))));
        UstawModem(rs);
    }
    accept();
}

// The window is passed as a callback, so `WybierzModem` decides whether it is shown at all.
void WybierzModemZOknem(QWidget* rodzic) {
    WybierzModem(db::Env().dbBaza(), [rodzic] {
        frmModemy okno(rodzic);
        formy::PokazModalnie(okno);
        if (db::Env().rsdatModemy().otwarty()) db::Env().rsdatModemy().Close();
    });
}

void PokazListeModemow(QWidget* rodzic) {
    // Turned off before the window is built, since the constructor already sets the buttons by it;
    // closing the list then chooses no modem.
    G().TrybWyboruModemu = false;
    frmModemy okno(rodzic);
    formy::PokazModalnie(okno);
    if (db::Env().rsdatModemy().otwarty()) db::Env().rsdatModemy().Close();
}

} // namespace klient::transmisja
