#include "statements/formy/frmSIMPAll.h"

#include "accounts/formy/frmRachunkiWybierz.h"
#include "common/Parametry.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "statements/WyciagiWszystkich.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::wyciagi {

using namespace klient::formy;

frmSIMPAll::frmSIMPAll(const QString& typPliku, QWidget* rodzic) : QDialog(rodzic), typ_(typPliku) {
    setObjectName(QStringLiteral("frmSIMPAll"));
    const bool pi = typ_ == QLatin1String("MT940PiFirma");
    setWindowTitle(pi ? QStringLiteral("Zapis wyciągów kończących się w okresie do pliku MT940")
                      : QStringLiteral("Zapis wyciągów do pliku MT940"));
    kluczDaty_ = pi ? QStringLiteral("MT940 Pi data od") : QStringLiteral("MT940 data od");
    kluczSciezki_ = pi ? QStringLiteral("MT940 Pi ścieżka") : QStringLiteral("MT940 ścieżka");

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
    connect(katalog, &QPushButton::clicked, this, [this] {
        const QString k = dialogs().wybierzKatalog(QString(), Dir1_->text());
        if (!k.isEmpty()) Dir1_->setText(k);
    });

    // Load: a setting that cannot be read leaves its control as it starts.
    Sciezka = QStringLiteral("c:\\");
    try {
        Check1_->setChecked(static_cast<int>(Val(CzytajParametr(QStringLiteral("Nazwa instacji w nazwie pliku"), QStringLiteral("0")))) == 1);
    } catch (...) {
    }
    try {
        const QDate d = DataZISO(CzytajParametr(kluczDaty_, DataISO(Dzis().addDays(-2))));
        if (d.isValid()) DTPickerOd_->setDate(d.addDays(1));
    } catch (...) {
    }
    try {
        Sciezka = CzytajParametr(kluczSciezki_, Sciezka);
    } catch (...) {
    }
    Dir1_->setText(Sciezka);
    DTPickerOd_->setFocus();
}

void frmSIMPAll::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Neither option applies to the MT940 files.
    Check1_->setVisible(false);
    chkKatalogi_->setVisible(false);
}

void frmSIMPAll::accept() {
    try {
        ZapiszParametr(QStringLiteral("Nazwa instacji w nazwie pliku"), Check1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
    }
    NazwaInstancji.clear();
    bool koniec = false;
    zObsluga(QStringLiteral("frmSIMPAll ") + typ_, [&] { koniec = zapisz(); });
    if (!koniec) return;
    MsgBox(QStringLiteral("Operacja zakończona sukcesem"), Przyciski::OK, Ikona::Informacja);
    QDialog::accept();
}

bool frmSIMPAll::zapisz() {
    auto& env = db::Env();
    const bool pi = typ_ == QLatin1String("MT940PiFirma");
    if (pi) {
        if (env.rsdatRachunkiZaznacz().otwarty()) env.rsdatRachunkiZaznacz().Close();
        env.datRachunkiZaznacz(QString::number(G().NumerOperatora));
        rachunki::frmRachunkiWybierz wybor(this);
        PokazModalnie(wybor);
        if (G().TrybOkna == 0) return false;
    }
    Sciezka = Dir1_->text();
    const ZakresWsadu z{DTPickerOd_->date(), DTPickerDo_->date(), Sciezka, Dzis()};
    auto pokaz = [this](const QString& plik) { txtPlik_->setText(plik); };
    Klepsydra();
    struct Powrot {
        ~Powrot() { KursorNormalny(); }
    } powrot;
    if (!pi) {
        ZapiszMT940Wszystkie(env.rsdatRachunki(), z, pokaz);
        return true;
    }
    db::Recordset& zaznacz = env.rsdatRachunkiZaznacz();
    ZapiszMT940Pi(env.rsdatRachunki(), z, [&](qint64 nrRach) {
        zaznacz.MoveFirst();
        return zaznacz.Find(QStringLiteral("NrRach = ?"), {nrRach}) && zaznacz.Fields(QStringLiteral("Zaznacz")).toBool();
    }, pokaz);
    if (zaznacz.otwarty()) zaznacz.Close();
    return true;
}

void WyciagiWszystkich(const QString& typPliku) {
    if (typPliku == QLatin1String("SIMP") || typPliku.startsWith(QLatin1String("Elixir")) || typPliku == QLatin1String("MPS210"))
        return;
    frmSIMPAll d(typPliku, QApplication::activeWindow());
    PokazModalnie(d);
}

} // namespace klient::wyciagi
