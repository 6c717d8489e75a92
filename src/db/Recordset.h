#pragma once
// A result set: a snapshot of a query's rows in memory with a cursor over them.
//
// Rows are read once by Open (or Requery) and kept compactly; every row carries
// the rowid of the query's base table (the first table of FROM) as its hidden key.
// Changes stay pending in the snapshot until they are written: `Update()` and
// `UpdateBatch(adAffectCurrent)` write the current row, `UpdateBatch()` every
// pending row in one transaction. Writes are optimistic: an UPDATE or DELETE also
// matches the row's original values, and when no row matches it throws BladBazy
// with number BladBazy::ZmienionyPrzezInnego (the pending change stays).
//
// Values: a null QVariant is NULL; integers come back as qint64, REAL as double,
// text as QString, blobs as QByteArray. By the column's declared type:
//   CURRENCY  integer ten-thousandths (qint64); read with kwota(), set with a Kwota,
//             a qint64 of ten-thousandths, a double amount or a text "12,50"/"12.50";
//   BOOLEAN   1/0; set with bool or a number (non-zero = true);
//   DATETIME  text "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"; set with QDate/QDateTime
//             (a midnight QDateTime is stored as the date alone) or such a text;
//   CHAR(n)   padded with blanks to n when set; longer text is refused;
//   TEXT(n)   longer text is refused (BladBazy, "field too small").
// Columns of other tables of a join, expressions and read-only sets refuse changes.
//
// Find and Filter take a criterion text with `?` placeholders and their values,
// evaluated in memory (Kryterium.h): `rs.Find("Numer_przelewu = ?", {n})`.
//
// Clones share the rows (a row added or deleted through one cursor is met by the
// others) and have their own cursor and filter. A clone must not outlive the
// connection the set was opened on.
#include "common/base/Kwota.h"
#include "db/OpisPola.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace klient::db {

class Polaczenie;
class Kryterium;
struct DaneRs;

// The names the callers know from the engine this replaces.
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum AffectEnum { adAffectCurrent = 1, adAffectAll = 3 };
enum SearchDirectionEnum { adSearchBackward = -1, adSearchForward = 1 };
enum PositionEnum { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };

// A bookmark: names one row of the set and of its clones, across filter changes.
struct Zakladka {
    qint64 wiersz = -1;
    bool isValid() const { return wiersz >= 0; }
    friend bool operator==(const Zakladka&, const Zakladka&) = default;
};

class Recordset;

// One field of the current row, as `rs.Fields("Nazwa")`.
class Pole {
public:
    QVariant Value() const;
    void setValue(const QVariant& v);
    void setValue(Kwota k);
    Pole& operator=(const QVariant& v) { setValue(v); return *this; }
    Pole& operator=(Kwota k) { setValue(k); return *this; }
    QVariant OriginalValue() const;
    const QString& Name() const;
    const OpisPola& opis() const;
    int DefinedSize() const { return opis().rozmiar; }
    bool isNull() const;
    QString toString() const;      // NULL as ""
    qint64 toLongLong() const;     // NULL as 0
    Kwota kwota() const;           // NULL as 0
    bool toBool() const;           // NULL as false
    QDate toDate() const;          // invalid for NULL

private:
    friend class Recordset;
    Pole(Recordset* rs, int i) : rs_(rs), i_(i) {}
    Recordset* rs_;
    int i_;
};

class Recordset {
public:
    explicit Recordset(QString nazwa = QString());
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    const QString& nazwa() const { return nazwa_; }

    // --- Opening ---------------------------------------------------------------
    // Runs `sql` with `parametry` bound to its `?` placeholders and reads every row.
    // The SELECT gets the rowid of its base table added; a set opened read-only, or
    // over a query without a base table (DISTINCT, GROUP BY, UNION, a subquery in
    // FROM), refuses every change. A filter set beforehand applies to what it opens.
    // Throws BladRs::ObiektOtwarty when the set is open.
    void Open(Polaczenie& db, const QString& sql, const QVariantList& parametry = {},
              bool tylkoDoOdczytu = false);
    void Close();                                  // pending changes are dropped
    int State() const;                             // adStateClosed / adStateOpen
    bool otwarty() const { return State() == adStateOpen; }
    void Requery();                                // runs the same query again
    bool tylkoDoOdczytu() const;
    const QString& zrodlo() const { return sql_; } // the query as given

    // --- Cursor ----------------------------------------------------------------
    // Before the first row / after the last row. (Not "EOF": that is a macro of <cstdio>.)
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int n);                              // relative to the current row
    int RecordCount() const;                       // rows seen through the filter
    int AbsolutePosition() const;                  // 1-based, or adPosBOF/adPosEOF
    void setAbsolutePosition(int pozycja);
    Zakladka Bookmark() const;
    void setBookmark(const Zakladka& z);           // BladRs::ZlaZakladka when not here
    // A second cursor over the same rows, on the first row, without a filter.
    std::unique_ptr<Recordset> Clone() const;

    // --- Find and filter ---------------------------------------------------------
    // Searches from the current row (included unless `pominiete` > 0) towards the end
    // (or the start). Found: that row becomes current and true is returned. Not
    // found: the set stands after its last row (or before its first) and false.
    bool Find(const QString& kryterium, const QVariantList& wartosci = {}, int pominiete = 0,
              SearchDirectionEnum kierunek = adSearchForward);
    // Narrows the rows seen to those meeting the criterion and moves to the first.
    // An empty text removes the filter. A refused text leaves the old filter.
    // Rows added after the filter was set stay seen until it is set again.
    void setFilter(const QString& kryterium, const QVariantList& wartosci = {});
    void clearFilter() { setFilter(QString()); }
    const QString& Filter() const { return filtr_; }
    const QVariantList& wartosciFiltra() const { return wartosciFiltra_; }

    // --- Fields ----------------------------------------------------------------
    int FieldsCount() const;
    const OpisPola& opisPola(int i) const;
    int indeksPola(const QString& nazwa) const;    // case-insensitive; -1 when absent
    QStringList nazwyPol() const;
    Pole Fields(const QString& nazwa);
    Pole Fields(int i);

    QVariant value(const QString& nazwa) const;
    QVariant value(int i) const;
    QVariant OriginalValue(const QString& nazwa) const;   // as read, before pending changes
    bool jestNull(const QString& nazwa) const;
    QString tekst(const QString& nazwa) const;     // NULL as ""
    qint64 liczba(const QString& nazwa) const;     // NULL as 0; a REAL is rounded
    double rzeczywista(const QString& nazwa) const;
    Kwota kwota(const QString& nazwa) const;       // CURRENCY column; NULL as 0
    bool flaga(const QString& nazwa) const;        // NULL as false
    QDate data(const QString& nazwa) const;        // invalid for NULL
    // The same by the field's place (indeksPola), for a walk that finds its fields once.
    bool jestNull(int i) const;
    QString tekst(int i) const;
    void dopiszTekst(int i, QString& t) const;     // tekst(i) appended to `t`
    // The stored UTF-8 bytes of a text cell ("" for NULL), valid until the row changes or
    // the set moves on; none for a cell that holds another kind of value.
    std::optional<QByteArrayView> bajtyTekstu(int i) const;
    qint64 liczba(int i) const;
    Kwota kwota(int i) const;
    // The same with NULL as none, the cell read once.
    std::optional<qint64> liczbaLubNull(int i) const;
    std::optional<Kwota> kwotaLubNull(int i) const;
    QDate data(int i) const;
    QDateTime dataCzas(const QString& nazwa) const;

    // Sets a field of the current row (pending until written).
    void setValue(const QString& nazwa, const QVariant& v);
    void setValue(int i, const QVariant& v);
    void setValue(const QString& nazwa, Kwota k);

    // --- Changes ---------------------------------------------------------------
    // Appends a pending new row (all fields NULL) and makes it current; every cursor
    // over these rows meets it at the end.
    void AddNew();
    void Update();                                 // writes the current row at once
    void UpdateBatch(AffectEnum zasieg = adAffectAll);
    // The same inside the caller's open transaction, without a savepoint of its own: the
    // caller rolls its whole transaction back when this throws (outside a transaction it
    // takes its own, as UpdateBatch). (A savepoint keeps a copy
    // of every page the write touches, in memory, which on a large batch costs several
    // times the write itself.)
    void UpdateBatchWTransakcji(AffectEnum zasieg = adAffectAll);
    // The same for the pending changes of the rows named only (all or nothing): for a walk
    // that changes its rows piece by piece while other rows of the set stay pending.
    void UpdateBatchWTransakcji(const std::vector<Zakladka>& wiersze);
    void CancelUpdate();                           // = CancelBatch(adAffectCurrent)
    // Drops pending changes: a pending new row goes away (the row current before
    // AddNew becomes current again), changed values and deletions are restored.
    void CancelBatch(AffectEnum zasieg = adAffectAll);
    // Marks the current row deleted; it stays current (without fields) until the
    // cursor moves, and the deletion is written by Update/UpdateBatch.
    void Delete();
    int EditMode() const;                          // of the current row
    // Columns that every UPDATE of this set also matches at their values as read, beside
    // the columns it changes: a write that rests on them (a signature on the values its
    // code is made of, an edit on the signatures it saw) is refused as changed by another
    // user when another terminal changed one. Columns the set cannot change are passed
    // over. SprawdzaneKolumny sets them for a scope.
    void ustawKolumnySprawdzane(QStringList kolumny) { sprawdzane_ = std::move(kolumny); }
    const QStringList& kolumnySprawdzane() const { return sprawdzane_; }
    bool maZmiany() const;                         // any pending change in the set
    qint64 rowid() const;                          // hidden key of the current row; 0 for a new one

    // --- Hierarchy --------------------------------------------------------------
    // A child set related to this one: Rozdzial(nazwa) gives the child narrowed to
    // the rows whose `kolumnaDziecka` equals this set's `kolumnaRodzica` in the
    // current row. The child is closed, reopened and requeried with its parent.
    void dodajRozdzial(const QString& nazwa, std::unique_ptr<Recordset> dziecko,
                       const QString& kolumnaRodzica, const QString& kolumnaDziecka);
    Recordset& Rozdzial(const QString& nazwa);

    // --- For the grid model and measurements --------------------------------------
    // The rows seen, by position 0..RecordCount()-1, without moving the cursor.
    QVariant wartoscWiersza(int pozycja, int pole) const;
    Zakladka zakladkaWiersza(int pozycja) const;
    int pozycjaZakladki(const Zakladka& z) const;     // -1 when not seen
    // Changes of the rows, the filter or a requery bump this (cursor moves do not);
    // a view compares it to know when to refresh.
    quint64 wersja() const;
    std::size_t zajetaPamiec() const;                  // bytes held for the rows

private:
    friend class Pole;
    struct Rozdzial_;
    struct Warunek;
    enum class Miejsce { BOF, Wiersz, EOF_ };

    void wymagajOtwarty() const;
    void wymagajZmienialny() const;
    int wymagajPole(const QString& nazwa) const;
    int wymagajPole(int i) const;
    qint64 wymagajBiezacy() const;               // slot of the current row, which has fields
    const std::vector<qint32>& widok() const;    // slots seen, in row order
    long indeksBiezacego() const;                // index in the view; for a row no longer seen, of the next one
    void naIndeks(long i);                       // < 0: BOF, >= size: EOF
    void zaladuj();
    void ustawFiltrPoOtwarciu();
    std::vector<qint32> pasujaceDo(const Warunek& w) const;
    void zastosujFiltr(const QString& kryterium, const QVariantList& wartosci);
    void zapisz(AffectEnum zasieg, bool wlasnaTransakcja = true, const std::vector<Zakladka>* wybrane = nullptr);
    void porzuc(AffectEnum zasieg);
    void zmienioneWlasne();

    QString nazwa_;
    QString sql_;
    QVariantList parametry_;
    Polaczenie* db_ = nullptr;
    bool tylkoDoOdczytuZadane_ = false;
    std::shared_ptr<DaneRs> dane_;

    Miejsce miejsce_ = Miejsce::BOF;
    qint64 biezacy_ = -1;
    qint64 przedDodaniem_ = -1;

    QString filtr_;
    QVariantList wartosciFiltra_;
    std::shared_ptr<const Warunek> warunekFiltra_;
    std::vector<qint32> pasujace_;               // slots meeting the filter when it was applied
    qint64 granicaFiltra_ = 0;                   // slots from here on were added after that
    std::shared_ptr<const Warunek> rozdzial_;    // restriction of a child set to one parent row
    QString poleRozdzialu_;
    QVariant wartoscRozdzialu_;
    bool maRozdzial_ = false;
    std::vector<std::unique_ptr<Rozdzial_>> rozdzialy_;

    mutable std::vector<qint32> widok_;
    mutable quint64 wersjaWidoku_ = ~0ull;
    quint64 wersjaWlasna_ = 0;

    mutable QString ostatniFind_;
    mutable std::shared_ptr<const Kryterium> ostatnieKryterium_;
    QStringList sprawdzane_;
};

// The columns a set's updates also match, for the life of this guard; the earlier ones
// come back when it is left.
class SprawdzaneKolumny {
public:
    SprawdzaneKolumny(Recordset& rs, const QStringList& kolumny) : rs_(rs), poprzednie_(rs.kolumnySprawdzane()) {
        rs_.ustawKolumnySprawdzane(kolumny);
    }
    ~SprawdzaneKolumny() { rs_.ustawKolumnySprawdzane(std::move(poprzednie_)); }
    SprawdzaneKolumny(const SprawdzaneKolumny&) = delete;
    SprawdzaneKolumny& operator=(const SprawdzaneKolumny&) = delete;

private:
    Recordset& rs_;
    QStringList poprzednie_;
};

} // namespace klient::db
