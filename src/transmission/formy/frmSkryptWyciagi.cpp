/*
 * Edits, account by account, the date range for which history is to be sent, and the request for a
 * JPK statement. The grid shows a shared result set: the JPK button writes the current row through
 * it, while the other buttons run a bulk change on the database. After a change odswiez rereads
 * the set, because the bulk changes bypass it. The set is open from the constructor until done
 * closes it. ZadanieWyciagowZOknem hands this window and the filling of default ranges to the
 * shell as two callbacks.
 */
#include "transmission/formy/frmSkryptWyciagi.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "db/RecordsetModel.h"
#include "shell/Zadania.h"
#include "transmission/ZakresyWyciagow.h"

#include <QPushButton>
#include <QTableView>

namespace klient::transmisja {

namespace {

// Only Tak counts as consent; any other answer is a refusal.
bool pytanie(const QString& tekst) {
    return MsgBox(tekst, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak;
}

} // namespace

frmSkryptWyciagi::frmSkryptWyciagi(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmSkryptWyciagi"));
    setWindowTitle(QStringLiteral("Zakres dat za jakie przysłać historię rachunku"));
    // The model needs an open set. One that is already open is used as it is, since odswiez at the
    // end of the constructor rereads it anyway.
    if (!rachunki().otwarty()) db::Env().datDatyWyciagow();
    model_ = new db::RecordsetModel(rachunki(), this);
    model_->ustawKolumny({{QStringLiteral("Rachunek"), QStringLiteral("Rachunek")},
                          {QStringLiteral("Od_daty"), QStringLiteral("Od daty")},
                          {QStringLiteral("Do_daty"), QStringLiteral("Do daty")},
                          {QStringLiteral("Identyfikator"), QStringLiteral("Identyfikator")},
                          {QStringLiteral("JPK"), QStringLiteral("Pobierz plik JPK")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));

    QPushButton* cmdJPK = formy::przycisk(this, QStringLiteral("cmdJPK"), QStringLiteral("Pobierz plik wyciągu JPK"));
    QPushButton* cmdDomyslne = formy::przycisk(this, QStringLiteral("cmdDomyslne"), QStringLiteral("Daty do&myślne"));
    QPushButton* cmdUstaw = formy::przycisk(this, QStringLiteral("cmdUstaw"), QStringLiteral("Ustaw &wszystkie"));
    QPushButton* cmdUsunDaty = formy::przycisk(this, QStringLiteral("cmdUsunDaty"), QStringLiteral("Usuń &daty"));
    QPushButton* cmdOK = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    formy::obokPrzyciski(this, DataGrid1_, {cmdJPK, cmdDomyslne, cmdUstaw, cmdUsunDaty, cmdOK});
    connect(cmdJPK, &QPushButton::clicked, this, &frmSkryptWyciagi::cmdJPK_Click);
    connect(cmdDomyslne, &QPushButton::clicked, this, &frmSkryptWyciagi::cmdDomyslne_Click);
    connect(cmdUstaw, &QPushButton::clicked, this, &frmSkryptWyciagi::cmdUstaw_Click);
    connect(cmdUsunDaty, &QPushButton::clicked, this, &frmSkryptWyciagi::cmdUsunDaty_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 360);
    odswiez(true);
    DataGrid1_->setFocus();
}

frmSkryptWyciagi::~frmSkryptWyciagi() = default;

db::Recordset& frmSkryptWyciagi::rachunki() const { return db::Env().rsdatDatyWyciagow(); }

// Rereads the rows and chooses the current one. With pierwszy true it goes to the first row; with
// false it returns to the row that was current, or to the first if that row is gone. An empty set
// gets no move at all.
void frmSkryptWyciagi::odswiez(bool pierwszy) {
    db::Recordset& rs = rachunki();
    // Taken before Requery, which loses the position. Before the first or past the last row there
    // is nothing to mark, so the bookmark stays invalid and the first row is chosen.
    const db::Zakladka z = (rs.Bof() || rs.Eof()) ? db::Zakladka{} : rs.Bookmark();
    rs.Requery();
    if (!pierwszy && z.isValid() && rs.pozycjaZakladki(z) >= 0) rs.setBookmark(z);
    else if (rs.RecordCount() > 0) rs.MoveFirst();
    model_->odswiez();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
}

// Switches the JPK request of the current row on or off. Both dates are required in either
// direction, and every early return leaves the row as it was.
void frmSkryptWyciagi::cmdJPK_Click() {
    zObsluga(windowTitle() + QStringLiteral(" cmdJPK_Click"), [&] {
        db::Recordset& rs = rachunki();
        if (rs.Bof() || rs.Eof()) return;
        if (rs.jestNull(QStringLiteral("Od_daty"))) {
            MsgBox(QStringLiteral("Data od dla wyciągu JPK nie może być pusta!"));
            return;
        }
        if (rs.jestNull(QStringLiteral("Do_daty"))) {
            MsgBox(QStringLiteral("Data do dla wyciągu JPK nie może być pusta!"));
            return;
        }
        if (rs.flaga(QStringLiteral("JPK"))) {
            if (!pytanie(QStringLiteral("Zrezygnować z przysłania wyciągu JPK z wybranego rachunku?"))) return;
            rs.setValue(QStringLiteral("JPK"), false);
            rs.Update();
        } else {
            // The request needs a tax office code on the account; without one the operator is told
            // to contact the bank and nothing is written.
            if (rs.tekst(QStringLiteral("KodUS")).trimmed().isEmpty()) {
                MsgBox(QStringLiteral("Zgłoś do banku informację, do którego Urzędu Skarbowego masz dostarczyć wyciąg!"));
                return;
            }
            const QDate koniec = rs.data(QStringLiteral("Do_daty"));
            const QDate nowy = KoniecWyciaguJPK(koniec, Dzis());
            // The corrected end date is only announced here. It is written together with the flag
            // after the next question, so a refusal keeps the old date.
            if (nowy != koniec) {
                MsgBox(QStringLiteral("Ostatnim dniem wyciągu musi być dzień roboczy starszy niż dziś!\nModyfikuję datę końca wyciągu!"),
                       Przyciski::OK, Ikona::Informacja);
            }
            if (!pytanie(QStringLiteral("Przysłać wyciąg JPK z wybranego rachunku i zadanego okresu czasu?"))) return;
            rs.setValue(QStringLiteral("Do_daty"), nowy);
            rs.setValue(QStringLiteral("JPK"), true);
            rs.Update();
        }
        odswiez(false);
    });
}

void frmSkryptWyciagi::cmdDomyslne_Click() {
    zObsluga(QStringLiteral(" WypelnijWyciagi"), [&] { WypelnijWyciagi(db::Env().dbBaza()); });
    // Runs after the guarded block, so the grid shows the table's real state even when the filling
    // stopped on an error.
    odswiez(true);
}

void frmSkryptWyciagi::cmdUstaw_Click() {
    zObsluga(windowTitle() + QStringLiteral(" cmdUstaw_Click"), [&] {
        if (rachunki().RecordCount() == 0) return;
        Globalne& g = G();
        g.TytulDialogu = QStringLiteral("Wyciągi za okres");
        // The globals carry the proposal into the dialog and the chosen range back. On 10 March
        // the proposal is 9 to 10 March.
        g.DataOd = Dzis().addDays(-1);
        g.DataDo = Dzis();
        // Serves as the dialog's answer: cleared here, and ranges are set only if the dialog left
        // text in it. Without the clearing, text from an earlier dialog would pass for a
        // confirmation.
        g.TekstDialogu.clear();
        formy::frmPodajZakresDat okno(this);
        formy::PokazModalnie(okno);
        if (!g.TekstDialogu.isEmpty()) UstawWszystkieZakresy(db::Env().dbBaza(), g.DataOd, g.DataDo);
    });
    odswiez(true);
}

void frmSkryptWyciagi::cmdUsunDaty_Click() {
    if (pytanie(QStringLiteral("Anulować przysłanie historii operacji ?")))
        zObsluga(windowTitle() + QStringLiteral(" cmdUsunDaty_Click"), [&] { UsunZakresy(db::Env().dbBaza()); });
    // Not part of the condition: the reread runs after a refusal too and moves to the first row.
    odswiez(true);
}

void frmSkryptWyciagi::done(int r) {
    if (rachunki().otwarty()) rachunki().Close();
    QDialog::done(r);
}

// The first callback shows the window, which lives only for that call; the second fills the
// default ranges.
bool ZadanieWyciagowZOknem(QWidget* rodzic) {
    return shell::ZadanieWyciagow(
        [rodzic] {
            frmSkryptWyciagi okno(rodzic);
            formy::PokazModalnie(okno);
        },
        [] {
            db::EnvTQ& env = db::Env();
            WypelnijWyciagi(env.dbBaza());
            // The filling goes past the result sets, so those that are open are reread to show it;
            // closed ones are left closed.
            if (env.rsdatDatyWyciagow().otwarty()) env.rsdatDatyWyciagow().Requery();
            if (env.rsdatSkrypt().otwarty()) env.rsdatSkrypt().Requery();
        });
}

} // namespace klient::transmisja
