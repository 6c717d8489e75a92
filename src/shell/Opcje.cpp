/*
 * Ties the rows of the Parametry table to the controls of a settings dialog, and turns the edited
 * controls back into database updates. The table from KluczeOpcji decides how a key is shown,
 * compared, logged and stored. ZaplanujZapis compares the rows read earlier with the dialog state
 * and, without touching the database, returns a plan: changes and log lines, or a refusal.
 * WykonajZapis then carries out that plan inside one transaction. The raw old values and last
 * numbers travel with the plan, because an update goes through only while the database still holds
 * them.
 */
#include "shell/Opcje.h"

#include "common/Dziennik.h"
#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "shell/NaglowekKlienta.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace klient::shell {

namespace {

using K = KlasaKlucza;

// Passed as the source with each error raised here.
const QString Zrodlo = QStringLiteral("Parametry programu");

// Check boxes stored as "0"/"1" (and what older versions wrote: "True"/"False").
double liczbaZnacznika(const QString& klucz, const QString& wartosc) {
    // Numbers pass as they are, with a comma or a point, so "0,5" gives 0.5. An empty or blank
    // value is no number and throws, which stops the whole load or save that asked for it.
    const QString t = PrzytnijSpacje(wartosc);
    // -1 and not 1, so a caller must test for "not 0" to learn whether the box is ticked; a
    // comparison with 1 treats "True" as a different value.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    QString d = t;
    d.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = d.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw BladFormatu(-1, QStringLiteral("Wartość parametru \"%1\" nie jest liczbą: %2").arg(klucz, t), Zrodlo);
    return v;
}

// Number typed into a field, with a comma or a point: "49,9" gives 49.9. JestLiczba has already
// settled the form, which is why the conversion at the end is not checked again.
double liczbaPola(const QString& opis, const QString& tekst) {
    if (!JestLiczba(tekst)) throw BladFormatu(-1, QStringLiteral("Pole \"%1\" nie jest liczbą: %2").arg(opis, tekst), Zrodlo);
    QString d = PrzytnijSpacje(tekst);
    d.replace(QLatin1Char(','), QLatin1Char('.'));
    return d.toDouble();
}

// Whole number from 0 up to the qint64 limit. Empty text, a fraction, a minus value and an
// overflow all throw, so a caller never gets a replacement value such as 0.
qint64 numerPola(const QString& opis, const QString& tekst) {
    bool ok = false;
    const qint64 v = PrzytnijSpacje(tekst).toLongLong(&ok);
    if (!ok || v < 0) throw BladFormatu(-1, QStringLiteral("Pole \"%1\" nie jest numerem: %2").arg(opis, tekst), Zrodlo);
    return v;
}

// Reverse of the K::StronaKodowa case in WartoscKontrolki, where "0" stands for 1250; the two must
// be changed together. An index other than "1" or "2" also gives 1250.
QString kodStrony(const QString& indeks) {
    if (indeks == QLatin1String("1")) return QStringLiteral("CP852");
    if (indeks == QLatin1String("2")) return QStringLiteral("MAZOVIA");
    return QStringLiteral("1250");
}

// Log text for a code from KodAutoryzacji. The caller drops the empty code first, so the last line
// is reached with "2".
QString opisAutoryzacji(const QString& kod) {
    if (kod == QLatin1String("0")) return QStringLiteral("Wyłączenie wymogu autoryzacji");
    if (kod == QLatin1String("1")) return QStringLiteral("Włączenie autoryzacji Pinem");
    return QStringLiteral("Włączenie autoryzacji Pinem z plikiem");
}

// Must be spelled as in the KluczeOpcji table, otherwise the check of the minimum never runs.
const QString ZIluTransmisji = QStringLiteral("Z ilu transmisji");
// The refusal text in ZaplanujZapis has this number written out, so a change here needs one there
// too.
constexpr int NajmniejZIluTransmisji = 50;

// Paths the dialog takes up to a length: a longer one is refused whole, never cut (a cut
// path names another file, and the key file would be asked for at the next signing).
struct DlugaSciezka {
    const char* klucz;
    // Opens the refusal sentence, which goes on with the length found and the length allowed.
    const char* co;
};
// The check runs for K::Tekst keys alone, so a key of another class listed here would have no
// effect.
constexpr DlugaSciezka DlugieSciezki[] = {{"Plik RSA", "Ścieżka pliku z kluczem RSA"},
                                          {"Katalog autoryzacji", "Ścieżka katalogu z plikiem do autoryzacji"}};

// Returns the refusal text, or an empty string when the path may be stored; a path of exactly the
// greatest length passes. The path is filled in last, so a "%1" inside it is not replaced by a
// later arg.
QString zaDlugaSciezka(const QString& klucz, const QString& sciezka) {
    if (sciezka.size() <= NajdluzszaSciezkaOpcji) return {};
    for (const DlugaSciezka& d : DlugieSciezki)
        if (klucz == QString::fromUtf8(d.klucz))
            return QStringLiteral("%1 ma %2 znaków, a może mieć najwyżej %3:\r\n%4")
                .arg(QString::fromUtf8(d.co))
                .arg(sciezka.size())
                .arg(NajdluzszaSciezkaOpcji)
                .arg(sciezka);
    return {};
}

} // namespace

// Columns: key in the database, name of the control, class, whether the typed text is trimmed
// before it is compared, and the start of the log line, to which the new value is appended
// directly. The control name must match the one used in StanOpcji exactly, odd spellings included,
// because a row whose control is not found is skipped without an error.
const std::vector<KluczOpcji>& KluczeOpcji() {
    static const std::vector<KluczOpcji> t = {
        // Check boxes.
        {"KontrolaHasla", "chkHasloKontrola", K::Znacznik, false, "Kontrola wymogów na hasło "},
        {"ElixirNrDok", "chkElixirNrDok", K::Znacznik, false, "Do plików ELIXIR-O dołącz nr ref. dokumentu"},
        {"Autowypłata", "chkAutowyplata", K::Znacznik, false, "Autowypłata "},
        {"Port lokalny losowy", "chkPortLokalny", K::Znacznik, false, "TCP port lokalny losowy "},
        {"PDF kto", "chkPDFCzyKto", K::Znacznik, false, "Drukuj autoryzacje na potwierdzeniu PDF "},
        {"Wybor modem/tcp", "chkTransmisjaWybor", K::Znacznik, false, "Wybór TCP/modem "},
        {"Edycja nadawcy", "chkEdycjaNadawcy", K::Znacznik, false, "Edycja nadawcy na przelewie "},
        {"Praca w strukturze", "chkPracaWstrukturze", K::Znacznik, false, "Praca w strukturze "},
        {"Akceptacja jak podpis", "chkAkceptapcjaJakPodpis", K::Znacznik, false, "Modyfikacja usuwa zaznaczenie "},
        {"Przelewy wielopozycyjne", "chkPrzelewyWielopozycyjne", K::Znacznik, false, "Przelewy wielopozycyjne "},
        {"Staly telefon", "chkStalyNumer", K::Znacznik, false, "Numery telefonu stałe dla modemu "},
        {"Rachunki dla wszystkich", "chkNoweRachunkiDlaWszystkichOperatorow", K::Znacznik, false,
         "Nowe rachunki dostępne dla wszystkich operatorów "},
        {"Browser data planowania", "chkDataWyslania", K::Znacznik, false, "Lista przelewów w archiwum według daty planowanej "},
        {"Odstep na wyciagu", "chkWyciagOdstep", K::Znacznik, false, "Dodatkowy odstęp na wydruku wyciągu "},
        {"Zaznaczać niezamkiete", "chkZaznaczanieNiezamknietej", K::Znacznik, false, "Można zaznaczać przelewy niezamknięte "},
        {"Pytac o usun import", "chkUsunPlik", K::Znacznik, false, "Pytać o usunięcie pliku iportowanego "},
        {"Sygnal. braku środ.", "chkSygnalizacjaBrakuSrodkow", K::Znacznik, false, "Sygnalizacja braku środków "},
        {"Praca z paczkami", "chkPaczki", K::Znacznik, false, "Praca z paczkami "},
        {"Automatyczny wyciag", "chkAutomatycznyWyciag", K::Znacznik, false, "Automatyczny wyciąg: "},
        {"TCP enabled", "chkTCP", K::Znacznik, false, "Komunikacja TCP: "},
        {"Aktualizuj kontrahentow", "chkAktualizujKontrahentow", K::Znacznik, false,
         "Aktualizuj dane kontrahentów w czasie importu przelewów:"},
        {"Waluta w przelewie", "chkWalutaPrzelewu", K::Znacznik, false, "Możliwość modyfikacji waluty w przelewie: "},
        {"Pytac o typ przelewu", "chkPytanieTypPrzelewu", K::Znacznik, false, "Czy pytać o typ przelewu "},
        {"Uproszczone przelewy", "chkTypInterfejsu", K::Znacznik, false, "Plik z przelewami nieszyfrowany: "},
        {"Pamietaj Tytul", "chkPamiec", K::Znacznik, false, "Pamiętaj tytuł "},
        {"Domyslnie haslo", "chkHaslo", K::Znacznik, false, "W czasie logowania kursor na haśle "},
        {"Nowa formatka", "chkFormatka", K::Znacznik, false, "Wydruk przelewu nową formatką "},
        {"Nr Kontrahenta W Tytule", "chkKontrahent", K::Znacznik, false, "Numer kontahenta w tytule "},
        {"Możliwość dodawania rachunku", "chkMozlowoscEdycjiRachunku", K::Znacznik, false, "Możliwość edycji rachunku "},
        {"Usuń przecinek", "chkUsunPrzecinek", K::Znacznik, false, "Usuń przecinek z tytułu "},
        // Texts.
        {"Kiedy usuwać rachunki", "cbUsunRachunki", K::Tekst, false, "Kiedy usuwać rachunki zlikwidowane "},
        {"Max przelewów", "txtPrzelewow", K::Tekst, false, "Maksymalna liczba przelewów do wysłania w jednej transmisji "},
        {"Nazwa okna", "txtNazwaOkna", K::Tekst, false, "Nazwa okna "},
        {"Wybieranie numeru time-out", "txtTimeOut", K::Tekst, true, "Wybieranie czas przerwy "},
        {"Czas autoredukcji", "txtCzasRedukcji", K::Tekst, false, "Autoredukcja czas przechowywania danych "},
        {"Katalog autoryzacji", "txtKatalogAutoryzacji", K::Tekst, true, "Katalog z plikiem do autoryzacji "},
        {"Z ilu transmisji", "txtzIluTransmisji", K::Tekst, false, "Z ilu transmisji przeglądać przelewy "},
        {"TCP port", "txtTCPPort", K::Tekst, false, "Port TCP "},
        {"TCP adres", "txtTCPServer", K::Tekst, false, "Adres serwera "},
        {"TCP program", "txtPPPolaczenie", K::Tekst, false, "Program DIAL-UP "},
        {"TCP 2 port", "txtTCPPort2", K::Tekst, false, "Port 2 TCP "},
        {"TCP 2 adres", "txtTCPServer2", K::Tekst, false, "Adres 2 serwera "},
        {"TCP 2 program", "txtPPPolaczenie2", K::Tekst, false, "Program 2 DIAL-UP "},
        {"Indeks przelewów", "cboIndeksPrzelewow", K::Tekst, false, "Indeks w kolejce przelewów "},
        {"Domyslny font", "cboFonty", K::Tekst, false, "Domyślny font "},
        {"Domyslna wielkosc fontu", "cboFontSize", K::Tekst, false, "Domyślna wielkość fontu "},
        {"Telefon1", "txtTelefon1", K::Tekst, true, "Telefon 1 "},
        {"Telefon2", "txtTelefon2", K::Tekst, true, "Telefon 2 "},
        {"Telefon3", "txtTelefon3", K::Tekst, true, "Telefon 3 "},
        {"Liczba Prob", "txtLiczba_prob", K::Tekst, true, "Liczba prób połączenia "},
        {"Nazwa1", "txtNazwa1", K::Tekst, true, "1 wiersz nazwy klienta "},
        {"Nazwa2", "txtNazwa2", K::Tekst, true, "2 wiersz nazwy klienta "},
        {"Nazwa3", "txtNazwa3", K::Tekst, true, "3 wiersz nazwy klienta "},
        {"Nazwa4", "txtNazwa4", K::Tekst, true, "4 wiersz nazwy klienta "},
        {"Plik RSA", "txtPlikRSA", K::Tekst, true, "Plik z kluczem RSA "},
        {"Plik Do Wczytania", "txtPlik", K::Tekst, false, "Plik do wczytania (import) "},
        {"Katalog kopii", "Dir1", K::Tekst, true, "Katalog zabezpieczanie bazy "},
        {"Plik Do Zapisu", "txtPlikExport", K::Tekst, false, "Plik do zapisu (eksport) "},
        // The bank, from the program-wide values.
        {"Nazwa Banku", "txtNazwaBanku", K::Bank, false, "Nazwa banku "},
        {"Nazwa Banku 2", "txtNazwaBanku2", K::Bank, false, "Nazwa banku 2 "},
        {"Nazwa Banku 3", "txtNazwaBanku3", K::Bank, false, "Nazwa banku 3"},
        {"Numer Banku", "txtNumerBanku", K::Bank, false, "Numer banku "},
        // Keys of their own rules.
        {"Nrkli", "txtNrkli", K::NumerKlienta, false, ""},
        {"Typ Autoryzacji", "txtAuto", K::TypAutoryzacji, false, ""},
        {"Znaki Import", "optImport", K::StronaKodowa, false, "Import przelewów strona kodowa : "},
        {"Znaki Export", "optExport", K::StronaKodowa, false, "Eksport przelewów strona kodowa : "},
        {"Numer kopii", "chkBackup", K::NumerKopii, false, "Zabezpieczanie bazy "},
    };
    // Built once and constant from then on, so the pointers that kluczOpcji gives out stay valid.
    return t;
}

// Exact match, with case and blanks counting. Returns nullptr for a key the dialog does not
// handle.
const KluczOpcji* kluczOpcji(const QString& klucz) {
    for (const KluczOpcji& k : KluczeOpcji())
        if (klucz == QString::fromUtf8(k.klucz)) return &k;
    return nullptr;
}

// Text for the control of a stored value; std::nullopt means that this value gives the control
// nothing to show. ZaplanujZapis reads the control back by the same classes, so a new form in one
// needs its counterpart in the other.
std::optional<QString> WartoscKontrolki(const KluczOpcji& k, const QString& zapisana) {
    switch (k.klasa) {
    case K::Znacznik:
        // Whatever is not zero counts as ticked: "True" is -1 and shows "1", and so does a stored
        // "3".
        return liczbaZnacznika(QString::fromUtf8(k.klucz), zapisana) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    // ZaplanujZapis makes the same MiejsceTerminala call on the trimmed value to recognise a place
    // that was left as shown.
    case K::Tekst: return MiejsceTerminala(QString::fromUtf8(k.klucz), PrzytnijSpacje(zapisana));
    case K::NumerKlienta: return PrzytnijSpacje(zapisana);
    case K::Bank: return std::nullopt;
    case K::TypAutoryzacji: {
        const QString t = TekstTypuAutoryzacji(PrzytnijSpacje(zapisana));
        // An unknown code shows nothing instead of passing for one of the three modes.
        if (t.isEmpty()) return std::nullopt;
        return t;
    }
    case K::StronaKodowa: {
        const QString t = PrzytnijSpacje(zapisana);
        if (t == QLatin1String("CP852")) return QStringLiteral("1");
        if (t == QLatin1String("MAZOVIA")) return QStringLiteral("2");
        // The fallback also takes an empty or unknown name; saving index "0" then stores "1250" in
        // its place.
        return QStringLiteral("0");
    }
    // Just "0" shows as off. A stored "3" shows "1", and the number itself is not visible in the
    // box.
    case K::NumerKopii: return PrzytnijSpacje(zapisana) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    }
    return std::nullopt;
}

// Values are kept as stored, with their padding blanks, because WykonajZapis compares them
// exactly. The rowid order decides which of two rows with the same key counts as first.
std::vector<WierszParametru> CzytajWierszeParametrow() {
    std::vector<WierszParametru> w;
    auto z = db::Env().dbBaza().przygotuj(QStringLiteral("SELECT rowid, Parametr, Wartosc FROM Parametry ORDER BY rowid"));
    while (z.krok()) w.push_back({z.liczba(0), z.tekst(1), z.tekst(2)});
    return w;
}

OstatnieNumery CzytajOstatnieNumery() {
    auto z = db::Env().dbBaza().przygotuj(
        QStringLiteral("SELECT rowid, Przelew, Zlecenie FROM Ostatni_Nr_Przelewu ORDER BY rowid LIMIT 1"));
    // An empty table is an error: without a row there is neither a rowid to update nor an old
    // number to check against.
    if (!z.krok()) throw BladBazy(db::BladRs::BrakBiezacegoWiersza, QStringLiteral("Brak wiersza ostatnich numerów"), Zrodlo);
    return {z.liczba(0), z.liczba(1), z.liczba(2)};
}

// Works on the rows and state it is given and changes neither. It ends in one of three ways: a
// plan to carry out, a plan with odmowa set that names the control and the message, or an
// exception when a value that must be a number is not one.
PlanZapisu ZaplanujZapis(const std::vector<WierszParametru>& wiersze, const StanOpcji& stan) {
    PlanZapisu plan;
    // WykonajZapis needs the numbers as read, both to find the row and to check that nobody
    // changed them.
    plan.numery = stan.numery;
    if (stan.naglowekWczytany) plan.dziennik << QStringLiteral("Wczytanie nowego nagłówka programu");

    // The bank's lines as the settings load gives them: a line equal to the one above
    // it (the copy that a name of fewer lines is stored with) loads as empty.
    QHash<QString, QString> bankZapisany;
    // The first row of a key wins; a later duplicate does not replace it.
    for (const WierszParametru& w : wiersze)
        if (const KluczOpcji* k = kluczOpcji(w.klucz); k && k->klasa == K::Bank && !bankZapisany.contains(w.klucz))
            bankZapisany.insert(w.klucz, PrzytnijSpacje(w.wartosc));
    const QString b1 = bankZapisany.value(QStringLiteral("Nazwa Banku"));
    const QString b2 = bankZapisany.value(QStringLiteral("Nazwa Banku 2"));
    const QString b3 = bankZapisany.value(QStringLiteral("Nazwa Banku 3"));
    // Each pair is the name as loaded and the name as it is now. Rows "A", "A", "A" load as "A",
    // "", "", so an untouched bank causes no write. The third line is compared with the second as
    // stored; compared with the emptied one, "A" would look like a change.
    const QHash<QString, std::pair<QString, QString>> bank = {
        {QStringLiteral("Nazwa Banku"), {b1, stan.nazwaBanku1}},
        {QStringLiteral("Nazwa Banku 2"), {b2 == b1 ? QString() : b2, stan.nazwaBanku2}},
        {QStringLiteral("Nazwa Banku 3"), {b3 == b2 ? QString() : b3, stan.nazwaBanku3}},
        {QStringLiteral("Numer Banku"), {bankZapisany.value(QStringLiteral("Numer Banku")), stan.numerBanku}},
    };

    for (const WierszParametru& w : wiersze) {
        const KluczOpcji* k = kluczOpcji(w.klucz);
        // Rows with a key outside the table stay as they are in the database.
        if (!k) continue;
        const QString zapisana = PrzytnijSpacje(w.wartosc);
        const QString opis = QString::fromUtf8(k->opis);
        const QString nazwa = QString::fromUtf8(k->kontrolka);
        auto zmien = [&](const QString& nowa, const std::optional<QString>& linia) {
            // The old value goes in untrimmed, since the update looks for exactly that text.
            plan.zmiany.push_back({w.rowid, w.klucz, w.wartosc, nowa});
            if (linia) plan.dziennik << *linia;
        };
        if (k->klasa == K::Bank) {
            // The reference keeps the pair returned by value() alive for the lines below.
            const auto& [bylo, jest] = bank.value(w.klucz);
            if (jest != bylo) zmien(jest, opis + jest);
            continue;
        }
        // A control absent from the state means "not edited", not "emptied"; without this test its
        // row would be overwritten with an empty text.
        if (!stan.kontrolki.contains(nazwa)) continue;
        const QString tekst = stan.kontrolki.value(nazwa);
        switch (k->klasa) {
        case K::Znacznik: {
            const QString stanPola = tekst == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            // Compared as numbers, so "False" equals "0" and stays stored, while "True" is -1,
            // differs from 1 and is rewritten as "1" when the box is ticked.
            if (liczbaZnacznika(w.klucz, w.wartosc) != stanPola.toDouble()) zmien(stanPola, opis + stanPola);
            break;
        }
        case K::Tekst: {
            // The trimmed form serves the comparisons and the length check; what gets stored
            // further down is the text as typed.
            const QString porownywany = k->przycinany ? PrzytnijSpacje(tekst) : tekst;
            // Leaves before the limits below, so an old value that breaks them, such as a stored
            // "20" transmissions, does not block saving the other options.
            if (porownywany == zapisana) break;
            // A default place is shown as this terminal's own; left so, it keeps its mark.
            if (const QString pokazana = MiejsceTerminala(w.klucz, zapisana);
                pokazana != zapisana && QDir::cleanPath(porownywany) == QDir::cleanPath(pokazana))
                break;
            // "49,9" is refused and "50" passes. Text that is no number throws from liczbaPola
            // instead of giving a refusal.
            if (w.klucz == ZIluTransmisji && liczbaPola(opis, tekst) < NajmniejZIluTransmisji) {
                plan.odmowa = true;
                plan.komunikat = QStringLiteral("Z ilu transmisji przeglądać przelewy \r\nnajmniejsza dopuszczalna wartość to 50");
                plan.kontrolka = nazwa;
                // Hands back the stored number, whereas the path refusal below hands back the
                // typed text, which can then be shortened.
                plan.przywroc = zapisana;
                // Changes gathered from earlier rows remain in the plan; WykonajZapis ignores them
                // because odmowa is set.
                return plan;
            }
            if (const QString zaDluga = zaDlugaSciezka(w.klucz, porownywany); !zaDluga.isEmpty()) {
                plan.odmowa = true;
                plan.komunikat = zaDluga;
                plan.kontrolka = nazwa;
                plan.przywroc = tekst;
                return plan;
            }
            zmien(tekst, opis + tekst);
            break;
        }
        // Stored again only when the box holds another number: the stored form keeps its
        // alignment blanks, which the box does not show.
        case K::NumerKlienta:
            // No log line goes with a new client number.
            if (PrzytnijSpacje(tekst) != zapisana) zmien(tekst, std::nullopt);
            break;
        case K::TypAutoryzacji: {
            // The control holds the text of a mode, not its code: "Autoryzacja PINem" becomes "1".
            // Text that matches no mode gives an empty code, and the row is left alone.
            const QString kod = KodAutoryzacji(tekst);
            if (!kod.isEmpty() && kod != zapisana) zmien(kod, opisAutoryzacji(kod));
            break;
        }
        case K::StronaKodowa: {
            const QString kod = kodStrony(tekst);
            if (kod != zapisana) zmien(kod, opis + kod);
            break;
        }
        case K::NumerKopii: {
            const QString stanPola = tekst == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            const bool wlaczone = liczbaZnacznika(w.klucz, w.wartosc) > 0;
            // On or off is compared, not the number, so a stored "3" survives a save with the box
            // still ticked.
            if (stanPola != (wlaczone ? QLatin1String("1") : QLatin1String("0"))) zmien(stanPola, opis + stanPola);
            break;
        }
        // Bank rows were dealt with before the switch; the case keeps the list of classes
        // complete.
        case K::Bank: break;
        }
    }

    // Both numbers are parsed even if unchanged, so a bad one stops the save before anything is
    // written. A refusal from the rows above comes first.
    const qint64 przelew = numerPola(QStringLiteral("Ostatni numer przelewu"), stan.numerPrzelewu);
    const qint64 zlecenie = numerPola(QStringLiteral("Ostatni numer zlecenia"), stan.numerZlecenia);
    if (przelew != stan.numery.przelew) {
        plan.przelew = przelew;
        plan.dziennik << QStringLiteral("Zmiana ostatniego numeru przelewu na: ") + QString::number(przelew);
    }
    // Unlike the transfer number, this change adds no log line.
    if (zlecenie != stan.numery.zlecenie) plan.zlecenie = zlecenie;
    return plan;
}

// Writes everything or stops at the first problem: each failed check throws before zatwierdz is
// reached.
void WykonajZapis(const PlanZapisu& plan) {
    if (plan.odmowa) return;
    db::Polaczenie& db = db::Env().dbBaza();
    const auto zmienionyPrzezInnego = [](const QString& co) {
        return BladBazy(BladBazy::ZmienionyPrzezInnego, co + QStringLiteral(" został zmieniony przez innego użytkownika"), Zrodlo);
    };
    db::Transakcja t(db);
    for (const ZmianaParametru& z : plan.zmiany) {
        // Checked here because leftJustified only pads and does not cut a longer text.
        if (z.nowa.size() > DlugoscWartosciParametru)
            throw BladBazy(db::BladRs::PoleZaMale, QStringLiteral("Za długa wartość parametru: ") + z.klucz, Zrodlo);
        // IS instead of = lets an old NULL match, which = would never do; a null QString is
        // therefore bound as NULL. COLLATE BINARY makes a change of case or blanks count. The new
        // value is padded to the fixed length, which is why readers trim it.
        const int n = db.wykonaj(QStringLiteral("UPDATE Parametry SET Wartosc = ? WHERE rowid = ? AND Wartosc IS ? COLLATE BINARY"),
                                 {z.nowa.leftJustified(DlugoscWartosciParametru, QLatin1Char(' ')), z.rowid,
                                  z.stara.isNull() ? QVariant() : QVariant(z.stara)});
        // No row hit means that the value was changed or the row removed since it was read.
        if (n == 0) throw zmienionyPrzezInnego(QStringLiteral("Parametr \"%1\"").arg(z.klucz));
    }
    // Only the numbers that changed are written, each checked against the value
    // it had when the dialog read it.
    if (plan.przelew) {
        if (db.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Przelew = ? WHERE rowid = ? AND Przelew = ?"),
                       {*plan.przelew, plan.numery.rowid, plan.numery.przelew}) == 0)
            throw zmienionyPrzezInnego(QStringLiteral("Ostatni numer przelewu"));
    }
    if (plan.zlecenie) {
        // Tests Zlecenie alone, so the update of Przelew just before does not disturb it.
        if (db.wykonaj(QStringLiteral("UPDATE Ostatni_Nr_Przelewu SET Zlecenie = ? WHERE rowid = ? AND Zlecenie = ?"),
                       {*plan.zlecenie, plan.numery.rowid, plan.numery.zlecenie}) == 0)
            throw zmienionyPrzezInnego(QStringLiteral("Ostatni numer zlecenia"));
    }
    // Logged ahead of zatwierdz, so an exception from the log also keeps the changes from being
    // confirmed.
    for (const QString& linia : plan.dziennik) Do_Dziennika(linia);
    t.zatwierdz();
}

// The log line comes second, so a load that throws is not recorded as done.
void PrzywrocDomyslne() {
    WczytajParametry(true);
    Do_Dziennika(QStringLiteral("Przywrócenie parametrów domyślnych"));
}

// Accepts "12", "-3,5", "7." and ",5"; refuses empty text, a lone comma, exponents such as "1e3"
// and blanks between digits.
bool JestLiczba(const QString& tekst) {
    static const QRegularExpression wzor(QStringLiteral("^ *[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+) *$"));
    return wzor.match(tekst).hasMatch();
}

// A K::Tekst control stores the wording itself, so rewording an entry separates it from values
// already saved.
QStringList WpisyUsuwaniaRachunkow() {
    return {QStringLiteral("Nigdy"), QStringLiteral("1 dzień po"), QStringLiteral("3 dni po"), QStringLiteral("7 dni po "),
            QStringLiteral("30 dni po")};
}

// Nine entries, "6" to "14", both ends included.
QStringList WpisyWielkosciFontu() {
    QStringList t;
    for (int i = 6; i <= 14; ++i) t << QString::number(i);
    return t;
}

QStringList WpisyIndeksuPrzelewow() { return {QStringLiteral("Nr. przelewu"), QStringLiteral("Data")}; }

} // namespace klient::shell
