#pragma once
// A forward-only walk over a query: the statement stepped row by row, no row kept.
// The current row's columns are read by their place with the conversions of a result
// set (Recordset), so a walk written over one reads the same values from the other.
//
// A walk over many rows (a batch, an export, a printout) reads its table in pieces
// (ZapytanieKursora): at most kawalekKursora() rows under one read lock, then the
// statement is reset, so the lock is let go and another terminal's write goes in, and
// the next piece starts exactly after the last row read, by the order's whole key (the
// rows of the last key's first columns after it, then those of the columns before, each
// a statement that the index serves as a range: no row read is stepped over again). The
// walk sees the rows that were there when it started (its counter at most the table's
// highest then): a row booked by another terminal between two pieces is not in it,
// wherever it falls in the order. A row deleted or changed meanwhile is another matter:
// jednaChwila() says after the walk whether every row was read as the rows stood at one
// moment.
// Outside a transaction only: inside one, the lock lasts until its end anyway.
#include "common/base/Kwota.h"
#include "db/OpisPola.h"
#include "db/Polaczenie.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace klient::db {

// The walk of a table's rows in pieces.
struct ZapytanieKursora {
    QString kolumny;           // the select list ("a, b, c")
    QString tabela;
    QString warunek;           // the rows' condition, with ? parameters; "" for all
    QVariantList parametry;    // of the condition
    // The order: the last column the table's counter (its INTEGER PRIMARY KEY
    // AUTOINCREMENT), so the key is unique and grows with every row added. The columns
    // before it may hold Null: it sorts first, and a piece after a Null key goes on with
    // the rows equal to it (IS NULL) and then with those not Null.
    QStringList porzadek;
    // Each row's digest folded as it is read (klient_odcisk), so that a walk another
    // connection wrote under can be checked by reading it again. Without it, such a walk
    // is simply not one moment (jednaChwila() false): cheaper while nobody writes.
    bool odcisk = true;
    // The highest counter the walk reads; 0: the table's highest when the walk begins.
    qint64 granica = 0;
    // Where every change to the table's rows that a walk could have read is stamped (kept
    // by triggers): a table of (group, value of the order's first column, Zmiana), the
    // stamp above every one before. The walk notes the highest stamp before each piece,
    // and jednaChwila() compares its group's stamps with those of the pieces that read
    // their values: no reading again, no digest. Empty: none (PRAGMA data_version, and the
    // digests).
    struct Zmiany {
        QString tabela;
        QString grupa;    // its column of the group the condition picks ("NrRach")
        QVariant wartosc; // the walk's group
        QString klucz;    // its column of the order's first column's value
        // The values of that column the condition lets through (compared as the condition
        // compares them): a stamp of another value is a change to no row of the walk.
        // Invalid: no limit that side.
        QVariant od, do_;
    } zmiany;
};

// The SQL function klient_odcisk(...) the walks in pieces digest their rows with, added to
// each connection as it opens; the engine's result code.
int zarejestrujOdciskWiersza(sqlite3* db);

// Rows a walk in pieces reads under one read lock (tests make it small). With the default,
// a piece ends at the first 250th row after its statement has held the lock for 100 ms.
int kawalekKursora();
void ustawKawalekKursora(int wiersze);   // 0 or less: the default

class Kursor {
public:
    // One statement, stepped whole under one read lock: for short reads.
    Kursor(Polaczenie& db, const QString& sql, const QVariantList& parametry);
    // The table's rows in pieces; the bound (the table's highest counter) is read here.
    Kursor(Polaczenie& db, const ZapytanieKursora& z);
    // The same rows as `wzor`'s walk, bounded by its counter (a second walk over what
    // the first one saw).
    Kursor(Polaczenie& db, const ZapytanieKursora& z, const Kursor& wzor);

    // Moves to the next row (the first at the first call); false after the last.
    bool krok();
    bool jestWiersz() const { return wiersz_; }

    // The highest counter the walk reads (a walk in pieces).
    qint64 granica() const { return granica_; }

    // After the last row: whether the rows read are the walk's rows as they stood at one
    // moment. One statement always is. A walk of several with its changes stamped
    // (ZapytanieKursora::zmiany) is when no stamp of its group came after the piece that
    // read its value began (the rows then stand as read at the moment of the check; what
    // was stamped before a piece began, that piece read as changed). Without the
    // stamps, a walk of several is when no other connection
    // wrote to the database since its first piece, or, when one did and the walk folded
    // its rows' digests (ZapytanieKursora::odcisk), when the walk read
    // again now gives the same values in the same order (a row booked meanwhile past the
    // bound does not count), read at one moment: in pieces of the same size when no other
    // connection wrote while they were read, else (a change made and undone in step with
    // the borders could mix both readings alike) in one statement. Then the walk read what
    // that reading did, the rows at one moment. False: something the walk read changed
    // under it (a row renumbered, deleted or rewritten); the caller reads again.
    bool jednaChwila() const;

    // A walk whose rows are written as they are read, with its changes stamped, can take
    // what was written back to a piece a change may have reached, instead of the whole walk
    // being read again: `poczatek(i)` is told before piece i (1, 2, ...) is read, every row
    // before it written; `cofnij(i)` takes what was written back to where it stood then.
    //
    // At the walk's end, the pieces a stamp came after (each compared with the stamp before
    // it was read) are read again, each alone over the keys it had (after the last key of
    // the piece before it, up to its own last key; its statements end by time or size as the
    // first reading's did, each going on after the last row read): `odloz(i)` is told before
    // piece i is read again (what the rows carry put back to where it stood before the piece,
    // its lines going aside), `zamien(i)` after its last row, whatever the count of rows it
    // read (a statement's size never cuts it short). True: the piece ended as it had before
    // (the same carried to the next piece), its new lines stand for its old ones and the
    // walk's end is put back; the next changed piece is read again, and when the round is
    // over, the stamps are checked again for every piece, at most `rundy` rounds. False, or
    // without `odloz`, or once the rounds are spent: the walk goes back to that piece with
    // `cofnij` and its rows go on from there to the end, at most `razy` times. The first
    // piece changed: the walk ends (the caller reads it whole again or not at all). All the
    // returns may take twice the time of the walk up to its first end (at least 2 s, by the
    // Clock); then a return still to come ends the walk as when the returns were spent (a
    // piece that stands, nothing changed since, still ends it one moment).
    // jednaChwila() then checks the walk as it ended.
    struct Nawrot {
        std::function<void(int)> poczatek;
        std::function<void(int)> cofnij;
        int razy = 0;
        std::function<void(int)> odloz;
        std::function<bool(int)> zamien;
        int rundy = 0;
    };
    void ustawNawrot(Nawrot n) { nawrot_ = std::move(n); }

    int indeksPola(const QString& nazwa) const;   // case-insensitive; -1 when absent
    int wymagajPole(const QString& nazwa) const;  // BladBazy (BladRs::BrakPola) when absent

    // The current row's columns by their place; with no current row, or past the last
    // column, they fail as a result set's do.
    bool jestNull(int i) const;
    QString tekst(int i) const;     // NULL as ""
    void dopiszTekst(int i, QString& t) const;   // tekst(i) appended to `t`
    // The stored UTF-8 bytes of a text cell ("" for NULL), valid until the next step; none
    // for a cell that holds another kind of value.
    std::optional<QByteArrayView> bajtyTekstu(int i) const;
    qint64 liczba(int i) const;     // NULL as 0; a REAL is rounded
    Kwota kwota(int i) const;       // NULL as 0
    // The same with NULL as none, the cell read once.
    std::optional<qint64> liczbaLubNull(int i) const;
    std::optional<Kwota> kwotaLubNull(int i) const;
    QDate data(int i) const;        // invalid for NULL
    QVariant value(int i) const;

private:
    Kursor(Polaczenie& db, const ZapytanieKursora& z, qint64 granica, int kawalek);
    void opiszPola(int kolumny);
    void kluczWiersza();   // klucz_ = the current row's key
    void nastepnyKawalek();
    void dalejPonawianego();
    bool nastepnyEtap();
    void przejdzDoEtapu(int etap);
    QString tekstEtapu(int etap) const;
    void zwiazKawalek(Zapytanie& st, int etap);
    void zapamietajWiersz();
    bool krokPoZamek();
    int wymagaj(int i) const;

    Zapytanie st_;
    std::vector<OpisPola> pola_;
    bool wiersz_ = false;
    bool koniec_ = false;
    // In pieces. The first piece's statement is st_ until it ends; a later piece starts
    // after the last row's key (k1..kn) at stage n-1 (k1..kn-1 equal, kn greater), and
    // when a stage has no more rows, the next is stage n-2 (k1..kn-2 equal, kn-1 greater),
    // down to stage 0 (k1 greater). etapy_[j] is stage j's statement while st_ is not;
    // a stage comparing a Null of the key has a statement of its own (etapZNullem_).
    Polaczenie* db_ = nullptr;
    std::vector<Zapytanie> etapy_;
    QString przed_, po_;      // a stage's text before its terms and after them
    int etap_ = -1;           // st_'s stage; -1 the first piece
    bool etapZNullem_ = false;
    QVariantList klucz_;      // the last piece's last key; Null as an invalid value
    int parametry_ = 0;       // the condition's
    int klucze_ = 0;          // order columns, selected after the caller's
    int kawalek_ = 0;         // 0: one statement
    int wKawalku_ = 0;        // rows read in the current piece
    qint64 granica_ = 0;
    QVariantList wartosci_;   // the condition's parameters
    // What jednaChwila() compares: the walk, the statements run, the database's data
    // version in the first piece, and the rows read with their digest.
    ZapytanieKursora zapytanie_;
    int instrukcji_ = 0;
    qint64 wersja_ = 0;
    qint64 przeczytane_ = 0;
    quint64 odcisk_ = 0;
    // With stamped changes: each piece that ended, the key of its last row, the highest
    // stamp before it read past the last piece's value of the order's first column, and the
    // highest stamp before it read at all (what it read of that value is compared with it);
    // the same two for the current piece.
    struct Kawalek {
        QVariantList koniec;   // the key of its last row
        qint64 zmiana;
        qint64 przed;
    };
    std::vector<Kawalek> kawalki_;
    qint64 zmiana_ = 0;
    qint64 zmianaPrzed_ = 0;
    bool stempelWKawalku_ = false;   // the stamp to be read at the piece's first row
    // A piece of the default size goes on while its statement held the lock a short time.
    bool przedluzaj_ = false;
    std::chrono::steady_clock::time_point poczatekInstrukcji_;
    Nawrot nawrot_;
    int nawroty_ = 0;
    int rundy_ = 0;
    bool przerwany_ = false;   // a piece still changed when the returns were spent
    // The walk's start and its first end (the returns' time runs from there; the Clock's).
    QDateTime poczatekPrzejscia_, koniecPierwszego_;
    bool poCzasie();
    bool przerwij();
    // The piece being read again (-1 none), the key it ends with (empty: the walk's last
    // piece), the stamp before it was read again, and the changed pieces still to be read.
    int ponawiany_ = -1;
    QVariantList koniecPonawianego_;
    qint64 zmianaPonawianego_ = 0;
    std::vector<int> doPonowienia_;
    qint64 najwyzszaZmiana() const;
    // The pieces (kawalki_'s index; the current piece kawalki_.size()) that may have read a
    // row changed after they read it, in order.
    std::vector<int> zmienione() const;
    bool zaPonawianym() const;
    void ponow(int kawalek);
    bool wrocDo(int kawalek, bool poCzasie = false);
    bool wrocDoZmiany();
};

} // namespace klient::db
