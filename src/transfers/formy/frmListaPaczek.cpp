/*
 * Shows the packages in a grid over the shared result set rsdatPaczki and runs the package
 * commands on its current row. frmListaPaczek reads that row through biezacy(), calls a function
 * on the database, then reopens the set with OdswiezPaczki and, where the same row is wanted,
 * returns to it with naNumer. cmdIdentyfikator_Click opens frmNazwaPaczki, which works on the same
 * current row and exchanges the name through the global TekstDialogu. OK passes the row to
 * OddajPaczke before done() closes the set, so these two steps cannot be swapped.
 */
#include "transfers/formy/frmListaPaczek.h"

#include "common/Parametry.h"
#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Modalne.h"
#include "transfers/Paczki.h"
#include "common/formy/Siatka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::przelewy {

namespace {

// Shown for a package without an account. Combo1_Validate turns it back into an empty string
// before comparing and storing, so this text is not written as an account.
const QString BrakWybranego = QStringLiteral("BRAK WYBRANEGO");
const QString Polecenie = QStringLiteral("datPaczki");

db::Recordset& paczki() { return db::Env().rsdatPaczki(); }

} // namespace

frmListaPaczek::frmListaPaczek(OknaListy okna, QWidget* rodzic) : QDialog(rodzic), okna_(std::move(okna)) {
    setObjectName(QStringLiteral("frmListaPaczek"));
    setWindowTitle(QStringLiteral("Lista paczek"));
    const Globalne& g = G();
    auto& env = db::Env();

    model_ = new db::RecordsetModel(paczki(), this);
    model_->ustawKolumny({{QStringLiteral("NazwaOperatora"), QStringLiteral("Operator")},
                          {QStringLiteral("Nazwa"), QStringLiteral("Identyfikator paczki")},
                          {QStringLiteral("Numer"), QStringLiteral("Numer")},
                          {QStringLiteral("Data"), QStringLiteral("Data")},
                          {QStringLiteral("Zamknieta"), QStringLiteral("Zamknięta")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    connect(DataGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { wierszZmieniony(); });

    auto* ramka = new QGroupBox(this);
    auto* lr = new QHBoxLayout(ramka);
    lr->addWidget(new QLabel(QStringLiteral("Rachunek paczki:"), ramka));
    Combo1_ = new QComboBox(ramka);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->setEditable(true);
    Combo1_->setInsertPolicy(QComboBox::NoInsert);
    Combo1_->installEventFilter(this);
    lr->addWidget(Combo1_, 1);

    auto* cmdDodaj = formy::przycisk(this, QStringLiteral("cmdDodaj"), QStringLiteral("&Dodaj"));
    auto* cmdUsun = formy::przycisk(this, QStringLiteral("cmdUsun"), QStringLiteral("&Usuń"));
    auto* cmdSumuj = formy::przycisk(this, QStringLiteral("cmdSumuj"), QStringLiteral("&Sumuj"));
    auto* cmdIdentyfikator = formy::przycisk(this, QStringLiteral("cmdIdentyfikator"), QStringLiteral("&Identyfikator"));
    auto* cmdZamknij = formy::przycisk(this, QStringLiteral("cmdZamknijPaczke"), QStringLiteral("&Zamknij paczkę"));
    auto* cmdOK = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    auto* cmdAnuluj = formy::przycisk(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Anuluj"));
    // The command runs inside polecenie so that an exception is reported there and does not travel
    // into Qt's event loop, which does not support exceptions from slots.
    connect(cmdDodaj, &QPushButton::clicked, this, [this] { polecenie("cmdDodaj_Click", [this] { cmdDodaj_Click(); }); });
    connect(cmdUsun, &QPushButton::clicked, this, [this] { polecenie("cmdUsun_Click", [this] { cmdUsun_Click(); }); });
    connect(cmdSumuj, &QPushButton::clicked, this, [this] { polecenie("Sumuj", [this] { cmdSumuj_Click(); }); });
    connect(cmdIdentyfikator, &QPushButton::clicked, this,
            [this] { polecenie("cmdIdentyfikator_Click", [this] { cmdIdentyfikator_Click(); }); });
    connect(cmdZamknij, &QPushButton::clicked, this,
            [this] { polecenie("cmdZamknijPaczke_Click", [this] { cmdZamknijPaczke_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    auto* przyciski = new QHBoxLayout;
    for (QPushButton* b : {cmdDodaj, cmdUsun, cmdSumuj, cmdIdentyfikator, cmdZamknij, cmdOK, cmdAnuluj}) przyciski->addWidget(b);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(DataGrid1_, 1);
    uklad->addWidget(ramka);
    uklad->addLayout(przyciski);

    // Load.
    polecenie("Form_Load", [&] {
        // The entries added here are the whole set Combo1_Validate accepts: the text for no
        // account and the active accounts open to this operator.
        Combo1_->addItem(BrakWybranego);
        db::Zapytanie z = env.dbBaza().przygotuj(QStringLiteral(
            "SELECT r.Rachunek FROM Rachunki r, RachunkiDostepne d WHERE r.NrRach = d.NrRach AND d.Numer = ? "
            "AND r.Aktywne = 1 ORDER BY r.Identyfikator"));
        z.bind(1, static_cast<qint64>(g.NumerOperatora));
        while (z.krok()) Combo1_->addItem(z.tekst(0));
        // In the archive view the changing commands are hidden, and the disabled combo makes
        // Combo1_Validate pass without writing.
        if (!g.ListaDoWyslania) {
            for (QPushButton* b : {cmdIdentyfikator, cmdUsun, cmdDodaj, cmdZamknij}) b->setVisible(false);
            Combo1_->setEnabled(false);
        }
        const TekstPaczek t = ZapytaniePaczek(g.ListaDoWyslania, g.ListaDoWyslania && Mamprawo(14, false), g.NumerOperatora);
        // The set is closed before its command text changes; OdswiezPaczki then opens it with the
        // new text and parameters.
        if (paczki().otwarty()) paczki().Close();
        env.ustawTekstPolecenia(Polecenie, t.sql, t.parametry);
        OdswiezPaczki();
        if (g.NumerPaczki != 0) naNumer(g.NumerPaczki);
    });
    resize(640, 360);
}

template <class F>
void frmListaPaczek::polecenie(const char* nazwa, F f) {
    try {
        f();
    } catch (...) {
        // std::current_exception() has a value only while the exception is being handled, so it is
        // taken inside the catch block. The reported label reads, for example, "Lista paczek
        // cmdUsun_Click".
        ObslugaBledu(windowTitle() + QLatin1Char(' ') + QLatin1String(nazwa), std::current_exception());
    }
}

// Gives the number of the current package, or 0 when the set is closed, empty, or standing before
// or after its rows. The commands take 0 as nothing to do.
qint64 frmListaPaczek::biezacy() const {
    const db::Recordset& r = paczki();
    return r.otwarty() && !r.Bof() && !r.Eof() ? r.liczba(QStringLiteral("Numer")) : 0;
}

void frmListaPaczek::naNumer(qint64 numer) {
    db::Recordset& r = paczki();
    if (r.RecordCount() == 0) return;
    r.MoveFirst();
    // The search starts from the first row. When the number is no longer in the list, the first
    // row becomes current again, so the set does not stay past its end.
    if (!r.Find(QStringLiteral("Numer = ?"), {numer})) r.MoveFirst();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    // Called directly because the selection model sends no row change signal when the grid already
    // stands on the row with that index.
    wierszZmieniony();
}

// Reopening reads the packages afresh and gives up the old position, so a caller that wants the
// same package keeps its number and calls naNumer afterwards.
void frmListaPaczek::OdswiezPaczki() {
    db::Recordset& r = paczki();
    if (r.otwarty()) r.Close();
    db::Env().datPaczki();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    wierszZmieniony();
}

void frmListaPaczek::wierszZmieniony() {
    // The reset comes first, so that a package without an account, or no row at all, does not keep
    // showing the account of the previous row.
    Combo1_->setCurrentText(BrakWybranego);
    if (biezacy() == 0) return;
    const QString r = paczki().tekst(QStringLiteral("Rachunek"));
    if (!r.isEmpty()) Combo1_->setCurrentText(r);
}

void frmListaPaczek::cmdDodaj_Click() {
    DodajPaczke(db::Env().dbBaza());
    OdswiezPaczki();
    // The name is asked for the row that is current after the refresh, so the refresh has to come
    // before it.
    cmdIdentyfikator_Click();
}

void frmListaPaczek::cmdUsun_Click() {
    const qint64 n = biezacy();
    if (n == 0) return;
    UsunPaczke(db::Env().dbBaza(), n);
    OdswiezPaczki();
}

void frmListaPaczek::cmdSumuj_Click() {
    if (const qint64 n = biezacy()) Sumuj(db::Env().dbBaza(), n, false);
}

void frmListaPaczek::cmdIdentyfikator_Click() {
    const qint64 n = biezacy();
    if (n == 0) return;
    Globalne& g = G();
    g.TekstDialogu = paczki().tekst(QStringLiteral("Nazwa"));
    frmNazwaPaczki okno(okna_, this);
    formy::PokazModalnie(okno);
    // An empty TekstDialogu means a cancelled dialog or an emptied name; either way the stored
    // name is kept. The list is still refreshed, because accept() of the name dialog may already
    // have set the Place mark.
    if (g.TekstDialogu.isEmpty()) {
        OdswiezPaczki();
        naNumer(n);
        return;
    }
    ZmienNazwePaczki(db::Env().dbBaza(), n, g.TekstDialogu);
    OdswiezPaczki();
    naNumer(n);
}

void frmListaPaczek::cmdZamknijPaczke_Click() {
    const qint64 n = biezacy();
    if (n == 0) return;
    ZamknijPaczke(db::Env().dbBaza(), n);
    OdswiezPaczki();
}

void frmListaPaczek::cmdOK_Click() {
    // Enter can press the default OK while the focus stays in the combo, so the check cannot rely
    // on FocusOut alone.
    if (!Combo1_Validate()) return;
    OddajPaczke(paczki());
    accept();
}

bool frmListaPaczek::Combo1_Validate() {
    const QString t = Combo1_->currentText();
    // Empty text passes and leaves the stored account as it is; to remove an account the user
    // picks BRAK WYBRANEGO. A text missing from the list is emptied, gets the focus back and stops
    // OK.
    if (t.isEmpty() || !Combo1_->isEnabled()) return true;
    if (Combo1_->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        Combo1_->setCurrentText(QString());
        Combo1_->setFocus();
        return false;
    }
    const qint64 n = biezacy();
    if (n == 0) return true;
    const QString nowy = t == BrakWybranego ? QString() : t;
    // For a package without an account the text BRAK WYBRANEGO becomes an empty string and equals
    // the stored one, so leaving the combo without a change writes nothing.
    if (nowy == paczki().tekst(QStringLiteral("Rachunek"))) return true;
    polecenie("Combo1_Validate", [&] {
        UstawRachunekPaczki(db::Env().dbBaza(), n, nowy);
        OdswiezPaczki();
        naNumer(n);
    });
    return true;
}

bool frmListaPaczek::eventFilter(QObject* o, QEvent* e) {
    // Returning true withholds the event from the combo, after Combo1_Validate has already put the
    // focus back on it.
    if (o == Combo1_ && e->type() == QEvent::FocusOut && !Combo1_Validate()) return true;
    return QDialog::eventFilter(o, e);
}

void frmListaPaczek::done(int r) {
    // Runs for OK, Anuluj and closing the window alike. The model is refreshed after the close so
    // that the grid drops the rows of the closed set.
    if (paczki().otwarty()) paczki().Close();
    model_->odswiez();
    QDialog::done(r);
}

// --- frmNazwaPaczki ----------------------------------------------------------------------

frmNazwaPaczki::frmNazwaPaczki(OknaListy okna, QWidget* rodzic) : QDialog(rodzic), okna_(std::move(okna)) {
    setObjectName(QStringLiteral("frmNazwaPaczki"));
    Globalne& g = G();
    setWindowTitle(g.TytulDialogu.isEmpty() ? QStringLiteral("Nazwa paczki") : g.TytulDialogu);
    auto* ramka = new QGroupBox(QStringLiteral("Nazwa paczki"), this);
    auto* l = new QVBoxLayout(ramka);
    txtPytanie_ = new QLineEdit(g.TekstDialogu, ramka);
    txtPytanie_->setObjectName(QStringLiteral("txtPytanie"));
    txtPytanie_->selectAll();
    Check1_ = new QCheckBox(QStringLiteral("Paczka zbiorcza z rachunku poufnego"), ramka);
    Check1_->setObjectName(QStringLiteral("Check1"));
    auto* glowny = new QGroupBox(QStringLiteral("Rachunek główny"), ramka);
    auto* lg = new QHBoxLayout(glowny);
    txtRachunekGlowny_ = new QLineEdit(glowny);
    txtRachunekGlowny_->setObjectName(QStringLiteral("txtRachunekGlowny"));
    txtRachunekGlowny_->setReadOnly(true);
    cmdZmien_ = new QPushButton(QStringLiteral("Zmień"), glowny);
    cmdZmien_->setObjectName(QStringLiteral("cmdZmien"));
    cmdZmien_->setAutoDefault(false);
    lg->addWidget(txtRachunekGlowny_, 1);
    lg->addWidget(cmdZmien_);
    l->addWidget(txtPytanie_);
    l->addWidget(Check1_);
    l->addWidget(glowny);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("CancelButton"));
    anuluj->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ok);
    przyciski->addWidget(anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(ramka);
    uklad->addLayout(przyciski);
    connect(ok, &QPushButton::clicked, this, &frmNazwaPaczki::accept);
    connect(anuluj, &QPushButton::clicked, this, &frmNazwaPaczki::reject);
    connect(cmdZmien_, &QPushButton::clicked, this, &frmNazwaPaczki::cmdZmien_Click);

    // Load.
    KursorNormalny();
    try {
        const db::Recordset& r = paczki();
        const bool jest = r.otwarty() && !r.Bof() && !r.Eof();
        const bool place = jest && r.flaga(QStringLiteral("Place"));
        const bool otwarta = jest && !r.flaga(QStringLiteral("Zamknieta"));
        // The box can be changed only for an open package, with right 13 and when
        // JestRachunekPoufny agrees. The tests run from left to right, so the database is asked
        // last.
        Check1_->setEnabled(otwarta && Mamprawo(13, false) && JestRachunekPoufny(db::Env().dbBaza()));
        Check1_->setChecked(place);
        cmdZmien_->setEnabled(place);
        if (place) txtRachunekGlowny_->setText(CzytajParametr(QStringLiteral("Rachunek główny"), QString()));
    } catch (...) {
        ObslugaBledu(QStringLiteral("frmNazwaPaczki Form_Load"), std::current_exception());
    }
    // Connected after the load, so that setChecked above does not run Check1_Click.
    connect(Check1_, &QCheckBox::toggled, this, &frmNazwaPaczki::Check1_Click);
}

void frmNazwaPaczki::Check1_Click() {
    const bool t = Check1_->isChecked();
    cmdZmien_->setEnabled(t);
    if (t) {
        try {
            txtRachunekGlowny_->setText(CzytajParametr(QStringLiteral("Rachunek główny"), QString()));
        } catch (...) {
            ObslugaBledu(QStringLiteral("frmNazwaPaczki Check1_Click"), std::current_exception());
        }
    }
}

void frmNazwaPaczki::cmdZmien_Click() {
    Globalne& g = G();
    g.TrybOkna = 0;
    g.WybranyRachunek = txtRachunekGlowny_->text();
    pokaz(okna_.wybierzRachunek);
    if (g.WybranyRachunek.isEmpty()) return;
    txtRachunekGlowny_->setText(g.WybranyRachunek);
    try {
        // Stored at once and not in accept(), so Anuluj of this dialog does not take the change
        // back.
        ZapiszParametr(QStringLiteral("Rachunek główny"), g.WybranyRachunek);
    } catch (...) {
        ObslugaBledu(QStringLiteral("frmNazwaPaczki cmdZmien_Click"), std::current_exception());
    }
}

void frmNazwaPaczki::accept() {
    Globalne& g = G();
    // Set before the checks: after an early return the dialog stays open, and then either the next
    // OK overwrites the text or reject() clears it.
    g.TekstDialogu = txtPytanie_->text();
    if (Check1_->isChecked() && txtRachunekGlowny_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("W przypadku paczki z danymi poufnymi musisz wskazać rachunek główny"), Przyciski::OK, Ikona::Stop);
        return;
    }
    const db::Recordset& r = paczki();
    if (r.otwarty() && !r.Bof() && !r.Eof()) {
        try {
            UstawPlacePaczki(db::Env().dbBaza(), r.liczba(QStringLiteral("Numer")), Check1_->isChecked());
        } catch (...) {
            ObslugaBledu(QStringLiteral("frmNazwaPaczki OKButton_Click"), std::current_exception());
            return;
        }
    }
    QDialog::accept();
}

void frmNazwaPaczki::reject() {
    G().TekstDialogu.clear();
    QDialog::reject();
}

void PokazListePaczek(QWidget* rodzic, const OknaListy& okna) {
    frmListaPaczek okno(okna, rodzic);
    formy::PokazModalnie(okno);
}

} // namespace klient::przelewy
