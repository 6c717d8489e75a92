/*
 * Keeps one Recordset for each catalogue entry and runs the named commands against a single shared
 * connection. A method such as datBanki passes its own name to wykonaj, which finds the matching
 * Polecenie; uruchom then checks the call, opens the connection if needed and opens the result
 * set, which the caller reads through the matching rs method. The path and key must be given with
 * ustawBaze before the first run, and a result set must be closed before its command is run again.
 * A replaced text and its values belong to the Polecenie, so they outlast closing and reopening
 * the database; reset puts the catalogue texts back.
 */
#include "db/EnvTQ.h"

#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "db/Schemat.h"

namespace klient::db {

namespace {

const QString kZrodlo = QStringLiteral("EnvTQ");

// One command of the catalogue, in the local engine's SQL.
struct Opis {
    // Serves as the lookup key, and with "rs" in front of it as the name of the result set.
    const char* nazwa;
    const char* sql;          // the SELECT, or the table of a table command
    // Counts only the arguments of the run itself. Values stored with a replaced text come on top
    // and are not included, so this number stays the same whatever text is in force.
    int argumentow;           // parameters the run takes
    bool tylkoDoOdczytu;
    // Tested in ustawTekstPolecenia only; the run itself treats both kinds alike.
    bool zamienialny;         // callers may replace its text
    // When true, sql holds a bare table name, which the constructor and reset quote with cytuj and
    // put behind "SELECT * FROM ".
    bool tabela;              // a table command: the whole table
};

// The catalogue. Jet's "Wyslij = - 1" is the local true value 1; "@name" is "?".
const Opis kKatalog[] = {
    {"datOperatorzy", "SELECT Hasla.* FROM Hasla ORDER BY Numer", 0, false, false, false},
    {"datPrzelewy", "SELECT Przelewy.* FROM Przelewy WHERE (Numer_transmisji = 0) ORDER BY Numer_transmisji, Numer_przelewu",
     0, false, true, false},
    {"datRachunkiOld", "SELECT Rachunki.* FROM Rachunki ORDER BY Identyfikator", 0, false, false, false},
    {"datKontrahenci",
     "SELECT Kontrahenci.* FROM Kontrahenci WHERE (Typ = ?) ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4", 1, false, true,
     false},
    {"datBanki", "SELECT Banki.* FROM Banki ORDER BY numer", 0, true, false, false},
    {"datDziennik", "SELECT Dziennik.* FROM Dziennik ORDER BY Data, Czas, Lp", 0, false, false, false},
    {"datSkrypt", "Skrypt", 0, false, false, true},
    {"datAutoryzacje", "SELECT Autoryzacje.* FROM Autoryzacje ORDER BY Numer", 0, false, false, false},
    {"datDatyWyciagow", "Rachunki", 0, false, false, true},
    {"datBiezace", "SELECT Biezace.* FROM Biezace", 0, false, false, false},
    {"datParametry", "Parametry", 0, false, false, true},
    {"datOstatniNr", "Ostatni_Nr_Przelewu", 0, false, false, true},
    {"datTransmisje", "SELECT * FROM Transmisje ORDER BY Numer_transmisji", 0, false, false, false},
    {"datWyciagi",
     "SELECT Wyciagi.* FROM Wyciagi WHERE (NrRach = ? AND data_ksiegowania >= ? AND data_ksiegowania <= ?) "
     "ORDER BY Data_ksiegowania, Numer",
     3, true, false, false},
    {"datZus",
     "SELECT Bank_1, Bank_otrzymujacy, Nazwa_1, Nazwa_2, NIP, Numer_kontrahenta, PESEL, Rachunek, Typ_2_dokumentu, Typ, "
     "Kraj, Zus FROM Kontrahenci WHERE (Typ = 1) ORDER BY Nazwa_1, Nazwa_2, Numer_kontrahenta",
     0, false, false, false},
    {"datZlecenia", "SELECT Zlecenia.* FROM Zlecenia ORDER BY Numer_transmisji", 0, false, true, false},
    {"datPliki", "SELECT Odebrane, Plik FROM TmpPliki WHERE (Odebrane = ?) ORDER BY Plik", 1, false, false, false},
    {"datWersja", "SELECT Wersja.* FROM Wersja", 0, false, false, false},
    {"datKontaLokat", "SELECT Typy_lokat.* FROM Typy_lokat ORDER BY Konto, Subkonto", 0, false, false, false},
    {"datAliasy", "SELECT Numer FROM Alias ORDER BY Numer", 0, false, false, false},
    {"datPrzelewyNiezrealizowane",
     "SELECT Numer_transmisji, Numer_transmisji_2, Kwota, Data_wyslania, Rachunek_nadawcy FROM Przelewy WHERE  "
     "(Numer_transmisji_2 = 0)  AND (Data_wyslania >= ?) AND (Numer_transmisji <> 0) ",
     1, true, false, false},
    {"datHistoriaRachunku",
     "SELECT Wyciagi.* FROM Wyciagi WHERE (NrRach = ?) AND (Data_ksiegowania >= ?) \r\n AND (Data_ksiegowania <= ?) "
     "ORDER BY Data_ksiegowania, przekroj, Numer",
     3, true, false, false},
    {"datFormatka", "SELECT * FROM Formatka ORDER BY Numer", 0, false, false, false},
    {"datUS",
     "SELECT Bank_1, Bank_otrzymujacy, Data, Nazwa_1, Nazwa_2, PESEL, NIP, Numer_kontrahenta, Rachunek, Typ, "
     "Typ_2_dokumentu, Kraj, Nazwa_3, Nazwa_4, Adres_US, Bank_2, Zus FROM Kontrahenci WHERE (Typ = 4) "
     "ORDER BY Nazwa_1, Nazwa_2, Numer_kontrahenta",
     0, false, false, false},
    {"datModemy", "SELECT Modemy.* FROM Modemy ORDER BY Numer", 0, false, false, false},
    {"datKontrolowane",
     "SELECT Kod, Adres, Data_do, Data_od, Nazwa, Nazwa_2, Rachunek, Typ, Rodzaj FROM RachKontr WHERE (Typ = ?) "
     "ORDER BY Rachunek, Numer",
     1, false, true, false},
    {"datPITY", "SELECT Data_do, Data_od, Symbol, Rodzaj, OKR FROM FormularzeUS ORDER BY Symbol", 0, false, false, false},
    {"datPaczki",
     "SELECT Paczki.*, Hasla.Operator AS NazwaOperatora FROM Paczki, Hasla WHERE Paczki.Operator = Hasla.Numer "
     "ORDER BY Paczki.Numer DESC",
     0, false, true, false},
    {"datPrzelewyZaznaczone",
     "SELECT Kwota, Rachunek_nadawcy, Numer_transmisji, Wyslij FROM Przelewy WHERE (Rachunek_nadawcy = ?) AND "
     "(Numer_transmisji < 1) AND (Wyslij = 1)",
     1, true, false, false},
    {"datWykazWzorcow", "SELECT Numer, Nazwa FROM WykazWzorcow", 0, false, false, false},
    {"datWzorcePrzelewow", "SELECT Wzorzec.* FROM Wzorzec WHERE (numer = ?) ORDER BY Nazwa_odbiorcy_1", 1, false, false,
     false},
    {"datDostepne", "SELECT RachunkiDostepne.* FROM RachunkiDostepne ORDER BY Numer, NrRach", 0, false, false, false},
    {"datRachunki",
     "SELECT Rachunki.* FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = RachunkiDostepne.NrRach AND "
     "(RachunkiDostepne.Numer = ?) ORDER BY Rachunki.Identyfikator",
     1, false, true, false},
    {"datOperatorzyRachunku",
     "SELECT Hasla.Operator, Hasla.Numer, Hasla.Prawo1 FROM RachunkiDostepne, Hasla WHERE RachunkiDostepne.Numer = "
     "Hasla.Numer AND (RachunkiDostepne.NrRach = ?) ORDER BY Hasla.Operator",
     1, true, false, false},
    {"datSzczegoly", "SELECT Pozycje.* FROM Pozycje WHERE (Numer_Przelewu = ?)", 1, false, false, false},
    {"DatWyciagi2",
     "SELECT Wyciagi.* FROM Wyciagi WHERE (NrRach = ?) AND (Data_ksiegowania = ?) AND (Przekroj = ?)", 3, false, false,
     false},
    {"datWydrukWyciagu", "SELECT WydrukWyciagu.* FROM WydrukWyciagu order by kolej", 0, false, true, false},
    {"datWyciagIII", "SELECT NaglowekWyciagu.* FROM NaglowekWyciagu", 0, false, false, false},
    {"datRachunkiZaznacz",
     "SELECT RachunkiDostepne.NrRach, RachunkiDostepne.Zaznacz, Rachunki.Identyfikator, Rachunki.Nazwa, "
     "Rachunki.Rachunek FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = RachunkiDostepne.NrRach AND "
     "(RachunkiDostepne.Numer = ?) ORDER BY Rachunki.Identyfikator, Rachunki.Rachunek",
     1, true, false, false},
    {"datZleceniaOkresowe", "SELECT ZleceniaOkresowe.* FROM ZleceniaOkresowe WHERE (NrRachunku = ?) ORDER BY DataStart",
     1, false, false, false},
    {"datKontrahenciByRach", "SELECT Kontrahenci.* FROM Kontrahenci WHERE (Rachunek = ?)", 1, true, false, false},
};

// The child command of datWyciagIII and its relation.
const char* kDaneWyciaguSql = "SELECT WydrukWyciagu.* FROM WydrukWyciagu order by kolej";

// A Boolean parameter given as Jet gave it (true, -1, "True") becomes 1 or 0.
QVariant naFlage(const QVariant& v) {
    // A missing value stays missing instead of turning into 0, which would select the rows with
    // Odebrane = 0.
    if (!v.isValid() || v.isNull()) return v;
    // Text is matched as a word first and as a number second: " True " gives 1, "nie" gives 0,
    // "-1" gives 1 and "0" gives 0. Text that is neither is returned unchanged.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("tak")) return 1;
        if (t == QLatin1String("false") || t == QLatin1String("nie")) return 0;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? QVariant(d != 0 ? 1 : 0) : v;
    }
    // Any non-zero number counts as true, so Jet's -1 and a C++ true both become the 1 that the
    // catalogue's texts compare with.
    return v.toDouble() != 0 ? 1 : 0;
}

} // namespace

// The changeable state of one command beside its fixed Opis. The environment holds it through a
// unique_ptr, so references to it and to its result set stay valid while polecenia_ grows.
struct EnvTQ::Polecenie {
    // Points into the static kKatalog, so it needs no owner; reset reads the original text back
    // through it.
    const Opis* opis = nullptr;
    QString nazwa;
    // The text the next run will use: the catalogue's own, or the replacement already converted by
    // naSQLite.
    QString sql;
    QVariantList parametry;       // values given with a replaced text
    std::unique_ptr<Recordset> rs;
    Recordset* dziecko = nullptr; // datWyciagIII: DaneWyciagu, owned by rs
};

// Creates the commands and their closed result sets without touching the database, so the
// environment can exist before ustawBaze has named a file.
EnvTQ::EnvTQ() {
    for (const Opis& o : kKatalog) {
        auto p = std::make_unique<Polecenie>();
        p->opis = &o;
        p->nazwa = QString::fromLatin1(o.nazwa);
        const QString tekst = QString::fromLatin1(o.sql);
        p->sql = o.tabela ? QStringLiteral("SELECT * FROM ") + cytuj(tekst) : tekst;
        QString nazwaRs = QStringLiteral("rs") + p->nazwa;
        p->rs = std::make_unique<Recordset>(nazwaRs);
        polecenia_.push_back(std::move(p));
    }
    // This lookup searches polecenia_, so it has to come after the loop that fills it.
    Polecenie& w = polecenie(QStringLiteral("datWyciagIII"));
    auto dziecko = std::make_unique<Recordset>(QStringLiteral("DaneWyciagu"));
    // The raw pointer is taken before the move below hands ownership to the parent set; afterwards
    // the local unique_ptr is empty. uruchom needs the pointer to open the child.
    w.dziecko = dziecko.get();
    w.rs->dodajRozdzial(QStringLiteral("DaneWyciagu"), std::move(dziecko), QStringLiteral("Lp"), QStringLiteral("Lp"));
}

// Defined here and not in the header because destroying the unique_ptr elements needs the complete
// Polecenie type, which the header only declares.
EnvTQ::~EnvTQ() = default;

// The object is built on the first call, and every later call returns the same one.
EnvTQ& EnvTQ::instance() {
    static EnvTQ env;
    return env;
}

void EnvTQ::ustawBaze(const QString& sciezka, const QByteArray& klucz) {
    // The comparison must come before the assignments, while the fields still hold the old values.
    // Naming the same file and key again leaves the connection and the open result sets alone; a
    // change in either one closes them all.
    if (sciezka != sciezka_ || klucz != klucz_) zamknij();
    sciezka_ = sciezka;
    klucz_ = klucz;
}

// After zamknij the next call reopens the file with the remembered path and key, so callers need
// not open it themselves. A reference kept from an earlier call does not reopen anything; only
// calling this again does.
Polaczenie& EnvTQ::dbBaza() {
    if (!db_.otwarta()) otworz();
    return db_;
}

void EnvTQ::otworz() {
    if (db_.otwarta()) return;
    // An empty path means that ustawBaze has not been called, or that reset has cleared it.
    if (sciezka_.isEmpty())
        throw BladBazy(-1, QStringLiteral("Nie wskazano pliku bazy danych"), kZrodlo);
    db_.otworz(sciezka_, klucz_, false);
    // The connection's description keeps the path alone; the key stays in this object.
    G().PolaczenieBazy = sciezka_;
}

// Result sets go first because they were opened on this connection. Path, key, replaced texts and
// their values are kept, so a command run afterwards reopens the database and uses the same text
// as before.
void EnvTQ::zamknij() {
    for (auto& p : polecenia_)
        if (p->rs->otwarty()) p->rs->Close();
    db_.zamknij();
}

void EnvTQ::reset() {
    zamknij();
    sciezka_.clear();
    klucz_.clear();
    for (auto& p : polecenia_) {
        // Builds the text in the same way as the constructor; the two expressions have to stay in
        // step.
        p->sql = p->opis->tabela ? QStringLiteral("SELECT * FROM ") + cytuj(QString::fromLatin1(p->opis->sql))
                                 : QString::fromLatin1(p->opis->sql);
        // The stored values must go together with the replaced text. uruchom puts them in front of
        // the run's arguments, so left-over ones would be bound to the placeholders of the
        // catalogue text.
        p->parametry.clear();
        p->rs->clearFilter();
    }
}

// --- By name ------------------------------------------------------------------------

const QStringList& EnvTQ::nazwyPolecen() {
    // Built once, on the first call, in the order of kKatalog.
    static const QStringList nazwy = [] {
        QStringList n;
        for (const Opis& o : kKatalog) n << QString::fromLatin1(o.nazwa);
        return n;
    }();
    return nazwy;
}

EnvTQ::Polecenie& EnvTQ::polecenie(const QString& nazwa) {
    // Shares the lookup of the const overload. Casting the const away is allowed because the
    // Polecenie objects themselves are not const; only the view of them taken here is.
    return const_cast<Polecenie&>(static_cast<const EnvTQ*>(this)->polecenie(nazwa));
}

// Ignores case, so "datwyciagi2" finds DatWyciagi2. An unknown name throws, so callers get a valid
// reference and have no empty result to test for.
const EnvTQ::Polecenie& EnvTQ::polecenie(const QString& nazwa) const {
    for (const auto& p : polecenia_)
        if (QString::compare(p->nazwa, nazwa, Qt::CaseInsensitive) == 0) return *p;
    throw BladBazy(BladRs::BrakPola, QStringLiteral("Brak polecenia \"%1\" w środowisku danych.").arg(nazwa), kZrodlo);
}

// Both checks come before dbBaza, so a refused call neither opens the connection nor disturbs the
// result set that is already open.
void EnvTQ::uruchom(Polecenie& p, const QVariantList& argumenty) {
    if (p.rs->otwarty())
        throw BladBazy(BladRs::ObiektOtwarty,
                       QStringLiteral("Zbiór rekordów %1 jest otwarty; zamknij go przed wykonaniem %2.")
                           .arg(p.rs->nazwa(), p.nazwa),
                       kZrodlo);
    // Compares the run's arguments alone. A command with 0 here, such as datPrzelewy, must
    // therefore get the values for all placeholders of a replaced text from ustawTekstPolecenia.
    if (argumenty.size() != p.opis->argumentow)
        throw BladBazy(BladRs::NieprawidlowyArgument,
                       QStringLiteral("Polecenie %1 przyjmuje %2 parametrów, podano %3.")
                           .arg(p.nazwa)
                           .arg(p.opis->argumentow)
                           .arg(argumenty.size()),
                       kZrodlo);
    Polaczenie& db = dbBaza();
    // The order of the sum is the order of binding. If datKontrahenci has the text "... WHERE Kraj
    // = ? AND Typ = ?" with the stored value "PL" and is run with 2, the list is "PL", 2; the text
    // must place its own placeholders before the run's.
    p.rs->Open(db, p.sql, p.parametry + argumenty, p.opis->tylkoDoOdczytu);
    // Set for datWyciagIII only. The child has a fixed text and takes no arguments.
    if (p.dziecko) {
        try {
            p.dziecko->Open(db, QString::fromLatin1(kDaneWyciaguSql));
        } catch (...) {
            // Without this the parent would stay open after a failed child, and the next run would
            // be refused with ObiektOtwarty. The original error still reaches the caller.
            p.rs->Close();
            throw;
        }
    }
}

void EnvTQ::wykonaj(const QString& nazwa, const QVariantList& argumenty) {
    Polecenie& p = polecenie(nazwa);
    // Compares the catalogue spelling in p.nazwa, not the caller's, so "DATPLIKI" gets the same
    // treatment.
    if (p.nazwa == QLatin1String("datPliki")) {
        // No argument means 1. Only the first argument is turned into a flag; further ones are
        // passed on so that the count check sees them: {true, 5} becomes {1, 5} and is refused, as
        // the command takes one.
        uruchom(p, argumenty.isEmpty() ? QVariantList{1} : QVariantList{naFlage(argumenty.value(0))} + argumenty.mid(1));
        return;
    }
    uruchom(p, argumenty);
}

Recordset& EnvTQ::rs(const QString& nazwa) { return *polecenie(nazwa).rs; }

// Only stores the text and values, so a result set that is open now keeps its rows until it is
// closed and the command is run again. Both are replaced together: calling this without parametry
// drops the values given earlier.
void EnvTQ::ustawTekstPolecenia(const QString& nazwa, const QString& sql, const QVariantList& parametry) {
    Polecenie& p = polecenie(nazwa);
    if (!p.opis->zamienialny)
        throw BladBazy(BladRs::TylkoDoOdczytu,
                       QStringLiteral("Tekstu polecenia %1 nie można zmienić.").arg(p.nazwa), kZrodlo);
    p.sql = naSQLite(sql);
    p.parametry = parametry;
}

// Returns the text after conversion, so it can differ from what was passed in: "@typ" comes back
// as "?".
QString EnvTQ::tekstPolecenia(const QString& nazwa) const { return polecenie(nazwa).sql; }

QVariantList EnvTQ::parametryPolecenia(const QString& nazwa) const { return polecenie(nazwa).parametry; }

// Lists the sets in catalogue order, open or not. They remain owned by the environment, and the
// child set DaneWyciagu is not among them.
QList<Recordset*> EnvTQ::Recordsets() {
    QList<Recordset*> w;
    for (auto& p : polecenia_) w << p->rs.get();
    return w;
}

Recordset& EnvTQ::DaneWyciagu() { return rsdatWyciagIII().Rozdzial(QStringLiteral("DaneWyciagu")); }

// Makes one pass from left to right, taking a quoted span, a placeholder, a word or a single
// character at each step. For example, "[TRUE] = TRUE AND Nazwa_1 = 'FALSE' AND Typ = @typ"
// becomes "[TRUE] = 1 AND Nazwa_1 = 'FALSE' AND Typ = ?".
QString EnvTQ::naSQLite(const QString& sql) {
    QString w;
    w.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    // Unicode letters count too, so a name with Polish letters is read as one word and not split.
    auto litera = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        // Quoted text and quoted names are copied untouched. A doubled quote needs no case of its
        // own: 'a''b' is read as two adjacent spans, 'a' and 'b', and comes out the same.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar z = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int k = i + 1;
            while (k < n && sql[k] != z) ++k;
            // If the closing mark is missing, k has reached n; mid then returns just the rest of
            // the text, and the loop ends.
            w += sql.mid(i, k + 1 - i);
            i = k + 1;
            continue;
        }
        // Each occurrence becomes its own "?", so a name used twice needs its value twice in the
        // parameter list. An "@" with no letter, digit or underscore after it is copied as it is.
        if (c == QLatin1Char('@') && i + 1 < n && litera(sql[i + 1])) {
            int k = i + 1;
            while (k < n && litera(sql[k])) ++k;
            w += QLatin1Char('?');
            i = k;
            continue;
        }
        // Reads the whole word before comparing, so TRUE_1 or a name ending in "true" is not
        // changed in part.
        if (litera(c)) {
            int k = i;
            while (k < n && litera(sql[k])) ++k;
            const QString slowo = sql.mid(i, k - i);
            if (slowo.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) w += QLatin1Char('1');
            else if (slowo.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) w += QLatin1Char('0');
            else w += slowo;
            i = k;
            continue;
        }
        w += c;
        ++i;
    }
    return w;
}

// --- The catalogue --------------------------------------------------------------------

#define KLIENT_POLECENIE0(N) \
    void EnvTQ::N() { wykonaj(QStringLiteral(#N)); } \
    Recordset& EnvTQ::rs##N() { return rs(QStringLiteral(#N)); }
// The method name and the catalogue name come from the same N, so they cannot drift apart. A name
// that kKatalog lacks still compiles and fails with BladBazy when it is called.
#define KLIENT_POLECENIE1(N, A) \
    void EnvTQ::N(const QVariant& A) { wykonaj(QStringLiteral(#N), {A}); } \
    Recordset& EnvTQ::rs##N() { return rs(QStringLiteral(#N)); }
// Arguments are bound by position: for datWyciagi the first is NrRach, the second the lower date
// limit and the third the upper one, both limits included.
#define KLIENT_POLECENIE3(N, A, B, C) \
    void EnvTQ::N(const QVariant& A, const QVariant& B, const QVariant& C) { wykonaj(QStringLiteral(#N), {A, B, C}); } \
    Recordset& EnvTQ::rs##N() { return rs(QStringLiteral(#N)); }

// Each line must agree with the declaration in the header and the entry in kKatalog. The digit of
// the macro has to equal argumentow, or uruchom refuses every call of that method. A new command
// needs all three places.
KLIENT_POLECENIE0(datOperatorzy)
KLIENT_POLECENIE0(datPrzelewy)
KLIENT_POLECENIE0(datRachunkiOld)
KLIENT_POLECENIE1(datKontrahenci, ile)
KLIENT_POLECENIE0(datBanki)
KLIENT_POLECENIE0(datDziennik)
KLIENT_POLECENIE0(datSkrypt)
KLIENT_POLECENIE0(datAutoryzacje)
KLIENT_POLECENIE0(datDatyWyciagow)
KLIENT_POLECENIE0(datBiezace)
KLIENT_POLECENIE0(datParametry)
KLIENT_POLECENIE0(datOstatniNr)
KLIENT_POLECENIE0(datTransmisje)
KLIENT_POLECENIE3(datWyciagi, xNrRach, OdDaty, DoDaty)
KLIENT_POLECENIE0(datZus)
KLIENT_POLECENIE0(datZlecenia)
KLIENT_POLECENIE1(datPliki, CzyOdebrane)
KLIENT_POLECENIE0(datWersja)
KLIENT_POLECENIE0(datKontaLokat)
KLIENT_POLECENIE0(datAliasy)
KLIENT_POLECENIE1(datPrzelewyNiezrealizowane, xData_wyslania)
KLIENT_POLECENIE3(datHistoriaRachunku, xNrRach, xDataOd, xDataDo)
KLIENT_POLECENIE0(datFormatka)
KLIENT_POLECENIE0(datUS)
KLIENT_POLECENIE0(datModemy)
KLIENT_POLECENIE1(datKontrolowane, typ)
KLIENT_POLECENIE0(datPITY)
KLIENT_POLECENIE0(datPaczki)
KLIENT_POLECENIE1(datPrzelewyZaznaczone, Rachunek)
KLIENT_POLECENIE0(datWykazWzorcow)
KLIENT_POLECENIE1(datWzorcePrzelewow, XNUMER)
KLIENT_POLECENIE0(datDostepne)
KLIENT_POLECENIE1(datRachunki, Operator)
KLIENT_POLECENIE1(datOperatorzyRachunku, xNrRachunku)
KLIENT_POLECENIE1(datSzczegoly, Numer)
KLIENT_POLECENIE3(DatWyciagi2, xNrRach, xData, xPrzekroj)
KLIENT_POLECENIE0(datWydrukWyciagu)
KLIENT_POLECENIE0(datWyciagIII)
KLIENT_POLECENIE1(datRachunkiZaznacz, Numer)
KLIENT_POLECENIE1(datZleceniaOkresowe, NrRachunku)
KLIENT_POLECENIE1(datKontrahenciByRach, SzukanyRachunek)

#undef KLIENT_POLECENIE0
#undef KLIENT_POLECENIE1
#undef KLIENT_POLECENIE3

} // namespace klient::db
