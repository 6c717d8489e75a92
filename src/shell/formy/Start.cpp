#include "shell/formy/Start.h"

#include "common/Dziennik.h"
#include "common/Parametry.h"
#include "common/PierwszeUruchomienie.h"
#include "common/formy/DrukarkaQt.h"
#include "common/formy/frmDaneBanku.h"
#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Kopie.h"
#include "db/OtworzBaze.h"
#include "db/Redukcja.h"
#include "db/KonczenieUsuwania.h"
#include "shell/Aktualizacja.h"
#include "shell/PlikiWlasne.h"
#include "shell/formy/GlowneOkno.h"
#include "shell/formy/Logowanie.h"
#include "shell/formy/Wersja.h"
#include "transmission/formy/UslugiSesji.h"
#include "common/formy/Modalne.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <sys/stat.h>

namespace klient::shell {

namespace {
QPointer<frmMain>& glowne() {
    static QPointer<frmMain> o;
    return o;
}
} // namespace

frmMain* GlowneOkno() { return glowne().data(); }

void UsunGlowneOkno() { delete glowne().data(); }

QString KatalogDanych() {
    const QString dom = qEnvironmentVariable("KLIENT_HOME");
    if (!dom.isEmpty()) return RegulaKorzenia(QDir(dom).absolutePath());
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty()) xdg = QDir::home().filePath(QStringLiteral(".local/share"));
    return RegulaKorzenia(QDir(xdg).filePath(QStringLiteral("klient")));
}

QString RegulaKorzenia(const QString& katalog) {
    QString k = QDir::cleanPath(QDir::fromNativeSeparators(katalog));
    while (k.size() > 1 && k.endsWith(QLatin1Char('/'))) k.chop(1);
    return k;
}

bool Main(const QString& argument) {
    Globalne& g = G();
    // 1. Starting values, the edition and the default limit of transfers, the splash.
    g.WersjaBanku.clear();
    g.RodzajPrzelewu.clear();
    g.UsunPrzecinek = false;
    g.OknoKursow = false;
    Klepsydra();
    g.TerminalKlienta = JestTerminalKlienta(Informacja().produkt);
    g.MaxPrzelewow = g.TerminalKlienta ? 500 : 10000;
    g.DataAutoryzacjiZPlikiem = QDate(3000, 1, 1);
    g.PaczkaPlac = 0;
    g.OdpowiedzTylkoPoprawne = 0;
    g.DniUsunieciaRachunku = 0;
    g.KomunikatStartu = QStringLiteral("Czekaj start aplikacji ...");
    wskaznik().pokazKomunikat(g.KomunikatStartu);

    g.TekstBFGTak.clear();
    g.TekstBFGNie.clear();
    g.ListaZrealizowanych = false;
    g.DataOd = Dzis();
    g.DataDo = Dzis();
    g.NumerOperatora = -1;
    g.AkceptacjaJakPodpis = false;
    g.NumerPaczki = 0;
    g.RachunekPaczki.clear();
    g.PlikNaDyskietke = false;
    g.TrybWyboru = false;
    g.WybranoKontrahenta = false;
    g.FiltrListy.clear();
    g.ZnakiImport = QStringLiteral("1");
    g.TytulPrzelewu1.clear();
    g.TytulPrzelewu2.clear();
    g.TytulPrzelewu3.clear();
    g.TytulPrzelewu4.clear();
    g.NazwaOkna.clear();
    g.TrwaAutoryzacja = false;

    // 2. The program directory, the workstation, the database directory.
    // Everything the program writes is its user's alone, whatever the umask it got.
    ::umask(S_IRWXG | S_IRWXO);
    g.KatalogProgramu = KatalogDanych();
    UtworzKatalogPrywatny(g.KatalogProgramu);
    g.KatalogBazy = g.KatalogProgramu;
    g.PortLokalnyLosowy = true;
    g.PDFKto = false;
    g.IPStanowiska = AdresIP();
    g.KomputerStanowiska = NazwaKomputera();
    g.KontrolaHasla = false;
    const bool zLiniiPolecen = !argument.isEmpty();
    if (zLiniiPolecen) g.KatalogBazy = RegulaKorzenia(QDir(argument).absolutePath());
    // A new installation, before its database exists, gets a database key of its own.
    if (!QFileInfo::exists(db::SciezkaBazy())) Instalacja::nowaInstalacja();
    g.KluczHasel = Instalacja::wartosc(QLatin1String(KluczHasel));

    // 3. Open, create or migrate the database with its work folders.
    if (db::OtworzBaze(DoDziennikaFn(), zLiniiPolecen) != db::WynikOtwarcia::Gotowa) {
        wskaznik().ukryjKomunikat();
        KursorNormalny();
        return false;
    }
    KursorNormalny();

    // 4. The rows of a first start; a first start without the bank's data ends here.
    if (!ZapelnijBazy([] { formy::PokazDaneBanku(); })) {
        wskaznik().ukryjKomunikat();
        return false;
    }

    // 5. The settings; the program's own files and folders closed to others.
    WczytajParametry(false);
    ZamknijPlikiWlasne();
    UsunPorzuconePlikiRoboczeProgramu();
    formy::UsunPorzuconeFolderyWydrukow();
    wskaznik().ukryjKomunikat();

    // 6. The daily copy and the automatic reduction.
    if (g.NumerKopii != 0) db::KopiaBazy(&CzytajParametr);
    if (g.CzasAutoredukcji != 0) db::Autoredukcja(&CzytajParametr, DoDziennikaFn());

    // 7. The shared connection; the history of an account deletion or a reduction that a
    // stopped program left unfinished (on any terminal) is deleted to its end, and that of a
    // renumbered account moved to its end, unless another terminal is finishing them now.
    Klepsydra();
    if (!db::Env().polaczona()) db::Env().otworz();
    try {
        db::DokonczZostawioneUsuwanieHistorii(db::Env().dbBaza());
    } catch (...) {
        KursorNormalny();
        ObslugaBledu(QStringLiteral("Start DokonczUsuwanieHistorii"), std::current_exception());
        Klepsydra();
    }

    // 8. Login; the program ends when nobody logged in.
    {
        frmLogin logowanie;
        formy::PokazModalnie(logowanie);
    }
    if (g.NumerOperatora < 0) {
        KursorNormalny();
        return false;
    }

    // 9. A newly received updater, then the main window.
    ZainstalujNowyAktualizator(g.KatalogProgramu);
    glowne() = new frmMain;
    Klepsydra();
    glowne()->show();
    KursorNormalny();
    // An answer whose processing did not finish (the program was stopped) is offered.
    transmisja::DokonczPrzerwanaPrzyStarcie(glowne());
    return true;
}

} // namespace klient::shell
