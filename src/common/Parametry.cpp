#include "common/Parametry.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/KatalogPlikow.h"
#include "common/base/Kursor.h"
#include "db/EnvTQ.h"
#include "db/Transakcja.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <cmath>
#include <limits>

namespace klient {

namespace {

const QChar Spacja = QLatin1Char(' ');

void sprawdzKlucz(const QString& klucz) {
    if (klucz.size() > DlugoscKluczaParametru)
        throw BladBazy(-1, QStringLiteral("Za długi klucz parametru: ") + klucz, QStringLiteral("Parametry"));
}

// The value column is fixed-width: writers fill it with blanks, readers trim.
QString doZapisu(const QString& klucz, const QString& wartosc) {
    if (wartosc.size() > DlugoscWartosciParametru)
        throw BladBazy(-1, QStringLiteral("Za długa wartość parametru: ") + klucz, QStringLiteral("Parametry"));
    return wartosc.leftJustified(DlugoscWartosciParametru, Spacja);
}

// The shared result sets over the tables read here are left closed, as their users expect.
void zamknij(db::Recordset& rs) {
    if (rs.otwarty()) rs.Close();
}

// First row of the key (in table order): its rowid, or -1 when the key is missing.
qint64 wierszKlucza(db::Polaczenie& db, const QString& klucz, QString* wartosc) {
    auto z = db.przygotuj(QStringLiteral("SELECT rowid, Wartosc FROM Parametry WHERE Parametr = ? ORDER BY rowid LIMIT 1"));
    z.bind(1, klucz);
    if (!z.krok()) return -1;
    if (wartosc) *wartosc = z.tekst(1);   // NULL reads as empty
    return z.liczba(0);
}

void dopisz(db::Polaczenie& db, const QString& klucz, const QString& wartosc) {
    db.wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"), {klucz, doZapisu(klucz, wartosc)});
}

void zmien(db::Polaczenie& db, qint64 rowid, const QString& klucz, const QString& wartosc) {
    db.wykonaj(QStringLiteral("UPDATE Parametry SET Wartosc = ? WHERE rowid = ?"), {doZapisu(klucz, wartosc), rowid});
}

// --- conversions of the stored texts; each throws when the text does not convert ---

struct NieKonwertuje {};

double naLiczbe(const QString& s) {
    QString t = PrzytnijSpacje(s);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) throw NieKonwertuje{};
    return d;
}

bool naLogiczna(const QString& s) {
    const QString t = PrzytnijSpacje(s);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return naLiczbe(t) != 0.0;
}

qint16 naCalkowita(const QString& s) {
    const double d = std::nearbyint(naLiczbe(s));   // halves go to the even number
    if (d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max()) throw NieKonwertuje{};
    return static_cast<qint16>(d);
}

float naPojedyncza(const QString& s) {
    const double d = naLiczbe(s);
    if (std::fabs(d) > std::numeric_limits<float>::max()) throw NieKonwertuje{};
    return static_cast<float>(d);
}

// One step of the load: a failure skips it and leaves its value as it was.
template <class F>
void krok(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// The old program's defaults on drives "a:\" and "c:\" become the user's home directory.
QString wDomu(const QString& nazwa = QString()) {
    return nazwa.isEmpty() ? QDir::homePath() : QDir(QDir::homePath()).filePath(nazwa);
}

struct Miejsce {
    const char* klucz;
    QString (*domyslne)();
};

// The batch statement files keep their folder under the file type's key followed by this.
const QString KoncowkaSciezkiWsadu = QStringLiteral(" ścieżka");
// A batch statement file is written first to the user's documents folder.
const Miejsce MiejsceWsadu{"", KatalogDokumentow};

// The settings that name a place of the terminal, each with its default there.
const Miejsce Miejsca[] = {
    {"Katalog kopii", [] { return G().KatalogProgramu; }},
    {"Katalog autoryzacji", [] { return wDomu(); }},
    {"Plik RSA", [] { return wDomu(QStringLiteral("klucz.dat")); }},
    {"Plik Do Zapisu", [] { return wDomu(QStringLiteral("przelewy.txt")); }},
    {"Plik Do Wczytania", [] { return wDomu(QStringLiteral("przelewy.txt")); }},
};

const Miejsce* miejsce(const QString& klucz) {
    for (const Miejsce& m : Miejsca)
        if (klucz == QLatin1String(m.klucz)) return &m;
    if (klucz.endsWith(KoncowkaSciezkiWsadu)) return &MiejsceWsadu;
    return nullptr;
}

// The place is this terminal's default one: compared as paths, so that a folder stored
// with a closing separator (as the settings dialog adds) is the folder.
bool miejsceDomyslne(const Miejsce& m, const QString& sciezka) {
    return !sciezka.isEmpty() && QDir::cleanPath(sciezka) == QDir::cleanPath(m.domyslne());
}

// The bank's server address belongs to the installation settings.
QString domyslnyAdresTcp() { return Instalacja::wartosc(QStringLiteral("AdresTcp")); }

void dataAutoryzacjiZPlikiem(db::Polaczenie& db) {
    const QVariant v = db.wartosc(QStringLiteral("SELECT Data FROM Dziennik WHERE rtrim(Tresc) = ? COLLATE PL ORDER BY Data, Czas, Lp LIMIT 1"),
                                  {QStringLiteral("Włączenie autoryzacji Pinem z plikiem")});
    if (!v.isValid()) return;
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (d.isValid()) G().DataAutoryzacjiZPlikiem = d;
}

void zasiejModem(db::Polaczenie& db, bool wymus) {
    if (db.wartosc(QStringLiteral("SELECT count(*) FROM Modemy")).toLongLong() != 0) return;
    Globalne& g = G();
    krok([&] { g.HangupModemu = CzytajParametr(QStringLiteral("Hangup"), QStringLiteral("ATH0"), wymus); });
    krok([&] { g.InicjacjaModemu = CzytajParametr(QStringLiteral("Ini"), QStringLiteral("AT&F&S0&C1&D2B0\\V1&K3"), wymus); });
    krok([&] { g.WybieranieTonowe = naLogiczna(CzytajParametr(QStringLiteral("Tone"), QStringLiteral("1"), wymus)); });
    krok([&] { g.PortModemu = CzytajParametr(QStringLiteral("Port"), QStringLiteral("Com1"), wymus); });
    krok([&] { g.SzybkoscModemu = CzytajParametr(QStringLiteral("Szybkosc"), QStringLiteral("38400"), wymus); });
    db.wykonaj(QStringLiteral("INSERT INTO Modemy (Numer, Nazwa, Inicjacja, Hangup, Port, Szybkosc, Tonowe) VALUES (1, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("Mój modem"), g.InicjacjaModemu, g.HangupModemu, g.PortModemu, g.SzybkoscModemu,
                g.WybieranieTonowe ? QStringLiteral("T") : QString(QLatin1String(""))});
}

qint16 dniUsunieciaRachunku(const QString& tekst) {
    const QString p = PrzytnijSpacje(tekst.left(2));
    if (p == QLatin1String("1")) return 1;
    if (p == QLatin1String("3")) return 3;
    if (p == QLatin1String("7")) return 7;
    if (p == QLatin1String("30")) return 30;
    return 0;
}

void wczytajWszystkie(Globalne& g, bool wymus);

} // namespace

QString CzytajParametr(const QString& klucz, const QString& domyslna, bool wymus) {
    sprawdzKlucz(klucz);
    zamknij(db::Env().rsdatParametry());
    return CzytajParametrNa(db::Env().dbBaza(), klucz, domyslna, wymus);
}

QString CzytajParametrNa(db::Polaczenie& db, const QString& klucz, const QString& domyslna, bool wymus) {
    sprawdzKlucz(klucz);
    QString stara;
    const qint64 rowid = wierszKlucza(db, klucz, &stara);
    if (rowid < 0) {
        dopisz(db, klucz, domyslna);
        return PrzytnijSpacje(domyslna);
    }
    const QString wartosc = PrzytnijSpacje(stara);
    if (wartosc.isEmpty() || (wymus && wartosc != domyslna)) {
        // A row that already holds exactly this is not written again.
        if (stara != doZapisu(klucz, domyslna)) zmien(db, rowid, klucz, domyslna);
        return PrzytnijSpacje(domyslna);
    }
    return wartosc;
}

QString MiejsceTerminala(const QString& klucz, const QString& zapisana) {
    const Miejsce* m = miejsce(klucz);
    return m && zapisana == MiejsceDomyslne ? m->domyslne() : zapisana;
}

QString CzytajMiejsce(const QString& klucz, bool wymus) {
    const Miejsce* m = miejsce(klucz);
    if (!m) throw Blad(-1, QStringLiteral("Parametr nie jest miejscem terminala: ") + klucz, QStringLiteral("Parametry"));
    QString w = CzytajParametr(klucz, MiejsceDomyslne, wymus);
    // Earlier versions stored the default itself, the place of the terminal that wrote
    // it, which other terminals cannot use: the terminal whose place it is puts the mark
    // in its stead.
    if (w != MiejsceDomyslne && miejsceDomyslne(*m, w)) {
        ZapiszParametr(klucz, MiejsceDomyslne);
        w = MiejsceDomyslne;
    }
    return MiejsceTerminala(klucz, w);
}

void ZapiszMiejsce(const QString& klucz, const QString& sciezka) {
    const Miejsce* m = miejsce(klucz);
    ZapiszParametr(klucz, m && miejsceDomyslne(*m, sciezka) ? MiejsceDomyslne : sciezka);
}

void ZapiszParametr(const QString& klucz, const QString& wartosc) {
    sprawdzKlucz(klucz);
    zamknij(db::Env().rsdatParametry());
    ZapiszParametrNa(db::Env().dbBaza(), klucz, wartosc);
}

void ZapiszParametrNa(db::Polaczenie& db, const QString& klucz, const QString& wartosc) {
    sprawdzKlucz(klucz);
    const qint64 rowid = wierszKlucza(db, klucz, nullptr);
    if (rowid < 0) dopisz(db, klucz, wartosc);
    else zmien(db, rowid, klucz, wartosc);
}

void WczytajParametry(bool wymus) {
    Globalne& g = G();
    Klepsydra();
    // The rows added or reset by one load are written together.
    std::optional<db::Transakcja> transakcja;
    krok([&] { transakcja.emplace(db::Env().dbBaza()); });
    wczytajWszystkie(g, wymus);
    if (transakcja) krok([&] { transakcja->zatwierdz(); });
    transakcja.reset();   // what was not committed is rolled back
    KursorNormalny();
}

namespace {

void wczytajWszystkie(Globalne& g, bool wymus) {

    krok([&] {
        zamknij(db::Env().rsdatDziennik());
        dataAutoryzacjiZPlikiem(db::Env().dbBaza());
    });
    krok([&] {
        zamknij(db::Env().rsdatModemy());
        zasiejModem(db::Env().dbBaza(), wymus);
    });

    // Readers of one key each: the load skips a key whose read or conversion fails.
    auto tekst = [&](const char* k, const QString& d, bool f, QString& cel) {
        krok([&] { cel = CzytajParametr(QString::fromUtf8(k), d, f && wymus); });
    };
    auto logiczna = [&](const char* k, const char* d, bool f, bool& cel) {
        krok([&] { cel = naLogiczna(CzytajParametr(QString::fromUtf8(k), QString::fromUtf8(d), f && wymus)); });
    };
    auto calkowita = [&](const char* k, const char* d, bool f, qint16& cel) {
        krok([&] { cel = naCalkowita(CzytajParametr(QString::fromUtf8(k), QString::fromUtf8(d), f && wymus)); });
    };
    auto pojedyncza = [&](const char* k, const char* d, bool f, float& cel) {
        krok([&] { cel = naPojedyncza(CzytajParametr(QString::fromUtf8(k), QString::fromUtf8(d), f && wymus)); });
    };
    // A place of the terminal: its default is stored as the mark.
    auto miejsceTerminala = [&](const char* k, bool f, QString& cel) {
        krok([&] { cel = CzytajMiejsce(QString::fromUtf8(k), f && wymus); });
    };
    const QString pusty = QLatin1String("");
    constexpr bool W = true;    // the caller's force flag is passed
    constexpr bool N = false;   // never forced

    logiczna("ElixirNrDok", "0", N, g.ElixirNrDok);
    logiczna("Autowypłata", "0", N, g.Autowyplata);
    logiczna("Akceptacja jak podpis", "0", W, g.AkceptacjaJakPodpis);
    logiczna("Wybor modem/tcp", "0", W, g.WyborModemTcp);
    tekst("BFG_NIE", pusty, N, g.TekstBFGNie);
    tekst("BFG_TAK", pusty, N, g.TekstBFGTak);
    logiczna("Usuń przecinek", "0", N, g.UsunPrzecinek);
    logiczna("Edycja nadawcy", "0", W, g.EdycjaNadawcy);
    krok([&] { g.MaxPrzelewow = qRound(naPojedyncza(CzytajParametr(QStringLiteral("Max przelewów"), QStringLiteral("500")))); });
    tekst("Nazwa okna", pusty, N, g.NazwaOkna);
    tekst("Email", pusty, W, g.EmailBanku);
    logiczna("Praca w strukturze", "0", W, g.PracaWStrukturze);
    tekst("Dozwolone znaki", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUWXVYZĄĘÓŻŹŚŃĆŁ1234567890)(- '/.&"), W, g.DozwoloneZnaki);
    calkowita("Wybieranie numeru time-out", "10", W, g.TimeOutWybierania);
    tekst("Przelewy wielopozycyjne", QStringLiteral("0"), N, g.PrzelewyWielopozycyjne);
    calkowita("Czas autoredukcji", "0", N, g.CzasAutoredukcji);
    miejsceTerminala("Katalog autoryzacji", W, g.KatalogAutoryzacji);
    logiczna("Staly telefon", "0", N, g.StalyTelefon);
    logiczna("Rachunki dla wszystkich", "1", N, g.RachunkiDlaWszystkich);
    calkowita("Z ilu transmisji", "800", N, g.ZIluTransmisji);
    logiczna("Odstep na wyciagu", "0", N, g.OdstepNaWyciagu);
    logiczna("Pytac o usun import", "0", N, g.PytacOUsunImport);
    logiczna("Sygnal. braku środ.", "0", N, g.SygnalizacjaBrakuSrodkow);
    logiczna("Nowa formatka", "0", N, g.NowaFormatka);
    logiczna("Praca z paczkami", "0", N, g.PracaZPaczkami);
    logiczna("Autoryzacja poczty", "0", N, g.AutoryzacjaPoczty);
    logiczna("Automatyczny wyciag", "1", N, g.AutomatycznyWyciag);
    logiczna("Port lokalny losowy", "1", N, g.PortLokalnyLosowy);
    krok([&] {
        g.UproszczonePrzelewy = naLogiczna(CzytajParametr(QStringLiteral("Uproszczone przelewy"), QStringLiteral("0"))) && !g.TerminalKlienta;
    });
    krok([&] {
        g.DodawanieRachunku = naLogiczna(CzytajParametr(QStringLiteral("Możliwość dodawania rachunku"), QStringLiteral("0"))) && g.UproszczonePrzelewy;
    });
    tekst("TCP adres", domyslnyAdresTcp(), N, g.AdresTcp);
    logiczna("TCP enabled", "0", N, g.TcpWlaczone);
    pojedyncza("TCP port", "1544", N, g.PortTcp);
    tekst("TCP program", pusty, N, g.ProgramTcp);
    tekst("TCP 2 adres", pusty, N, g.AdresTcp2);
    pojedyncza("TCP 2 port", "1544", N, g.PortTcp2);
    tekst("TCP 2 program", pusty, N, g.ProgramTcp2);
    logiczna("Aktualizuj kontrahentow", "0", N, g.KontrahenciZImportu);
    calkowita("Numer kopii", "1", N, g.NumerKopii);
    miejsceTerminala("Katalog kopii", N, g.KatalogKopii);
    tekst("Indeks przelewów", QStringLiteral("Nr. przelewu"), N, g.IndeksPrzelewow);
    tekst("Telefon1", pusty, N, g.Telefon1);
    tekst("Telefon2", pusty, N, g.Telefon2);
    tekst("Telefon3", pusty, N, g.Telefon3);
    calkowita("Liczba Prob", "5", W, g.LiczbaProb);
    tekst("Nazwa1", QStringLiteral("Wersja Demonstracyjna"), N, g.NazwaKlienta1);
    tekst("Nazwa2", pusty, N, g.NazwaKlienta2);
    tekst("Nazwa3", pusty, N, g.NazwaKlienta3);
    tekst("Nazwa4", pusty, N, g.NazwaKlienta4);
    krok([&] { g.NumerKlienta = naLiczbe(CzytajParametr(QStringLiteral("Nrkli"), QStringLiteral("    13"))); });
    calkowita("Typ Autoryzacji", "0", N, g.TypAutoryzacji);
    logiczna("Pamietaj Tytul", "1", W, g.PamietajTytul);
    logiczna("Nr Kontrahenta W Tytule", "0", W, g.NrKontrahentaWTytule);
    miejsceTerminala("Plik RSA", W, g.PlikRSA);
    tekst("Znaki Import", QStringLiteral("1250"), W, g.ZnakiImport);
    tekst("Znaki Export", QStringLiteral("1250"), W, g.ZnakiExport);
    miejsceTerminala("Plik Do Zapisu", W, g.PlikDoZapisu);
    miejsceTerminala("Plik Do Wczytania", W, g.PlikDoWczytania);
    // The bank's keys take their defaults from what the program holds at this moment.
    tekst("Nazwa Banku", g.NazwaBanku1, N, g.NazwaBanku1);
    tekst("Nazwa Banku 2", g.NazwaBanku1, N, g.NazwaBanku2);
    tekst("Nazwa Banku 3", g.NazwaBanku1, N, g.NazwaBanku3);
    tekst("Numer Banku", g.NumerBanku, N, g.NumerBanku);
    logiczna("Pytac o typ przelewu", "1", W, g.PytacOTypPrzelewu);
    logiczna("Domyslnie haslo", "1", W, g.DomyslnieHaslo);
    logiczna("PDF kto", "0", W, g.PDFKto);
    logiczna("Waluta w przelewie", "0", W, g.WalutaWPrzelewie);
    tekst("Domyslny font", QStringLiteral("Lucida Console"), W, g.DomyslnyFont);
    calkowita("Domyslna wielkosc fontu", "8", W, g.WielkoscFontu);
    logiczna("Zaznaczać niezamkiete", "0", W, g.ZaznaczacNiezamkniete);
    logiczna("Browser data planowania", "1", W, g.DataPlanowania);
    logiczna("KontrolaHasla", "0", W, g.KontrolaHasla);

    // A bank name of one or two lines is stored with copies of the first line in the
    // lines below it; a line equal to the one above loads as empty.
    g.NumerBanku = PrzytnijSpacje(g.NumerBanku);
    g.NazwaBanku1 = PrzytnijSpacje(g.NazwaBanku1);
    g.NazwaBanku2 = PrzytnijSpacje(g.NazwaBanku2);
    g.NazwaBanku3 = PrzytnijSpacje(g.NazwaBanku3);
    if (g.NazwaBanku3 == g.NazwaBanku2) g.NazwaBanku3.clear();
    if (g.NazwaBanku2 == g.NazwaBanku1) g.NazwaBanku2.clear();

    krok([&] { g.DniUsunieciaRachunku = dniUsunieciaRachunku(CzytajParametr(QStringLiteral("Kiedy usuwać rachunki"), QStringLiteral("Nigdy"), wymus)); });

    if (g.ZIluTransmisji == 80) g.ZIluTransmisji = 800;
}

} // namespace

} // namespace klient
