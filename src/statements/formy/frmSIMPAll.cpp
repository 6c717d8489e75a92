/*
 * Collects the dates, folder and options for a batch of statement files and runs the writer for
 * the chosen kind. The kind is looked up once in kRodzajeWsadu, and its row fixes the caption, the
 * setting keys and the options offered. OK goes through accept() to zapisz(), which picks the
 * SIMP, Elixir or MT940 writer; the dialog closes only when that returns true. Each way out passes
 * through done(), which stores the folder option. Failed reads or writes of the dialog's own
 * settings are swallowed, so they do not stop the user from working.
 */
#include "statements/formy/frmSIMPAll.h"

#include "accounts/formy/frmRachunkiWybierz.h"
#include "common/Parametry.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/KatalogPlikow.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "statements/PlikSimp.h"
#include "statements/WyciagiWszystkich.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::wyciagi {

using namespace klient::formy;

namespace {

// nazwaOkna offers the window-name option and also marks the Elixir kinds, since zapisz() chooses
// the writer by it. katalogi offers one folder per account.
struct RodzajWsadu {
    const char* typ;
    const char* tytul;   // nullptr: the dialog's own caption
    bool nazwaOkna;
    bool katalogi;
};

// The kinds of the account list; any other text is "MT940" (the last row).
const RodzajWsadu kRodzajeWsadu[] = {
    {"SIMP", nullptr, false, false},
    {"Elixir masowe", "Zapis wyciągów do pliku Elixir O płatności masowe", true, true},
    {"MPS210", "Zapis wyciągów do pliku Elixir O płatności masowe", true, true},
    {"Elixir All", "Zapis wyciągów do pliku Elixir O ", true, false},
    {"Elixir All 2", "Zapis wyciągów do pliku Elixir O (2)", true, false},
    {"MT940PiFirma", "Zapis wyciągów kończących się w okresie do pliku MT940", false, false},
    {"MT940", "Zapis wyciągów do pliku MT940", false, false},
};

// The comparison is exact and case-sensitive, so "mt940" matches no row and gets the last one.
// MT940 must therefore stay at the end of the table.
const RodzajWsadu& rodzajWsadu(const QString& typ) {
    for (const auto& r : kRodzajeWsadu)
        if (typ == QLatin1String(r.typ)) return r;
    return kRodzajeWsadu[std::size(kRodzajeWsadu) - 1];
}

const QString kWieleKatalogow = QStringLiteral("Wyciąg wiele katalogów");


} // namespace

frmSIMPAll::frmSIMPAll(const QString& typPliku, QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmSIMPAll"));
    const RodzajWsadu& rodzaj = rodzajWsadu(typPliku);
    // Taken from the table and not from the argument, so an unknown text becomes "MT940" before
    // setting keys are built from it.
    typ_ = QLatin1String(rodzaj.typ);
    const bool pi = typ_ == QLatin1String("MT940PiFirma");
    setWindowTitle(rodzaj.tytul ? QString::fromUtf8(rodzaj.tytul) : QStringLiteral("Zapis wpłat SIMP ze wszystkich rachunków"));
    // For example "Elixir All" reads its date from "Elixir All data od", while "MT940PiFirma" has
    // the shorter prefix "MT940 Pi".
    kluczDaty_ = pi ? QStringLiteral("MT940 Pi data od") : typ_ + QStringLiteral(" data od");
    kluczSciezki_ = pi ? QStringLiteral("MT940 Pi ścieżka") : typ_ + QStringLiteral(" ścieżka");
    PokazNazweOkna = rodzaj.nazwaOkna;
    PokazKatalogi = rodzaj.katalogi;

    DTPickerOd_ = wyborDaty(this, QStringLiteral("DTPickerOd"), Dzis());
    DTPickerDo_ = wyborDaty(this, QStringLiteral("DTPickerDo"), Dzis());
    auto* ok = przycisk(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    auto* anuluj = przycisk(this, QStringLiteral("CancelButton"), QStringLiteral("&Anuluj"));
    Dir1_ = pole(this, QStringLiteral("Dir1"));
    auto* katalog = przycisk(this, QStringLiteral("cmdKatalog"), QStringLiteral("..."));
    txtPlik_ = pole(this, QStringLiteral("txtPlik"));
    txtPlik_->setReadOnly(true);
    Check1_ = znacznik(this, QStringLiteral("Check1"), QStringLiteral("&Dołącz nazwę okna (instancji) do nazwy pliku"));
    chkKatalogi_ = znacznik(this, QStringLiteral("chkKatalogi"), QStringLiteral("Zapisz w &osobnych katalogach dla każdego rachunku"));
    for (auto* p : {ok, anuluj, katalog}) {
        p->setAutoDefault(false);
        p->setDefault(false);
    }

    auto* l = new QVBoxLayout(this);
    auto* daty = new QHBoxLayout;
    daty->addWidget(etykieta(this, QStringLiteral("Label1"), QStringLiteral("Zakres dat:")));
    daty->addWidget(DTPickerOd_);
    daty->addWidget(DTPickerDo_);
    daty->addLayout(rzadPrzyciskow({ok, anuluj}));
    l->addLayout(daty);
    auto* folder = new QHBoxLayout;
    folder->addWidget(Dir1_);
    folder->addWidget(katalog);
    l->addLayout(folder);
    l->addWidget(txtPlik_);
    l->addWidget(Check1_);
    l->addWidget(chkKatalogi_);
    UstawOknoStale(*this);
    connect(ok, &QPushButton::clicked, this, &frmSIMPAll::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    // An empty answer means no folder was picked, and the one already in the box stays.
    connect(katalog, &QPushButton::clicked, this, [this] {
        const QString k = dialogs().wybierzKatalog(QString(), Dir1_->text());
        if (!k.isEmpty()) Dir1_->setText(k);
    });

    // Load: a setting that cannot be read leaves its control as it starts (this terminal's
    // default folder), and so does a stored folder that is gone.
    Sciezka = MiejsceTerminala(kluczSciezki_, MiejsceDomyslne);
    try {
        Check1_->setChecked(static_cast<int>(Val(CzytajParametr(QStringLiteral("Nazwa instacji w nazwie pliku"), QStringLiteral("0")))) == 1);
    } catch (...) {
    }
    try {
        // The range starts on the day after the stored date. With nothing stored the default is
        // two days ago, so on 10 March the box shows 9 March. An invalid date leaves today.
        const QDate d = DataZISO(CzytajParametr(kluczDaty_, DataISO(Dzis().addDays(-2))));
        if (d.isValid()) DTPickerOd_->setDate(d.addDays(1));
    } catch (...) {
    }
    try {
        // A stored folder replaces the terminal's default only if it still exists.
        const QString zapisana = CzytajMiejsce(kluczSciezki_);
        if (QFileInfo(zapisana).isDir()) Sciezka = zapisana;
    } catch (...) {
    }
    Dir1_->setText(Sciezka);
    DTPickerOd_->setFocus();
}

// The visibility is set here and not in the constructor because PokazNazweOkna and PokazKatalogi
// are public and may be changed before the window is shown. chkKatalogi_ can be ticked while
// hidden, which is why zapiszElixir() tests PokazKatalogi as well.
void frmSIMPAll::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Check1_->setVisible(PokazNazweOkna);
    chkKatalogi_->setVisible(PokazKatalogi);
    try {
        if (CzytajParametr(kWieleKatalogow, QStringLiteral("Tak")) == QLatin1String("Tak")) chkKatalogi_->setChecked(true);
    } catch (...) {
    }
}

// QDialog's accept() and reject() both end in done(), so this one place covers every exit. The
// option is stored only where it is offered, so other kinds do not overwrite it.
void frmSIMPAll::done(int wynik) {
    if (PokazKatalogi) {
        try {
            ZapiszParametr(kWieleKatalogow, chkKatalogi_->isChecked() ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        } catch (...) {
        }
    }
    QDialog::done(wynik);
}

void frmSIMPAll::accept() {
    try {
        ZapiszParametr(QStringLiteral("Nazwa instacji w nazwie pliku"), Check1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
    }
    // Cleared first because accept() can run again after a run that did not finish; an unticked or
    // hidden box must give an empty name.
    NazwaInstancji.clear();
    if (Check1_->isChecked() && PokazNazweOkna) NazwaInstancji = G().NazwaOkna;
    bool koniec = false;
    // koniec stays false when zapisz() throws or returns false, and the dialog then stays open
    // with its settings for another try.
    zObsluga(QStringLiteral("frmSIMPAll ") + typ_, [&] { koniec = zapisz(); });
    if (!koniec) return;
    QDialog::accept();
}

// Returns true when the run has ended, even if some accounts were left out, since those have been
// named in a message by then. False keeps the dialog open.
bool frmSIMPAll::zapisz() {
    // A folder typed that is not there yet is made; one that cannot be made is said.
    const QString katalog = Dir1_->text().trimmed();
    if (katalog.isEmpty() || !QDir().mkpath(katalog)) {
        MsgBox(QStringLiteral("Nie można utworzyć katalogu ") + QDir::toNativeSeparators(katalog), Przyciski::OK, Ikona::Wykrzyknik);
        return false;
    }
    if (typ_ == QLatin1String("SIMP")) {
        Sciezka = Dir1_->text();
        const ZakresWsadu z{DTPickerOd_->date(), DTPickerDo_->date(), Sciezka, Dzis()};
        QStringList nieZapisane;
        {
            // The inner scope ends the hourglass before the closing message is shown.
            const KlepsydraWZakresie klepsydra;
            nieZapisane = ZapiszSimpWszystkie(db::Env().rsdatRachunki(), z, [this](const QString& plik) { txtPlik_->setText(plik); });
        }
        powiedzOKoncu(nieZapisane);
        return true;
    }
    if (PokazNazweOkna) return zapiszElixir();
    QStringList nieZapisane;
    if (!zapiszMT940(nieZapisane)) return false;
    powiedzOKoncu(nieZapisane);
    return true;
}

// Joins the accounts one per line; an empty list is what counts as success.
void frmSIMPAll::powiedzOKoncu(const QStringList& nieZapisane) {
    if (!nieZapisane.isEmpty()) {
        // Accounts left without their file are not success.
        MsgBox(QStringLiteral("Nie zapisano plików rachunków:\n") + nieZapisane.join(QLatin1Char('\n')), Przyciski::OK,
               Ikona::Wykrzyknik);
        return;
    }
    MsgBox(QStringLiteral("Operacja zakończona sukcesem"), Przyciski::OK, Ikona::Informacja);
}

// Unlike the other kinds it reports how many items were written, in both the success and the
// partial message.
bool frmSIMPAll::zapiszElixir() {
    Sciezka = Dir1_->text();
    const ZakresWsadu z{DTPickerOd_->date(), DTPickerDo_->date(), Sciezka, Dzis()};
    WynikElixiru w;
    {
        const KlepsydraWZakresie klepsydra;
        w = ZapiszElixirWszystkie(db::Env().rsdatRachunki(), z, typ_, NazwaInstancji,
                                  PokazKatalogi && chkKatalogi_->isChecked(), G().ElixirNrDok,
                                  [this](const QString& plik) { txtPlik_->setText(plik); });
    }
    if (!w.nieZapisane.isEmpty()) {
        // Accounts whose folder or file could not be made are not success.
        MsgBox(QStringLiteral("Zapisano %1 pozycji. Nie zapisano operacji rachunków:\n").arg(w.linie) +
                   w.nieZapisane.join(QLatin1Char('\n')),
               Przyciski::OK, Ikona::Wykrzyknik);
        return true;
    }
    MsgBox(QStringLiteral("Operacja zakończona sukcesem, zapisano %1 pozycji").arg(w.linie), Przyciski::OK, Ikona::Informacja);
    return true;
}

// For the Pi kind the operator first chooses accounts; leaving that choice without OK returns
// false before anything is written. The other kind takes the accounts as they stand and returns
// those not written through nieZapisane.
bool frmSIMPAll::zapiszMT940(QStringList& nieZapisane) {
    auto& env = db::Env();
    const bool pi = typ_ == QLatin1String("MT940PiFirma");
    if (pi) {
        // A selection left open from before is closed so that the query runs anew for the current
        // operator.
        if (env.rsdatRachunkiZaznacz().otwarty()) env.rsdatRachunkiZaznacz().Close();
        env.datRachunkiZaznacz(QString::number(G().NumerOperatora));
        rachunki::frmRachunkiWybierz wybor(this);
        PokazModalnie(wybor);
        // TrybOkna is the answer left by the selection window, so it has to be read right after
        // the window closes.
        if (G().TrybOkna == 0) return false;
    }
    Sciezka = Dir1_->text();
    const ZakresWsadu z{DTPickerOd_->date(), DTPickerDo_->date(), Sciezka, Dzis()};
    auto pokaz = [this](const QString& plik) { txtPlik_->setText(plik); };
    const KlepsydraWZakresie klepsydra;
    if (!pi) {
        nieZapisane = ZapiszMT940Wszystkie(env.rsdatRachunki(), z, pokaz);
        return true;
    }
    db::Recordset& zaznacz = env.rsdatRachunkiZaznacz();
    // The writer asks this for an account number. MoveFirst makes each search start from the first
    // row, whatever the previous one found; an account with no row or with no tick is left out.
    ZapiszMT940Pi(env.rsdatRachunki(), z, [&](qint64 nrRach) {
        zaznacz.MoveFirst();
        return zaznacz.Find(QStringLiteral("NrRach = ?"), {nrRach}) && zaznacz.Fields(QStringLiteral("Zaznacz")).toBool();
    }, pokaz);
    if (zaznacz.otwarty()) zaznacz.Close();
    return true;
}

void WyciagiWszystkich(const QString& typPliku) {
    frmSIMPAll d(typPliku, QApplication::activeWindow());
    PokazModalnie(d);
}

} // namespace klient::wyciagi
