/*
 * Runs one grid window in two modes fixed at construction: editing the list of files to send, or
 * viewing the contents of an archive. The constructor copies the mode, archive path and caption
 * from the globals, so a caller must set these before opening the window. While editing, adding
 * and deleting go straight to the database, RefreshEkran reopens the shared result set to show
 * them, and the archive is built only on OK. While viewing, zaladuj prepares the archive before
 * the first refresh, and saving unpacks it into a chosen folder.
 */
#include "transmission/formy/frmPliki.h"

#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "db/RecordsetModel.h"
#include "transmission/PlikiDodatkowe.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>

namespace klient::transmisja {

frmPliki::frmPliki(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmPliki"));
    const Globalne& g = G();
    KursorNormalny();
    // The folder depends on the operator: number 7 gives tmp/tmp7 under the program folder.
    KatalogRoboczy_ = QDir(g.KatalogProgramu).filePath(QStringLiteral("tmp/tmp%1").arg(g.NumerOperatora));
    setWindowTitle(g.TytulDialogu);
    // Any value other than 0 means viewing; zaladuj later tells 1 from the rest.
    TrybPodgladu_ = g.TrybOkna != 0;
    PlikArchiwum_ = g.TekstDialogu;

    db::EnvTQ& env = db::Env();
    // The mode decides what datPliki opens, so a set left open earlier is closed first. The model
    // is built on the reopened set.
    if (pliki().otwarty()) pliki().Close();
    env.datPliki(TrybPodgladu_);
    model_ = new db::RecordsetModel(pliki(), this);
    model_->ustawKolumny({{QStringLiteral("Plik"), QStringLiteral("Plik")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));

    QPushButton* cmdDodaj = formy::przycisk(this, QStringLiteral("cmdDodaj"), QStringLiteral("&Dodaj"));
    QPushButton* cmdUsun = formy::przycisk(this, QStringLiteral("cmdUsun"), QStringLiteral("&Usuń"));
    QPushButton* cmdZapisz = formy::przycisk(this, QStringLiteral("cmdZapisz"), QStringLiteral("&Zapisz"));
    QPushButton* cmdOK = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdDodaj->setVisible(!TrybPodgladu_);
    cmdUsun->setVisible(!TrybPodgladu_);
    cmdZapisz->setVisible(TrybPodgladu_);
    formy::obokPrzyciski(this, DataGrid1_, {cmdDodaj, cmdUsun, cmdZapisz, cmdOK});
    connect(cmdDodaj, &QPushButton::clicked, this, &frmPliki::cmdDodaj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmPliki::cmdUsun_Click);
    connect(cmdZapisz, &QPushButton::clicked, this, &frmPliki::cmdZapisz_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPliki::cmdOK_Click);

    // The preparation must run before RefreshEkran, which reopens the set and so reads the list as
    // the preparation left it.
    if (TrybPodgladu_) zaladuj();
    RefreshEkran();
    DataGrid1_->setFocus();
}

frmPliki::~frmPliki() = default;

db::Recordset& frmPliki::pliki() const { return db::Env().rsdatPliki(); }

void frmPliki::zaladuj() {
    zObsluga(windowTitle(), [&] {
        Klepsydra();
        const WynikPodgladu w =
            PrzygotujPodglad(db::Env().dbBaza(), PlikArchiwum_, G().TrybOkna == 1, KatalogRoboczy_);
        KursorNormalny();
        // A bad archive is reported and leaves both paths unchanged. The return leaves only the
        // lambda, so the constructor still goes on to fill the grid.
        if (w.stan == Podglad::BladArchiwum) {
            ObslugaBledu(windowTitle());
            return;
        }
        // From here on the member names the inner archive found by the preparation;
        // cmdZapisz_Click unpacks that one, not the file named by the globals.
        PlikArchiwum_ = w.archiwumWewnetrzne;
        KatalogRoboczy_ = QDir(KatalogRoboczy_).filePath(QStringLiteral("1"));
        if (w.stan == Podglad::BrakDanych) MsgBox(QStringLiteral("Brak danych"));
    });
    // Stands outside the guarded block so that the normal cursor also comes back when an error cut
    // the block short.
    KursorNormalny();
}

// Closes and reopens the set by mode, then lets the model and grid catch up. A caller that wants a
// particular row must move to it after this call.
void frmPliki::RefreshEkran() {
    zObsluga(windowTitle() + QStringLiteral(" RefreshEkran "), [&] {
        if (pliki().otwarty()) pliki().Close();
        db::Env().datPliki(TrybPodgladu_);
        model_->odswiez();
        formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    });
}

void frmPliki::cmdDodaj_Click() {
    zObsluga(windowTitle(), [&] {
        const QString plik = dialogs().otworzPlik(QString(), G().KatalogProgramu, QStringLiteral("Wszystkie (*)"));
        // Done before the check for an empty choice, so the current folder is the program folder
        // after a cancelled dialog too.
        QDir::setCurrent(G().KatalogProgramu);
        if (plik.isEmpty()) return;
        switch (DodajPlikDoWyslania(db::Env().dbBaza(), QDir::toNativeSeparators(plik))) {
        case Dodanie::ZaDlugaSciezka:
            MsgBox(QStringLiteral("Nazwa pliku wraz ze ścieżką nie może przekroczyć 50 znaków"), Przyciski::OK, Ikona::Stop);
            return;
        case Dodanie::BrakPliku:
            JestPlik(plik, true);
            return;
        case Dodanie::JuzJest:
            return;
        case Dodanie::Dodano:
            RefreshEkran();
            pliki().Find(QStringLiteral("Plik = ?"), {plik});
            formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
            return;
        }
    });
}

void frmPliki::cmdUsun_Click() {
    zObsluga(windowTitle() + QStringLiteral("cmdUsun_Click "), [&] {
        db::Recordset& rs = pliki();
        if (rs.Bof() || rs.Eof()) return;
        if (MsgBox(QStringLiteral("Usunąć plik: ") + rs.tekst(QStringLiteral("Plik")), Przyciski::TakNie, Ikona::Pytanie) !=
            Odpowiedz::Tak)
            return;
        // Read before the refresh, because reopening the set loses the position. Deleting row 3 of
        // 3 leaves 2 rows and min(3, 2) selects the new last one; deleting row 1 of 3 stays on 1,
        // the row that followed.
        const int pozycja = rs.AbsolutePosition();
        db::Env().dbBaza().wykonaj(QStringLiteral("DELETE FROM TmpPliki WHERE rowid = ?"), {rs.rowid()});
        RefreshEkran();
        if (pliki().RecordCount() > 0) pliki().setAbsolutePosition(std::min(pozycja, pliki().RecordCount()));
        formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    });
}

void frmPliki::cmdZapisz_Click() {
    if (pliki().RecordCount() == 0) return;
    zObsluga(windowTitle() + QStringLiteral(" cmdZapisz_Click"), [&] {
        QString katalog = dialogs().wybierzKatalog(QString(), QDir::homePath());
        if (katalog.isEmpty()) return;
        Klepsydra();
        const int n = RozpakujLorq(PlikArchiwum_, katalog);
        KursorNormalny();
        // The result is the number of files unpacked; anything below 1 is reported as a failure.
        if (n >= 1)
            MsgBox(QStringLiteral("Zapisano ") + QString::number(n) + QStringLiteral(" plików do katalogu ") + katalog);
        else
            MsgBox(QStringLiteral("Błąd rozpakowania pliku: ") + PlikArchiwum_);
    });
    KursorNormalny();
}

void frmPliki::cmdOK_Click() {
    // Only editing builds the archive. Escape closes without this step, while additions and
    // deletions already made stay in the database.
    if (!TrybPodgladu_) {
        zObsluga(windowTitle(), [&] {
            Klepsydra();
            ZbudujArchiwumPlikow(db::Env().dbBaza(), PlikArchiwum_);
        });
        KursorNormalny();
    }
    accept();
}

// OK, Escape and the window's close button all end here, so the shared set is closed on each of
// these ways out.
void frmPliki::done(int r) {
    if (pliki().otwarty()) pliki().Close();
    QDialog::done(r);
}

void PokazPliki(QWidget* rodzic) {
    frmPliki okno(rodzic);
    formy::PokazModalnie(okno);
}

} // namespace klient::transmisja
