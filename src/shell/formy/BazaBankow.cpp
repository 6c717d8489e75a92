/*
 * Shows the bank directory in a grid, with stepping and searching. Buttons and keys work on one
 * shared recordset, rsdatBanki: a command moves its current row, then pokazBiezacy brings the grid
 * to that row. The constructor opens the recordset if needed and done closes it.
 */
#include "shell/formy/BazaBankow.h"

#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace klient::shell {

namespace {
const QString Podpis = QStringLiteral("Baza banków");

// A QToolButton takes no focus from a mouse click, so the grid keeps the keyboard after an arrow
// is clicked.
QToolButton* strzalka(QWidget* rodzic, const QString& nazwa, const QString& tekst, const QString& podpowiedz) {
    auto* b = new QToolButton(rodzic);
    b->setObjectName(nazwa);
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    b->setMinimumSize(32, 26);
    return b;
}
} // namespace

frmBazaBankow::frmBazaBankow(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmBazaBankow"));
    setWindowTitle(Podpis);
    // CustomizeWindowHint drops the default title bar buttons, and only the title and the close
    // button are asked for again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    db::EnvTQ& env = db::Env();
    if (!env.rsdatBanki().otwarty()) env.datBanki();

    model_ = new db::RecordsetModel(env.rsdatBanki(), this);
    model_->ustawKolumny({{QStringLiteral("numer"), QStringLiteral("Numer banku")},
                          {QStringLiteral("nazwa"), QStringLiteral("Nazwa banku")}});
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);
    grdDataGrid_->horizontalHeader()->setStretchLastSection(true);
    grdDataGrid_->setColumnWidth(0, 100);
    grdDataGrid_->setMinimumSize(560, 360);
    grdDataGrid_->installEventFilter(this);

    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* cmdFirst = strzalka(picButtons, QStringLiteral("cmdFirst"), QStringLiteral("|◀"), QStringLiteral("Pierwszy"));
    auto* cmdPrevious = strzalka(picButtons, QStringLiteral("cmdPrevious"), QStringLiteral("◀"), QStringLiteral("Poprzedni"));
    auto* cmdNext = strzalka(picButtons, QStringLiteral("cmdNext"), QStringLiteral("▶"), QStringLiteral("Następny"));
    auto* cmdLast = strzalka(picButtons, QStringLiteral("cmdLast"), QStringLiteral("▶|"), QStringLiteral("Ostatni"));
    auto* cmdSzukaj = new QPushButton(QStringLiteral("&Szukaj"), picButtons);
    cmdSzukaj->setObjectName(QStringLiteral("cmdSzukaj"));
    // An auto-default button would answer Enter while it has the focus; with this off, Enter goes
    // to OK.
    cmdSzukaj->setAutoDefault(false);
    auto* cmdClose = new QPushButton(QStringLiteral("&OK"), picButtons);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    auto* pasek = new QHBoxLayout(picButtons);
    pasek->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(cmdFirst), static_cast<QWidget*>(cmdPrevious),
                       static_cast<QWidget*>(cmdNext), static_cast<QWidget*>(cmdLast)})
        pasek->addWidget(w);
    pasek->addStretch();
    pasek->addWidget(cmdSzukaj);
    pasek->addWidget(cmdClose);

    connect(cmdFirst, &QToolButton::clicked, this, &frmBazaBankow::cmdFirst_Click);
    connect(cmdPrevious, &QToolButton::clicked, this, &frmBazaBankow::cmdPrevious_Click);
    connect(cmdNext, &QToolButton::clicked, this, &frmBazaBankow::cmdNext_Click);
    connect(cmdLast, &QToolButton::clicked, this, &frmBazaBankow::cmdLast_Click);
    connect(cmdSzukaj, &QPushButton::clicked, this, &frmBazaBankow::cmdSzukaj_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* l = new QVBoxLayout(this);
    l->addWidget(grdDataGrid_, 1);
    l->addWidget(picButtons);
    pokazBiezacy();
    KursorNormalny();
}

frmBazaBankow::~frmBazaBankow() = default;

db::Recordset& frmBazaBankow::rs() const { return model_->recordset(); }

// accept, reject and the title bar's close button all come through here, so the shared recordset
// is closed whichever way the dialog ends. The model is refreshed after the close because it still
// refers to that recordset.
void frmBazaBankow::done(int r) {
    KursorNormalny();
    if (db::Env().rsdatBanki().otwarty()) db::Env().rsdatBanki().Close();
    model_->odswiez();
    QDialog::done(r);
}

void frmBazaBankow::pokazBiezacy() { formy::PokazBiezacyWiersz(*grdDataGrid_, *model_); }

void frmBazaBankow::cmdFirst_Click() {
    zObsluga(Podpis, [&] {
        if (!rs().Bof()) rs().MoveFirst();
    });
    pokazBiezacy();
}

void frmBazaBankow::cmdLast_Click() {
    zObsluga(Podpis, [&] {
        if (!rs().Eof()) rs().MoveLast();
    });
    pokazBiezacy();
}

void frmBazaBankow::cmdNext_Click() {
    zObsluga(Podpis, [&] {
        if (!rs().Eof()) rs().MoveNext();
        // On the last of 3 rows MoveNext reaches Eof; the beep tells the operator so and MoveLast
        // returns to row 3. The count is checked because an empty table is at Eof with no row to
        // return to.
        if (rs().RecordCount() > 0 && rs().Eof()) {
            Beep();
            rs().MoveLast();
        }
    });
    pokazBiezacy();
}

void frmBazaBankow::cmdPrevious_Click() {
    zObsluga(Podpis, [&] {
        if (!rs().Bof()) rs().MovePrevious();
        if (rs().RecordCount() > 0 && rs().Bof()) {
            Beep();
            rs().MoveFirst();
        }
    });
    pokazBiezacy();
}

void frmBazaBankow::cmdSzukaj_Click() {
    db::Recordset& r = rs();
    // Without a current row there is no place to bookmark and nothing to search.
    if (r.Bof() || r.Eof()) return;
    const db::Zakladka byl = r.Bookmark();
    G().TytulDialogu = QStringLiteral("Podaj numer lub nazwę banku:");
    G().TekstDialogu.clear();
    Klepsydra();
    {
        formy::frmPytanie pytanie(this);
        formy::PokazModalnie(pytanie);
    }
    KursorNormalny();
    const QString tekst = G().TekstDialogu;
    if (tekst.isEmpty()) return;
    zObsluga(Podpis, [&] {
        r.MoveFirst();
        // The first character decides the search, and the check above ensures there is one. "102"
        // must equal a whole bank number, while "ban" finds the first name beginning with it in
        // either case.
        if (QStringLiteral("1234567890").contains(tekst.at(0))) {
            r.Find(QStringLiteral("numer = ?"), {tekst});
        } else {
            // The beginning of the name, taken literally (no wildcard in the typed text).
            while (!r.Eof() && !r.tekst(QStringLiteral("nazwa")).startsWith(tekst, Qt::CaseInsensitive)) r.MoveNext();
        }
        if (r.Eof()) {
            Beep();
            MsgBox(QStringLiteral("Brak takiego banku !"), Przyciski::OK, Ikona::Informacja);
            // A failed search leaves the recordset at Eof, so the row from before the search is
            // made current again.
            r.setBookmark(byl);
        }
    });
    pokazBiezacy();
}

bool frmBazaBankow::klawisz(QKeyEvent* e) {
    // Ctrl must be the only modifier: Ctrl+Up goes to the first row, but Ctrl+Shift+Up moves just
    // one row back.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    switch (e->key()) {
    // Escape ends with accept, as OK does; QDialog's own handling would reject.
    case Qt::Key_Escape: accept(); return true;
    case Qt::Key_F3: cmdSzukaj_Click(); return true;
    case Qt::Key_Home: cmdFirst_Click(); return true;
    case Qt::Key_End: cmdLast_Click(); return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        if (ctrl) cmdFirst_Click();
        else cmdPrevious_Click();
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (ctrl) cmdLast_Click();
        else cmdNext_Click();
        return true;
    default: return false;
    }
}

bool frmBazaBankow::eventFilter(QObject* o, QEvent* e) {
    // The grid would use the arrows, Home and End for its own selection, so they are taken before
    // it sees them. Returning true stops the event here; other keys still reach the grid.
    if (o == grdDataGrid_ && e->type() == QEvent::KeyPress && klawisz(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void frmBazaBankow::keyPressEvent(QKeyEvent* e) {
    // Serves the same keys when a button has the focus. The rest go to QDialog, which lets Enter
    // press the default button.
    if (!klawisz(e)) QDialog::keyPressEvent(e);
}

} // namespace klient::shell
