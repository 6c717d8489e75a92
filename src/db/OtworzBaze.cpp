#include "db/OtworzBaze.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/Kursor.h"
#include "common/base/LaczeZaufane.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/PlikWspolny.h"
#include "db/EnvTQ.h"
#include "db/FolderRoboczy.h"
#include "db/Obecnosc.h"
#include "db/PlikRoboczy.h"
#include "db/PlikiSilnika.h"
#include "db/PunktPrzerwania.h"
#include "db/ZalozBaze.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::db {
namespace {

const char* const KomunikatKatalogu =
    "Jeżeli katalog bazy danych nie jest w katalogu bieżącym to podaj go jako parametr programu";

// Said (with the file and what to change) when the terminals' lock file beside the
// database cannot be used.
const char* const KomunikatPlikuTerminali = "Nie można użyć pliku blokady terminali bazy danych";

// Said when another terminal kept the database locked for longer than the wait of the
// opening: the folder is right, the start is to be tried again.
const char* const KomunikatZajetej =
    "Baza danych jest zajęta przez inny terminal. Spróbuj uruchomić program ponownie za chwilę.";

// Said (with the file and what to change) when the engine's journal beside the database
// is not a regular file.
const char* const KomunikatDziennika = "Nie można użyć pliku dziennika bazy danych";

// Said (with the file and what to change) when the work file of a new database cannot be
// made or was replaced while it was written.
const char* const KomunikatNowejBazy = "Nie można utworzyć pliku bazy danych";

// Said (with the file and what to do) when the database's name is a link another user
// of its folder could have put there.
const char* const KomunikatBazy = "Nie można otworzyć pliku bazy danych";

void powiedzZajeta() {
    KursorNormalny();
    MsgBox(QString::fromUtf8(KomunikatZajetej), Przyciski::OK, Ikona::Informacja);
}

// A failure of the opening that is another terminal's lock: told as such (true);
// anything else is left to the caller's report.
bool zajetaPrzezInnyTerminal(const std::exception_ptr& blad) {
    try {
        std::rethrow_exception(blad);
    } catch (const BladSilnika& e) {
        if (!e.zajeta()) return false;
    } catch (...) {
        return false;
    }
    powiedzZajeta();
    return true;
}

// The terminal says it has the database open before it opens it, and until it ends; a
// terminal that compacts the database meanwhile holds it alone, and the start waits for
// it as for any other terminal's lock. A missing folder is left to the creation of the
// database to tell.
bool zglosTerminal(const QString& sciezka) {
    switch (Obecnosc().zglos(sciezka, Env().limitOczekiwania())) {
    case ObecnoscTerminala::Wynik::Zgloszona: return true;
    case ObecnoscTerminala::Wynik::Zajeta: powiedzZajeta(); return false;
    case ObecnoscTerminala::Wynik::Blad: break;
    }
    if (!QFileInfo(QFileInfo(sciezka).absolutePath()).isDir()) return true;
    // The folder is right: what to change is the lock file, or the rights in the folder.
    const int e = Obecnosc().bladSystemu();
    ObslugaBledu(QString::fromUtf8(KomunikatPlikuTerminali),
                 BladPliku(e, OpisBleduPlikuWspolnego(PlikObecnosci(sciezka), e, sciezka), QStringLiteral("klient")));
    return false;
}

// The hourglass for the time of the opening, the arrow again on every way out.
struct Klepsydra {
    Klepsydra() { klient::Klepsydra(); }
    ~Klepsydra() { KursorNormalny(); }
};

void utworzKatalogiRobocze() {
    for (const char* nazwa : {"wy", "we", "archiwum", "tmp", "aktual", "jpk"}) {
        QString sciezka = QDir(G().KatalogProgramu).filePath(QLatin1String(nazwa));
        UtworzKatalog(sciezka, true);
    }
}

bool saKopieBazy(const QString& katalog) {
    for (int i = 1; i <= 9; ++i)
        if (QFileInfo(QDir(katalog).filePath(QStringLiteral("tqklien%1.mdb").arg(i))).isFile()) return true;
    return false;
}

// A missing database where one is expected (a directory named on purpose, or copies
// beside it): the user decides whether an empty one is made. No ends the start, saying so
// and naming the folder looked in (a network folder not mounted is the usual cause).
bool zgodaNaNowaBaze(const QString& sciezka) {
    KursorNormalny();
    const bool tak = MsgBox(QStringLiteral("Brak pliku bazy danych ") + sciezka
                                + QStringLiteral("\r\nUtworzyć nową, pustą bazę danych?"),
                            Przyciski::TakNie, Ikona::Pytanie, QString(), 1)
        == Odpowiedz::Tak;
    if (!tak) {
        MsgBox(QStringLiteral("Program kończy pracę bez bazy danych: w folderze ")
                   + QDir::toNativeSeparators(QFileInfo(sciezka).absolutePath())
                   + QStringLiteral(" nie ma pliku ") + QFileInfo(sciezka).fileName()
                   + QStringLiteral(".\r\nJeżeli baza leży w folderze sieciowym, sprawdź, czy jest on dostępny (zamontowany), "
                                    "i uruchom program ponownie; jeżeli folder jest zły, podaj właściwy jako parametr programu."),
               Przyciski::OK, Ikona::Informacja);
        return false;
    }
    klient::Klepsydra();
    return true;
}

// A failure of the making of a new database in the work folder `roboczy` of `katalog`: one
// of the disk (full, failing) is told with its reason and the database's folder; any other
// as a folder that is not the database's.
void zglosNieutworzona(const std::exception_ptr& blad, const QString& roboczy, const QString& katalog) {
    KursorNormalny();
    BiezacyBlad b = opisBledu(blad);
    if (!b.dysk) {
        MsgBox(QString::fromUtf8(KomunikatKatalogu));
        return;
    }
    b.opis.replace(QDir::toNativeSeparators(roboczy), QDir::toNativeSeparators(katalog));
    ObslugaBledu(QString::fromUtf8(KomunikatNowejBazy), b);
}

// A file where the database should be that holds none: empty, or left by a creation
// that did not finish (it opens with the key but has no tables). It is looked at through
// the shared connection, which stays open for the start when the file is a database. A
// file that does not open with the key is not this: it goes to the failure path of the
// opening.
bool niedokonczona(const QString& sciezka) {
    const QFileInfo fi(sciezka);
    if (!fi.isFile()) return false;
    if (fi.size() == 0) return true;
    Env().ustawBaze(sciezka, KluczBazy());
    bool pusta = false;
    try {
        pusta = !Env().dbBaza().wartosc(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")).isValid();
    } catch (...) {
        return false;
    }
    if (pusta) Env().zamknij();
    return pusta;
}

// The engine's journal beside the file.
QString dziennikBazy(const QString& sciezka) { return sciezka + QStringLiteral("-journal"); }

// Where another user took the work folder's name away before a failure, that is told
// (true); otherwise the caller tells the failure. What is in the folder goes with it,
// through its descriptor: nothing is removed by a name.
bool folderPodmieniony(const FolderRoboczy& folder) {
    const QString opis = folder.opisPrzeniesienia();
    if (opis.isEmpty()) return false;
    ObslugaBledu(QString::fromUtf8(KomunikatNowejBazy), BladPliku(EEXIST, opis, QStringLiteral("klient")));
    return true;
}

// A journal this user may not read and write (left by a terminal of another user in a
// folder that gives a new file its maker's group): the engine can neither roll it back
// nor write beside it, and its failure names no file. Told naming it, with the rights it
// needs (true); it is not to be removed, since it may hold a write to roll back.
bool dziennikBezPraw(const QString& sciezka) {
    const QString dziennik = dziennikBazy(sciezka);
    const QByteArray nazwa = QFile::encodeName(dziennik);
    struct stat s {};
    if (::lstat(nazwa.constData(), &s) != 0 || !S_ISREG(s.st_mode)
        || ::faccessat(AT_FDCWD, nazwa.constData(), R_OK | W_OK, AT_EACCESS) == 0)
        return false;
    ObslugaBledu(QString::fromUtf8(KomunikatDziennika),
                 BladPliku(EACCES, OpisBleduPlikuWspolnego(dziennik, EACCES, sciezka, false), QStringLiteral("klient")));
    return true;
}

// Whether another connection holds the reserved lock of the open database, that is,
// writes it now: its journal beside the database is then its own, in use.
bool zapisTrwa(Polaczenie& p) {
    sqlite3_file* plik = nullptr;
    int trwa = 0;
    return sqlite3_file_control(p.uchwyt(), "main", SQLITE_FCNTL_FILE_POINTER, &plik) == SQLITE_OK && plik
        && plik->pMethods && plik->pMethods->xCheckReservedLock(plik, &trwa) == SQLITE_OK && trwa;
}

// After the opening: a journal this user may not write that no terminal's write holds is
// left over (one holding a write to roll back fails the opening already), and every write
// of this terminal would fail through it: the start is refused naming it (true). The
// journal of another terminal's write going on is that terminal's, removed when it ends.
bool dziennikPozostawionyBezPraw(const QString& sciezka) {
    return !zapisTrwa(Env().dbBaza()) && dziennikBezPraw(sciezka);
}

// The engine writes its journal beside the database by name: a link there would be
// written through, a folder fails every write and a pipe holds every terminal's next
// write. Anything there but a regular file (a journal left by a write that did not end
// is one, and the engine needs it) refuses the start, naming it. A regular file this user
// may not write is looked at once the database is open (dziennikPozostawionyBezPraw): it
// may be the journal of another terminal's write going on, removed when that write ends.
bool dziennikDoUzycia(const QString& sciezka) {
    const QString dziennik = dziennikBazy(sciezka);
    struct stat s {};
    if (::lstat(QFile::encodeName(dziennik).constData(), &s) != 0 || S_ISREG(s.st_mode)) return true;
    ObslugaBledu(QString::fromUtf8(KomunikatDziennika),
                 BladPliku(NieZwyklyPlik, OpisBleduPlikuWspolnego(dziennik, NieZwyklyPlik), QStringLiteral("klient")));
    return false;
}

// The database's name holds a link that another user of its folder could have put there
// (LaczeZaufane.h), now or when the engine was to open it (`wlasciciel`: its owner): it is
// not followed, and the start is refused naming it (true). A link set up where nobody else
// could have put it is followed as before.
bool obceDowiazanieBazy(const QString& sciezka, std::optional<uid_t> wlasciciel = std::nullopt) {
    struct stat s {};
    if (::lstat(QFile::encodeName(sciezka).constData(), &s) == 0 && S_ISLNK(s.st_mode) && !LaczeZaufane(sciezka))
        wlasciciel = s.st_uid;
    if (!wlasciciel) return false;
    ObslugaBledu(QString::fromUtf8(KomunikatBazy),
                 BladPliku(NieZwyklyPlik,
                           QStringLiteral("Plik bazy danych %1 jest dowiązaniem użytkownika %2 w folderze, w którym "
                                          "zapisują też inni użytkownicy (każdy z nich mógł je tam umieścić), więc nie "
                                          "zostanie otwarty.\r\nUsuń to dowiązanie i umieść w tym miejscu plik bazy danych.")
                               .arg(sciezka, WlascicielPliku(*wlasciciel)),
                           QStringLiteral("klient")));
    return true;
}

// A failure of the opening of the database at `sciezka`: another terminal's lock, a link
// the engine was refused and a journal without the rights are told as such, anything else
// with `etykieta`.
void zglosBladOtwarcia(const QString& etykieta, const QString& sciezka, const std::exception_ptr& blad) {
    if (zajetaPrzezInnyTerminal(blad)) return;
    uid_t wlasciciel = 0;
    if (OdmowionoDowiazania(sciezka, &wlasciciel) ? obceDowiazanieBazy(sciezka, wlasciciel) : obceDowiazanieBazy(sciezka))
        return;
    if (!dziennikBezPraw(sciezka)) ObslugaBledu(etykieta, blad);
}

// Terminals that found no database make it one at a time (ObecnoscTerminala::zakladaj)
// for the life of this guard: true when this one may make it now; otherwise the start
// was told why. Without the database's folder nothing is held: the making tells that.
struct Zakladanie {
    bool trzyma = false;
    ~Zakladanie() {
        if (trzyma) Obecnosc().zalozona();
    }
    bool zacznij(const QString& sciezka) {
        if (!QFileInfo(QFileInfo(sciezka).absolutePath()).isDir()) return true;
        switch (Obecnosc().zakladaj(Env().limitOczekiwania())) {
        case ObecnoscTerminala::Wynik::Zgloszona: trzyma = true; return true;
        case ObecnoscTerminala::Wynik::Zajeta: powiedzZajeta(); return false;
        case ObecnoscTerminala::Wynik::Blad: break;
        }
        const int e = Obecnosc().bladSystemu();
        ObslugaBledu(QString::fromUtf8(KomunikatPlikuTerminali),
                     BladPliku(e, OpisBleduPlikuWspolnego(PlikObecnosci(sciezka), e, sciezka), QStringLiteral("klient")));
        return false;
    }
};

// Makes the database in a work folder of the user's own beside its place
// (FolderRoboczy.h) and puts it there with one rename from that folder only once it is
// complete: base tables, the repairs and every migration step. The engine writes the work
// file by name and opens it only while the name holds the file made here; the rename is
// from the folder's descriptor, so that what takes the database's place is that file,
// whatever another user of the group did to the folder's name meanwhile. A start killed on
// the way leaves at most that folder, which the next start removes.
// Another terminal may have found no database at the same moment: the making waits for
// it, and where it made the database meanwhile, that one is opened as made.
WynikOtwarcia zalozBaze(const QString& sciezka, const DoDziennikaFn& doDziennika) {
    punktPrzerwania("nowa-baza-brak");
    Zakladanie zakladanie;
    if (!zakladanie.zacznij(sciezka)) return WynikOtwarcia::Koniec;
    if (QFileInfo(sciezka).isFile() && !niedokonczona(sciezka)) return WynikOtwarcia::Gotowa;
    // No other terminal makes the database now: a work folder there is a leftover of a
    // start that was killed.
    const QString katalog = QFileInfo(sciezka).absolutePath();
    const QString nazwa = QFileInfo(sciezka).fileName();
    std::unique_ptr<FolderRoboczy> folder;
    PlikRoboczy roboczy;
    try {
        FolderRoboczy::usunPozostawione(katalog, QString::fromLatin1(FolderNowejBazy));
        folder = std::make_unique<FolderRoboczy>(katalog, QString::fromLatin1(FolderNowejBazy));
        roboczy.utworz(*folder, nazwa);
    } catch (...) {
        // A folder that is there and a name that cannot be made: the file is named.
        if (QFileInfo(katalog).isDir()) {
            ObslugaBledu(QString::fromUtf8(KomunikatNowejBazy), std::current_exception());
        } else {
            KursorNormalny();
            MsgBox(QString::fromUtf8(KomunikatKatalogu));
        }
        return WynikOtwarcia::Koniec;
    }
    // The engine reaches the new file (and its journal) through the folder's descriptor,
    // whatever another user puts at the folder's name.
    const QString nowa = folder->sciezkaSilnika(nazwa);
    punktPrzerwania("nowa-baza-utworzona");
    try {
        Polaczenie p;
        p.otworz(nowa, KluczBazy(), true);
        ZalozBaze(p);
    } catch (...) {
        if (!folderPodmieniony(*folder)) zglosNieutworzona(std::current_exception(), folder->sciezka(), katalog);
        return WynikOtwarcia::Koniec;
    }
    punktPrzerwania("nowa-baza-tabele");

    Env().ustawBaze(nowa, KluczBazy());
    QString etykieta = QString::fromUtf8(KomunikatKatalogu);
    try {
        NaprawBaze(Env().dbBaza());
        etykieta = QStringLiteral(" Modyfikacje AktualizujWersje ");
        AktualizujWersje(Env().dbBaza(), doDziennika);
        Env().zamknij();
        punktPrzerwania("nowa-baza-przed-zamiana");
        etykieta = QString::fromUtf8(KomunikatNowejBazy);
        // A journal of an earlier, unfinished file must not be taken for this one's.
        QFile::remove(dziennikBazy(sciezka));
        roboczy.zamknij();
        folder->przenies(nazwa, sciezka);
    } catch (...) {
        Env().zamknij();
        const std::exception_ptr blad = std::current_exception();
        if (folderPodmieniony(*folder)) return WynikOtwarcia::Koniec;
        // A disk that filled up after the tables is told as at them.
        if (opisBledu(blad).dysk) {
            zglosNieutworzona(blad, folder->sciezka(), katalog);
        } else {
            ObslugaBledu(etykieta, blad);
        }
        return WynikOtwarcia::Koniec;
    }
    return WynikOtwarcia::Gotowa;
}

} // namespace

QString SciezkaBazy() { return QDir(G().KatalogBazy).filePath(QStringLiteral("tqklient.mdb")); }

QByteArray KluczBazy() { return Instalacja::wartosc(QLatin1String(HasloBazy)).toUtf8(); }

WynikOtwarcia OtworzBaze(const DoDziennikaFn& doDziennika, bool katalogZLiniiPolecen) {
    const QString sciezka = SciezkaBazy();
    Klepsydra klepsydra;
    utworzKatalogiRobocze();
    // A missing file is asked about before the terminal makes anything beside it: No leaves
    // the folder as it was.
    const bool pytac = katalogZLiniiPolecen || saKopieBazy(G().KatalogBazy);
    const bool zapytano = pytac && !QFileInfo::exists(sciezka) && !QFileInfo(sciezka).isSymLink();
    if (zapytano && !zgodaNaNowaBaze(sciezka)) return WynikOtwarcia::Koniec;
    if (!zglosTerminal(sciezka) || !dziennikDoUzycia(sciezka) || obceDowiazanieBazy(sciezka)) return WynikOtwarcia::Koniec;
    OdmowionoDowiazania(sciezka, nullptr);

    if (!QFileInfo(sciezka).isFile() || niedokonczona(sciezka)) {
        if (pytac && !zapytano && !zgodaNaNowaBaze(sciezka)) return WynikOtwarcia::Koniec;
        if (zalozBaze(sciezka, doDziennika) != WynikOtwarcia::Gotowa) return WynikOtwarcia::Koniec;
    }

    G().PolaczenieBazy = sciezka;
    Env().ustawBaze(sciezka, KluczBazy());
    try {
        if (NaprawBaze(Env().dbBaza())) {
            Env().zamknij();
            KursorNormalny();
            MsgBox(QStringLiteral("Modyfikacja bazy, konieczne ponowne uruchomienie programu"), Przyciski::OK,
                   Ikona::Informacja);
            return WynikOtwarcia::Koniec;
        }
    } catch (...) {
        Env().zamknij();
        zglosBladOtwarcia(QString::fromUtf8(KomunikatKatalogu), sciezka, std::current_exception());
        return WynikOtwarcia::Koniec;
    }

    try {
        AktualizujWersje(Env().dbBaza(), doDziennika);
    } catch (...) {
        Env().zamknij();
        zglosBladOtwarcia(QStringLiteral(" Modyfikacje AktualizujWersje "), sciezka, std::current_exception());
        return WynikOtwarcia::Koniec;
    }
    if (dziennikPozostawionyBezPraw(sciezka)) {
        Env().zamknij();
        return WynikOtwarcia::Koniec;
    }
    return WynikOtwarcia::Gotowa;
}

QString Kropka(const QString& tekst) {
    if (!G().UsunPrzecinek) return tekst;
    QString t = tekst;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

} // namespace klient::db
