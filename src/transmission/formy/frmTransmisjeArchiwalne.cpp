/*
 * Shows the archive of transmissions as a grid over the shared result set, with a frame describing
 * the current record. The grid, the frame and the commands all work from the record on which that
 * set stands, so whatever moves or re-reads the set has to refresh the model and the description
 * afterwards. Szczegoly turns a cell's column into a message, a list or a window, handing its
 * values over in G() and starting it through a callback in okna_. obrobPonownie runs the stored
 * answer again under the lock and then finds its row once more. PokazTransmisjeArchiwalne checks
 * the right and shows the window modally.
 */
#include "transmission/formy/frmTransmisjeArchiwalne.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "db/EnvTQ.h"
#include "db/RecordsetModel.h"
#include "transfers/WidokiList.h"
#include "transmission/ArchiwumTransmisji.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/StanWysylki.h"
#include "transmission/formy/UslugiSesji.h"
#include "transfers/Blokada.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::transmisja {

// The set must be open before the model is built on it, and the fields and the status label must
// exist before pokazOpis first runs. That is why the current row is chosen only at the end.
frmTransmisjeArchiwalne::frmTransmisjeArchiwalne(OknaArchiwum okna, QWidget* rodzic)
    : QDialog(rodzic), okna_(std::move(okna)) {
    setObjectName(QStringLiteral("frmTransmisjeArchiwalne"));
    setWindowTitle(QStringLiteral("Transmisje archiwalne"));
    KursorNormalny();
    // The shared set outlives the window: read the table again at every opening, so that
    // a transmission made since the last one is listed.
    if (!transmisje().otwarty()) db::Env().datTransmisje();
    else transmisje().Requery();

    auto* menu = new QMenuBar(this);
    QAction* zamknij = menu->addAction(QStringLiteral("&Zamknij"));
    zamknij->setObjectName(QStringLiteral("mnuZamknij"));
    connect(zamknij, &QAction::triggered, this, &QDialog::reject);
    // The stored answer of a transmission whose processing stopped, applied again.
    mnuObrobkaPonowna_ = menu->addAction(QStringLiteral("&Obróbka ponowna"));
    mnuObrobkaPonowna_->setObjectName(QStringLiteral("mnuObrobkaPonowna"));
    // Disabled until pokazOpis has found a current row whose processing can be run again.
    mnuObrobkaPonowna_->setEnabled(false);
    connect(mnuObrobkaPonowna_, &QAction::triggered, this, &frmTransmisjeArchiwalne::obrobPonownie);

    model_ = new db::RecordsetModel(transmisje(), this);
    std::vector<db::RecordsetModel::Kolumna> kolumny;
    // The headings go through UTF-8 because Latin-1 would garble Polish letters; the field names
    // are converted as Latin-1.
    for (const KolumnaArchiwum& k : KolumnyArchiwum)
        kolumny.push_back({QString::fromLatin1(k.pole), QString::fromUtf8(k.naglowek)});
    // Sized for what they hold, a time and counts of transfers and orders (their types
    // allow eight characters), so that every column is in sight on a screen 1024 wide.
    for (db::RecordsetModel::Kolumna& k : kolumny) {
        if (k.pole == QLatin1String("Czas")) k.wzor = QStringLiteral("00:00:00");
        // The match is by the start of the field name, so one pattern of five digits serves each
        // column of transfers and of orders.
        if (k.pole.startsWith(QLatin1String("Przelewy")) || k.pole.startsWith(QLatin1String("Zlecenia"))) k.wzor = QStringLiteral("00000");
    }
    model_->ustawKolumny(kolumny);
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    // The grid holds the focus, so F4 and Escape arrive there first; the filter brings them to the
    // window.
    DataGrid1_->installEventFilter(this);
    formy::DzialanieSiatki(*DataGrid1_, [this](const QModelIndex& i) { Szczegoly(i.column()); }, formy::Zaznaczenie::Komorka);
    // Connected before the fields that pokazOpis writes to are created. This holds because the
    // constructor sets the current index only after the last of them is made.
    connect(DataGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { pokazOpis(); });

    auto* ramka = new QGroupBox(QStringLiteral("Opis transmisji"), this);
    ramka->setObjectName(QStringLiteral("Frame1"));
    auto* pola = new QFormLayout(ramka);
    // Makes a field that only displays: read-only, and without focus, so that Tab does not stop on
    // it and the keyboard stays with the grid.
    auto tylkoOdczyt = [ramka](const char* nazwa) {
        QLineEdit* p = formy::pole(ramka, QString::fromLatin1(nazwa));
        p->setReadOnly(true);
        p->setFocusPolicy(Qt::NoFocus);
        return p;
    };
    txtNumer_ = tylkoOdczyt("txtNumer");
    txtWersja_ = tylkoOdczyt("txtWersja");
    txtCzas_ = tylkoOdczyt("txtCzas");
    txtOpis_ = tylkoOdczyt("txtOpis");
    chkBazaBankow_ = formy::znacznik(ramka, QStringLiteral("chkBazaBankow"), QStringLiteral("Pobrano bazę banków"));
    // Disabled because it only mirrors the record; pokazOpis sets its state.
    chkBazaBankow_->setEnabled(false);
    pola->addRow(QStringLiteral("Nr transmisji:"), txtNumer_);
    pola->addRow(QStringLiteral("Wersja:"), txtWersja_);
    pola->addRow(QStringLiteral("Czas połączenia:"), txtCzas_);
    pola->addRow(QStringLiteral("Opis:"), txtOpis_);
    pola->addRow(QString(), chkBazaBankow_);

    auto* uklad = new QVBoxLayout(this);
    uklad->setMenuBar(menu);
    uklad->addWidget(DataGrid1_, 1);
    uklad->addWidget(ramka);
    // Why "&Obróbka ponowna" is not offered for the current row, where the operator reads it.
    auto* pasek = new QStatusBar(this);
    pasek->setObjectName(QStringLiteral("sbrStatus"));
    pasek->setSizeGripEnabled(false);
    lblObrobkaPonowna_ = formy::etykieta(pasek, QStringLiteral("lblObrobkaPonowna"), QString());
    // The reason can be longer than the window is wide, so it wraps.
    lblObrobkaPonowna_->setWordWrap(true);
    pasek->addWidget(lblObrobkaPonowna_, 1);
    uklad->addWidget(pasek);
    // At least 760 wide, more if the layout asks for it: a hint of 700 gives 760, a hint of 900
    // gives 900. The height starts at 460 either way.
    resize(qMax(760, sizeHint().width()), 460);

    PrzetworzZdarzenia();
    // The move is skipped for an empty set, which has no last record. The model is refreshed after
    // it because it was built while the set stood elsewhere.
    if (transmisje().RecordCount() > 0) transmisje().MoveLast();
    model_->odswiez();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    const int wiersz = model_->biezacyWiersz();
    // A negative row means that there is no current one, and then no index is set.
    if (wiersz >= 0) DataGrid1_->setCurrentIndex(model_->index(wiersz, 0));
    // Called directly as well, since currentRowChanged is not emitted when there is no row to
    // select or when the row was already current.
    pokazOpis();
    DataGrid1_->setFocus();
}

frmTransmisjeArchiwalne::~frmTransmisjeArchiwalne() = default;

// Returns the shared set itself, not a copy: moving, re-reading or closing it here is seen by its
// other users.
db::Recordset& frmTransmisjeArchiwalne::transmisje() const { return db::Env().rsdatTransmisje(); }

// Copies the current record into the frame and decides whether the processing can be run again.
// With the set closed, empty or standing outside its records, the fields are blanked, the box is
// unticked and the command is disabled.
void frmTransmisjeArchiwalne::pokazOpis() {
    const db::Recordset& rs = transmisje();
    const bool jest = rs.otwarty() && !rs.Bof() && !rs.Eof();
    txtNumer_->setText(jest ? TekstWartosci(rs.value(QStringLiteral("Numer_transmisji"))) : QString());
    txtWersja_->setText(jest ? rs.tekst(QStringLiteral("Wersja")) : QString());
    txtCzas_->setText(jest ? TekstWartosci(rs.value(QStringLiteral("Czas_polaczenia"))) : QString());
    txtOpis_->setText(jest ? rs.tekst(QStringLiteral("Opis")) : QString());
    chkBazaBankow_->setChecked(jest && rs.flaga(QStringLiteral("Baza_bankow")));
    // A processing that stopped, before the row was completed or after it (the bank's
    // tables), can be run again from its stored answer: offered only where it can run.
    const qint64 numer = jest ? static_cast<qint64>(rs.rzeczywista(QStringLiteral("Numer_transmisji"))) : 0;
    // An empty reason means that the run is possible. It is empty without a record too, so the
    // line that enables the command has to test jest as well.
    const QString dlaczegoNie = jest ? DlaczegoNieMoznaDokonczyc(db::Env().dbBaza(), numer) : QString();
    mnuObrobkaPonowna_->setEnabled(jest && dlaczegoNie.isEmpty());
    lblObrobkaPonowna_->setText(dlaczegoNie.isEmpty() ? QString() : QStringLiteral("Obróbka ponowna: ") + dlaczegoNie);
}

// Applies the stored answer of the current transmission again. It leaves early without a record,
// without right 9 or when the lock is not obtained; after that the steps below run whether the
// processing was refused or carried out.
void frmTransmisjeArchiwalne::obrobPonownie() {
    zObsluga(windowTitle() + QStringLiteral(" mnuObrobkaPonowna_Click"), [&] {
        const db::Recordset& rs = transmisje();
        if (!rs.otwarty() || rs.Bof() || rs.Eof() || !Mamprawo(9, true)) return;
        // Copied out now because rs is the shared set: after the re-reading below its current
        // record may be another, and this number is what finds the row again.
        const qint64 numer = static_cast<qint64>(rs.rzeczywista(QStringLiteral("Numer_transmisji")));
        if (!przelewy::ZajmijBlokade()) return;
        // What was offered may have changed meanwhile (the start, a transmission).
        if (const QString dlaczegoNie = DlaczegoNieMoznaDokonczyc(db::Env().dbBaza(), numer); !dlaczegoNie.isEmpty())
            MsgBox(dlaczegoNie, Przyciski::OK, Ikona::Informacja);
        else
            zObsluga(windowTitle() + QStringLiteral(" ObrobPonownie"), [&] { ObrobPonownieTransmisje(this, numer); });
        // Placed after both branches, so that a refusal ends the same way as a run. The inner
        // zObsluga keeps an error handled there from skipping this and the re-reading.
        przelewy::JestTransmisja(false, true);
        // The run wrote the transmission's row: read it again, staying on it.
        db::Recordset& wiersze = transmisje();
        wiersze.Requery();
        // If the transmission is no longer in the set, the last record becomes current; an empty
        // set is left as it is.
        if (!wiersze.Find(QStringLiteral("Numer_transmisji = ?"), {numer}) && wiersze.RecordCount() > 0)
            wiersze.MoveLast();
        model_->odswiez();
        formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
        pokazOpis();
    });
}

// Resets the list settings in G() first, so that a filter or mode left by an earlier list does not
// affect the one opened here. Then it acts on the kind of details found for the column.
void frmTransmisjeArchiwalne::Szczegoly(int kolumna) {
    zObsluga(windowTitle() + QStringLiteral(" DataGrid1_DblClick"), [&] {
        Globalne& g = G();
        g.ListaDoWyslania = false;
        g.FiltrListy.clear();
        g.ListaZrealizowanych = false;
        using R = SzczegolyTransmisji::Rodzaj;
        // Qualified because inside the class the plain name finds this method, which hides the
        // free function.
        SzczegolyTransmisji s = transmisja::Szczegoly(transmisje(), kolumna);
        switch (s.rodzaj) {
        case R::Nic:
            return;
        case R::Komunikat:
            MsgBox(s.komunikat);
            return;
        case R::Przelewy:
            // The view is narrowed by rights 13 and 1 and the operator's number before it is
            // opened, so the list starts already limited to what the operator may see.
            przelewy::OgraniczDostep(s.widok, Mamprawo(13, false), Mamprawo(1, false), g.NumerOperatora);
            przelewy::OtworzWidok(s.widok, QStringLiteral("datPrzelewy"));
            if (okna_.listaPrzelewow) okna_.listaPrzelewow();
            return;
        case R::Zlecenia: {
            if (!Mamprawo(8, true)) return;
            // The orders get their view here, once right 8 is confirmed. It is built from the
            // column, the transmission's number, the stamp made of its date and time, right 1 and
            // the operator.
            s.widok = WidokZlecenTransmisji(kolumna, transmisje().rzeczywista(QStringLiteral("Numer_transmisji")),
                                            StempelTransmisji(transmisje().data(QStringLiteral("Data")),
                                                              transmisje().tekst(QStringLiteral("Czas"))),
                                            Mamprawo(1, false), g.NumerOperatora);
            przelewy::OtworzWidok(s.widok, QStringLiteral("datZlecenia"));
            if (okna_.listaZlecen) okna_.listaZlecen();
            // Closed when the callback returns; the test covers a set that is closed already.
            if (db::Env().rsdatZlecenia().otwarty()) db::Env().rsdatZlecenia().Close();
            return;
        }
        case R::Tekst:
            g.TrybOkna = s.trybOkna;
            g.TekstDialogu = s.tytul;
            g.TekstOkna = s.tekst;
            if (okna_.tekst) okna_.tekst();
            return;
        // TekstDialogu carries the text here, while in the case above it carries the title. Both
        // cases fill G() before the callback, which takes no arguments.
        case R::Pliki:
            g.TrybOkna = s.trybOkna;
            g.TytulDialogu = s.tytul;
            g.TekstDialogu = s.tekst;
            if (okna_.pliki) okna_.pliki();
            return;
        }
    });
    // The returns in the switch leave only the lambda, so the grid is refreshed after them too.
    model_->odswiez();
}

// F4 is consumed even when there is no current record; other keys go to QDialog.
void frmTransmisjeArchiwalne::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        const db::Recordset& rs = transmisje();
        if (rs.otwarty() && !rs.Bof() && !rs.Eof())
            JestPlik(PlikArchiwum(QLatin1Char('b'), rs.rzeczywista(QStringLiteral("Numer_transmisji"))), true);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returning true keeps F4 and Escape from the grid. Its other keys, Enter among them, pass through
// to it.
bool frmTransmisjeArchiwalne::eventFilter(QObject* o, QEvent* e) {
    if (o == DataGrid1_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            if (k->key() == Qt::Key_Escape) reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The flag is cleared before the right is checked, so a refused call resets it as well.
void PokazTransmisjeArchiwalne(QWidget* rodzic, OknaArchiwum okna) {
    G().ListaDoWyslania = false;
    if (!Mamprawo(3, true)) return;
    frmTransmisjeArchiwalne okno(std::move(okna), rodzic);
    formy::PokazModalnie(okno);
}

} // namespace klient::transmisja
