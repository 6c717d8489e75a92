/*
 * A dialog lists the RachKontr rows of one Typ in a grid and, when opened for choosing, hands back
 * the account number of the current row. The row position lives in the record set shared through
 * db::Env(), so the grid, the detail fields, the search and the choice all read the same current
 * record. Uporzadkuj reopens that set in the wanted order, after which the grid and the fields
 * have to be brought back in step with it. The search moves the same position, and accepting
 * copies Rachunek from it into wybrany_.
 */
#include "counterparties/formy/frmRachunkiKontrolowane.h"

#include "common/base/Dialogs.h"
#include "common/base/MaskaRachunku.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "counterparties/Szukanie.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::kontrahenci {
namespace {
db::Recordset& rs() { return db::Env().rsdatKontrolowane(); }
// Pairs of widget object name and column. The constructor creates the fields from this table and
// pokazPola finds them by the same names, so each column listed here must also be in the SELECT of
// Uporzadkuj.
const char* const kPola[][2] = {{"txtNazwa", "Nazwa"}, {"txtNazwa2", "Nazwa_2"}, {"txtAdres", "Adres"}};
} // namespace

frmRachunkiKontrolowane::frmRachunkiKontrolowane(QWidget* rodzic, bool wybor) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmRachunkiKontrolowane"));
    setWindowTitle(QStringLiteral("Rachunki kontrolowane ") + (wybor ? QStringLiteral("US wybór") : QStringLiteral("US")));
    auto* u = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Kolejność w tabeli:"), this));
    auto* wgMiejscowosci = new QRadioButton(QStringLiteral("Miejscowość"), this);
    wgMiejscowosci->setObjectName(QStringLiteral("Option1_0"));
    wgMiejscowosci->setChecked(true);
    auto* wgRachunku = new QRadioButton(QStringLiteral("Rachunek"), this);
    wgRachunku->setObjectName(QStringLiteral("Option1_1"));
    gora->addWidget(wgMiejscowosci);
    gora->addWidget(wgRachunku);
    u->addLayout(gora);
    model_ = new db::RecordsetModel(rs(), this);
    // The mask shapes only the grid column; cmdWybierz_Click reads Rachunek from the record set,
    // not from the grid.
    model_->ustawKolumny({{QStringLiteral("Rachunek"), QStringLiteral("Rachunek"), &MaskaRachunku},
                          {QStringLiteral("Data_od"), QStringLiteral("Ważny od")},
                          {QStringLiteral("Data_do"), QStringLiteral("Ważny do")},
                          {QStringLiteral("Rodzaj"), QStringLiteral("Rodz.")}});
    siatka_ = formy::UtworzSiatke(this, *model_);
    siatka_->setObjectName(QStringLiteral("DataGrid1"));
    u->addWidget(siatka_, 1);
    auto* dol = new QHBoxLayout;
    auto* pola = new QVBoxLayout;
    for (const auto& p : kPola) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(p[0]));
        e->setEnabled(false);
        pola->addWidget(e);
    }
    dol->addLayout(pola, 1);
    auto* wybierz = new QPushButton(wybor ? QStringLiteral("&Wybierz") : QStringLiteral("OK"), this);
    wybierz->setObjectName(QStringLiteral("cmdWybierz"));
    wybierz->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    // Without this, the button would take over Enter from the default one while it has the focus.
    anuluj->setAutoDefault(false);
    anuluj->setVisible(wybor);
    auto* szukaj = new QPushButton(QStringLiteral("F3 szukaj"), this);
    szukaj->setObjectName(QStringLiteral("cmdSzukaj"));
    szukaj->setAutoDefault(false);
    for (QPushButton* b : {wybierz, anuluj, szukaj}) dol->addWidget(b);
    u->addLayout(dol);
    connect(wybierz, &QPushButton::clicked, this, &frmRachunkiKontrolowane::cmdWybierz_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(szukaj, &QPushButton::clicked, this, &frmRachunkiKontrolowane::cmdSzukaj_Click);
    // clicked fires on user action only, so setChecked above starts no query, and one change of
    // order runs one query, where toggled would report both buttons.
    connect(wgMiejscowosci, &QRadioButton::clicked, this, [this] { Uporzadkuj(false); });
    connect(wgRachunku, &QRadioButton::clicked, this, [this] { Uporzadkuj(true); });
    connect(model_, &db::RecordsetModel::biezacyWierszZmieniony, this, [this] { pokazPola(); });
    connect(siatka_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { pokazPola(); });
    // Key presses go to the focused child, so the filter sits on each one to catch F3 anywhere. It
    // must follow the creation of the widgets, as later ones would not be covered.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    Uporzadkuj(false);
}

void frmRachunkiKontrolowane::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    aktywowany_ = true;
}

// The order is part of the query text, so the set is closed, given new text and opened again, with
// "U" as the single argument for the single placeholder. The current row is not kept: the list
// returns to its first record.
void frmRachunkiKontrolowane::Uporzadkuj(bool wgRachunku) {
    zObsluga(windowTitle(), [&] {
        if (rs().otwarty()) rs().Close();
        db::Env().ustawTekstPolecenia(
            QStringLiteral("datKontrolowane"),
            QStringLiteral("SELECT Kod, Adres, Data_do, Data_od, Nazwa, Nazwa_2, Rachunek, Typ, Rodzaj FROM RachKontr "
                           "WHERE (Typ = ?) ORDER BY ")
                + (wgRachunku ? QStringLiteral("Rachunek") : QStringLiteral("Adres")),
            {});
        db::Env().datKontrolowane(QStringLiteral("U"));
        if (rs().RecordCount() > 0) rs().MoveFirst();
        formy::PokazBiezacyWiersz(*siatka_, *model_);
        pokazPola();
        // The constructor's call comes before the first show, when aktywowany_ is still false, so
        // the focus is left alone then.
        if (aktywowany_) siatka_->setFocus();
    });
}

void frmRachunkiKontrolowane::pokazPola() {
    // With an empty or closed set the fields are cleared, so no data of an earlier row stays
    // visible.
    const bool w = rs().otwarty() && !rs().Bof() && !rs().Eof();
    for (const auto& p : kPola) findChild<QLineEdit*>(QLatin1String(p[0]))->setText(w ? rs().tekst(QLatin1String(p[1])) : QString());
}

void frmRachunkiKontrolowane::cmdSzukaj_Click() {
    if (!rs().otwarty() || rs().Bof() || rs().Eof()) return;
    G().TytulDialogu = QStringLiteral("Podaj szukaną miejscowość");
    formy::frmPytanie okno(this);
    formy::PokazModalnie(okno);
    const QString odp = G().TekstDialogu;
    if (odp.isEmpty()) return;
    // The searches move the shared position, so the row is remembered to return to when both fail.
    const db::Zakladka byla = rs().Bookmark();
    // Matches the beginning of Adres, ignoring case: "war" finds "Warszawa" but not "Stara
    // Warszawa".
    const auto test = [&](const db::Recordset& r) { return r.tekst(QStringLiteral("Adres")).startsWith(odp, Qt::CaseInsensitive); };
    if (!ZnajdzDalej(rs(), test) && !ZnajdzOdPoczatku(rs(), test)) {
        MsgBox(QStringLiteral("Brak miejscowości ") + odp);
        rs().setBookmark(byla);
    }
    formy::PokazBiezacyWiersz(*siatka_, *model_);
    pokazPola();
}

void frmRachunkiKontrolowane::cmdWybierz_Click() {
    // With no current row wybrany_ keeps its value, yet the dialog still closes as accepted.
    if (rs().otwarty() && !rs().Bof() && !rs().Eof()) wybrany_ = rs().tekst(QStringLiteral("Rachunek"));
    accept();
}

bool frmRachunkiKontrolowane::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        cmdSzukaj_Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace klient::kontrahenci
