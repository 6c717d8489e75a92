/*
 * Signs the positions of a list for one authorizing person. PodpiszListe is the way in: it builds
 * the window, checks that it became ready, shows it and returns the number of positions signed. In
 * the window the user picks a person of the general set and a range; cmdOK_Click then checks the
 * person, the PIN and that no transmission is running, in this order, before it passes everything
 * to Podpisz in one Podpisywanie structure. The global TrwaAutoryzacja admits one such window at a
 * time.
 */
#include "authorization/formy/frmAutoryzujPrzelewy.h"

#include "authorization/WzorceAutoryzacji.h"
#include "authorization/formy/frmPinAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/Modalne.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Blokada.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::autoryzacja {

namespace {

// Each slot remembers its own last person: slot 2 uses "Settings/Autoryzacja 2". The quick-mode
// setting below is shared by all slots.
QString kluczSlotu(int slot) { return QStringLiteral("Settings/Autoryzacja ") + QString::number(slot); }
const QString KluczSzybkiej = QStringLiteral("Settings/Autoryzacja szybka");

} // namespace

frmAutoryzujPrzelewy::frmAutoryzujPrzelewy(db::Polaczenie& p, db::Recordset& lista, int slot, bool przelewy,
                                           KodPodpisu kod, QWidget* rodzic)
    : QDialog(rodzic), p_(p), lista_(lista), slot_(slot), przelewy_(przelewy), kod_(std::move(kod)) {
    setObjectName(QStringLiteral("frmAutoryzujPrzelewy"));
    setWindowTitle(QStringLiteral("Autoryzuj"));

    osoby_ = std::make_unique<db::Recordset>(QStringLiteral("datAutoryzacje"));
    // Signers come from the general set, NrRach 0, whichever account the positions belong to;
    // cmdOK_Click reads Drugi from the same set.
    osoby_->Open(p_, QStringLiteral("SELECT Numer, Nazwa, Typx FROM Autoryzacje WHERE NrRach = 0 ORDER BY Numer"), {}, true);
    model_ = std::make_unique<db::RecordsetModel>(*osoby_, this);
    model_->ustawKolumny({{QStringLiteral("Numer"), QStringLiteral("Nr.")}, {QStringLiteral("Nazwa"), QStringLiteral("Osoba")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));

    auto* Frame1 = new QGroupBox(QStringLiteral("Wybierz typ autoryzacji"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* opcje = new QVBoxLayout(Frame1);
    // The order matters: a button's index is cast to ZakresPodpisu in cmdOK_Click, so the texts
    // and the enum must change together.
    const char* teksty[] = {"Pozycja &bieżąca", "Wszystkie &zaznaczone do wysłania ", "&Wszystkie pozycje",
                            "Zaznaczone &nie posiadające autoryzacji", "Zaznaczone posiadające &1 autoryzację",
                            "Zaznaczone posiadające &2 autoryzację"};
    for (int i = 0; i < 6; ++i) {
        Opt_[i] = new QRadioButton(QString::fromUtf8(teksty[i]), Frame1);
        Opt_[i]->setObjectName(QStringLiteral("Opt(%1)").arg(i));
        opcje->addWidget(Opt_[i]);
    }
    cboSzybka_ = new QCheckBox(QStringLiteral("Autoryzacja szybka bez odświeżania okna"), this);
    cboSzybka_->setObjectName(QStringLiteral("cboSzybka"));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("cmdAnuluj"));

    auto* prawa = new QVBoxLayout;
    prawa->addWidget(Frame1);
    prawa->addWidget(cboSzybka_);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOK_);
    przyciski->addWidget(anuluj);
    prawa->addLayout(przyciski);
    auto* uklad = new QHBoxLayout(this);
    uklad->addWidget(DataGrid1_, 1);
    uklad->addLayout(prawa);
    connect(cmdOK_, &QPushButton::clicked, this, &frmAutoryzujPrzelewy::cmdOK_Click);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Load.
    auto& g = G();
    // Leaving before zajety_ is set matters: the destructor then does not clear the flag that the
    // other window holds.
    if (g.TrwaAutoryzacja) {
        MsgBox(QStringLiteral("Uwaga trwa autoryzacja"), Przyciski::OK, Ikona::Stop);
        return;
    }
    g.TrwaAutoryzacja = zajety_ = true;
    KursorNormalny();
    if (g.TypAutoryzacji == 0) return;
    QSettings ustawienia;
    // The last person of this slot is selected again, number 1 when nothing is stored. If that
    // person is no longer in the table, the first row is taken.
    const int ostatni = ustawienia.value(kluczSlotu(slot_), 1).toInt();
    if (!osoby_->Find(QStringLiteral("Numer = ?"), {ostatni}) && osoby_->RecordCount() > 0) osoby_->MoveFirst();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    cboSzybka_->setChecked(ustawienia.value(KluczSzybkiej, QStringLiteral("0")).toString() == QLatin1String("1"));
    Opt_[1]->setChecked(true);
    // Reached only when no early return was taken; PodpiszListe asks for readiness before showing
    // the window.
    gotowy_ = true;
}

frmAutoryzujPrzelewy::~frmAutoryzujPrzelewy() {
    if (zajety_) G().TrwaAutoryzacja = false;
}

void frmAutoryzujPrzelewy::cmdOK_Click() {
    // Checks that there is a current row before its fields are read. A person with an empty Typx
    // or a blank name cannot sign, and the window stays open for another choice.
    const bool osoba = osoby_->RecordCount() > 0 && !osoby_->Bof() && !osoby_->Eof();
    if (!osoba || osoby_->tekst(QStringLiteral("Typx")).isEmpty() || osoby_->tekst(QStringLiteral("Nazwa")).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Zły numer osoby autoryzującej"), Przyciski::OK, Ikona::Stop);
        return;
    }
    const int numer = static_cast<int>(osoby_->liczba(QStringLiteral("Numer")));
    G().TrybOkna = numer;
    // Without an accepted PIN the window stays open and no setting has been saved yet.
    if (!PodajPinAutoryzacji(this, p_, numer)) return;

    // Reset here so that leaving through reject reports 0 signed positions.
    ile_ = 0;
    bool zapisPoczty = false;
    if (przelewy::JestTransmisja(true, false, &zapisPoczty)) {
        // The check's notice has said when it is another terminal's mail save, not a transmission.
        if (!zapisPoczty) MsgBox(QStringLiteral("Uwaga w tej chwili trwa transmisja"), Przyciski::OK, Ikona::Informacja);
        reject();
        return;
    }
    QSettings ustawienia;
    ustawienia.setValue(KluczSzybkiej, cboSzybka_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ustawienia.setValue(kluczSlotu(slot_), numer);
    Klepsydra();
    // Unless quick mode is on, events are processed during the signing, and a second click on OK
    // could start it again.
    cmdOK_->hide();

    Podpisywanie run;
    run.slot = slot_;
    run.osoba = numer;
    // A missing row or a null reads as 0, so the person then counts as not superior.
    run.drugi = p_.wartosc(QStringLiteral("SELECT Drugi FROM Autoryzacje WHERE Numer = ? AND NrRach = 0 LIMIT 1"), {numer})
                    .toLongLong() != 0;
    for (int i = 0; i < 6; ++i)
        if (Opt_[i]->isChecked()) run.zakres = static_cast<ZakresPodpisu>(i);
    run.przelewy = przelewy_;
    run.kod = kod_;
    run.kolumnyKodu = kolumnyKodu;
    run.nadpisac = &ZgodaNaNadpisanie;
    // In quick mode the hook stays unset, so no events are handled between rows and the window is
    // not repainted meanwhile.
    if (!cboSzybka_->isChecked()) run.przedWierszem = &PrzetworzZdarzenia;
    run.etykieta = windowTitle();
    // The count is assigned only when Podpisz returns, so a throw leaves it at 0 and no message
    // follows.
    zObsluga(windowTitle() + QStringLiteral(" cmdOK_Click"), [&] { ile_ = Podpisz(p_, lista_, run); });
    KursorNormalny();
    if (przelewy_ && ile_ > 0)
        MsgBox(KomunikatPoPodpisie(ile_, G().TypAutoryzacji == 2), Przyciski::OK, Ikona::Informacja);
    accept();
}

int PodpiszListe(QWidget* rodzic, db::Polaczenie& p, db::Recordset& lista, int slot, bool przelewy, KodPodpisu kod,
                 const QStringList& kolumnyKodu) {
    // With authorization off nothing is signed and no window is built.
    if (G().TypAutoryzacji == 0) return 0;
    frmAutoryzujPrzelewy okno(p, lista, slot, przelewy, std::move(kod), rodzic);
    // Must be set before the window is shown, since cmdOK_Click copies the columns into the run.
    okno.kolumnyKodu = kolumnyKodu;
    if (!okno.gotowy()) return 0;
    formy::PokazModalnie(okno);
    return okno.IlePodpisalem();
}

int PodpiszPrzelewy(QWidget* rodzic, db::Polaczenie& p, db::Recordset& lista, int slot) {
    return PodpiszListe(rodzic, p, lista, slot, true, przelewy::KodPodpisuPrzelewow(p), przelewy::KolumnyKoduPrzelewu);
}

} // namespace klient::autoryzacja
