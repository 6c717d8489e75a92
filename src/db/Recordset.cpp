#include "db/Recordset.h"

#include "common/base/Bledy.h"
#include "db/Kryterium.h"
#include "db/Polaczenie.h"
#include "db/RecordsetDane.h"
#include "db/RecordsetSql.h"
#include "db/Schemat.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace klient::db {

// A compiled criterion with its values bound.
struct Recordset::Warunek {
    std::shared_ptr<const Kryterium> kryterium;
    Kryterium::Powiazane powiazane;
};

struct Recordset::Rozdzial_ {
    QString nazwa;
    std::unique_ptr<Recordset> dziecko;
    QString poleRodzica;
    QString poleDziecka;
    qint64 rodzic = -2;           // parent slot the child was last narrowed to
};

namespace {

const QString kZrodlo = QStringLiteral("Recordset");

[[noreturn]] void blad(long numer, const QString& opis) { throw BladBazy(numer, opis, kZrodlo); }

class WierszDanych : public WierszKryterium {
public:
    WierszDanych(const DaneRs& d, qint64 slot) : d_(d), slot_(slot) {}
    void ustaw(qint64 slot) { slot_ = slot; }
    QVariant wartosc(int pole) const override { return naVariant(d_.komorka(slot_, pole)); }

private:
    const DaneRs& d_;
    qint64 slot_;
};

// --- Declared types -------------------------------------------------------------

void rozpoznajTyp(OpisPola& p) {
    const QString t = p.typDeklarowany.trimmed().toUpper();
    static const QRegularExpression zRozmiarem(QStringLiteral("^([A-Z ]+?)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\)$"));
    QString nazwa = t;
    int rozmiar = 0;
    const auto m = zRozmiarem.match(t);
    if (m.hasMatch()) {
        nazwa = m.captured(1).trimmed();
        rozmiar = m.captured(2).toInt();
    }
    p.rozmiar = 0;
    if (nazwa.isEmpty()) p.typ = TypPola::Inny;
    else if (nazwa == QLatin1String("CHAR") || nazwa == QLatin1String("CHARACTER") || nazwa == QLatin1String("NCHAR")) {
        p.typ = rozmiar > 0 ? TypPola::Znaki : TypPola::Tekst;
        p.rozmiar = rozmiar;
    } else if (nazwa == QLatin1String("TEXT") || nazwa == QLatin1String("VARCHAR") || nazwa == QLatin1String("NVARCHAR") ||
               nazwa == QLatin1String("VARYING CHARACTER")) {
        p.typ = rozmiar > 0 ? TypPola::Tekst : TypPola::DlugiTekst;
        p.rozmiar = rozmiar;
    } else if (nazwa == QLatin1String("LONGTEXT") || nazwa == QLatin1String("MEMO") || nazwa == QLatin1String("CLOB"))
        p.typ = TypPola::DlugiTekst;
    else if (nazwa == QLatin1String("CURRENCY") || nazwa == QLatin1String("MONEY"))
        p.typ = TypPola::Kwota;
    else if (nazwa == QLatin1String("BOOLEAN") || nazwa == QLatin1String("BIT") || nazwa == QLatin1String("YESNO") ||
             nazwa == QLatin1String("LOGICAL"))
        p.typ = TypPola::TakNie;
    else if (nazwa == QLatin1String("DATETIME") || nazwa == QLatin1String("DATE") || nazwa == QLatin1String("TIMESTAMP"))
        p.typ = TypPola::Data;
    else if (nazwa.contains(QLatin1String("INT")) || nazwa == QLatin1String("LONG") || nazwa == QLatin1String("BYTE") ||
             nazwa == QLatin1String("COUNTER") || nazwa == QLatin1String("AUTOINCREMENT"))
        p.typ = TypPola::Calkowita;
    else if (nazwa == QLatin1String("FLOAT") || nazwa == QLatin1String("DOUBLE") || nazwa == QLatin1String("REAL") ||
             nazwa == QLatin1String("SINGLE") || nazwa == QLatin1String("NUMERIC") || nazwa == QLatin1String("DECIMAL") ||
             nazwa == QLatin1String("DOUBLE PRECISION"))
        p.typ = TypPola::Rzeczywista;
    else if (nazwa == QLatin1String("BLOB") || nazwa == QLatin1String("LONGBINARY") || nazwa == QLatin1String("BINARY") ||
             nazwa == QLatin1String("VARBINARY") || nazwa == QLatin1String("IMAGE"))
        p.typ = TypPola::Binarne;
    else
        p.typ = TypPola::Inny;
}

// --- Values set by callers, turned into what the column stores ------------------------

// The stored form of a value; text of the cell is kept in `bufor`.
Komorka naKomorke(const QVariant& v, const OpisPola& p, QByteArray& bufor) {
    QVariant w = wartoscDlaPola(v, p, Cel::Zapis);
    Komorka k;
    switch (w.typeId()) {
    case QMetaType::LongLong:
        k.klasa = kwLiczba;
        k.i = w.toLongLong();
        return k;
    case QMetaType::Double:
        k.klasa = kwRzeczywista;
        k.d = w.toDouble();
        return k;
    case QMetaType::QByteArray:
        bufor = w.toByteArray();
        k.klasa = kwBlob;
        break;
    case QMetaType::QString: {
        QString t = w.toString();
        if (p.rozmiar > 0 && t.size() > p.rozmiar)
            blad(BladRs::PoleZaMale, QStringLiteral("Pole %1 przyjmuje najwyżej %2 znaków, podano %3.")
                                         .arg(p.nazwa).arg(p.rozmiar).arg(t.size()));
        if (p.typ == TypPola::Znaki && t.size() < p.rozmiar) t += QString(p.rozmiar - t.size(), QLatin1Char(' '));
        bufor = t.toUtf8();
        k.klasa = kwTekst;
        break;
    }
    default:
        return k;
    }
    k.p = bufor.constData();
    k.n = static_cast<int>(bufor.size());
    return k;
}

void wiazKomorke(sqlite3_stmt* st, int i, const Komorka& k) {
    switch (k.klasa) {
    case kwLiczba: sqlite3_bind_int64(st, i, k.i); break;
    case kwRzeczywista: sqlite3_bind_double(st, i, k.d); break;
    case kwTekst: sqlite3_bind_text(st, i, k.p, k.n, SQLITE_TRANSIENT); break;
    case kwBlob: sqlite3_bind_blob(st, i, k.p, k.n, SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, i);
    }
}

// A prepared statement of the writes, finalized on every path.
class Polecenie {
public:
    Polecenie(Polaczenie& db, const QString& sql) : db_(db) {
        const QByteArray s = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db.uchwyt(), s.constData(), static_cast<int>(s.size()), &st_, nullptr);
        if (rc != SQLITE_OK) db.rzucBlad(rc, sql.left(200));
    }
    ~Polecenie() { sqlite3_finalize(st_); }
    sqlite3_stmt* st() const { return st_; }
    bool krok() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.rzucBlad(rc, QString::fromUtf8(sqlite3_sql(st_)).left(200));
    }

private:
    Polaczenie& db_;
    sqlite3_stmt* st_ = nullptr;
};

const QString kZmienionyOpis = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last read.");

} // namespace

// ---------------------------------------------------------------------------------
// Pole

QVariant Pole::Value() const { return rs_->value(i_); }
void Pole::setValue(const QVariant& v) { rs_->setValue(i_, v); }
void Pole::setValue(Kwota k) { rs_->setValue(i_, QVariant::fromValue(k)); }
const QString& Pole::Name() const { return opis().nazwa; }
const OpisPola& Pole::opis() const { return rs_->opisPola(i_); }
bool Pole::isNull() const { return rs_->jestNull(Name()); }
QString Pole::toString() const { return rs_->tekst(Name()); }
qint64 Pole::toLongLong() const { return rs_->liczba(Name()); }
Kwota Pole::kwota() const { return rs_->kwota(Name()); }
bool Pole::toBool() const { return rs_->flaga(Name()); }
QDate Pole::toDate() const { return rs_->data(Name()); }
QVariant Pole::OriginalValue() const { return rs_->OriginalValue(Name()); }

// ---------------------------------------------------------------------------------
// Opening

Recordset::Recordset(QString nazwa) : nazwa_(std::move(nazwa)) {}
Recordset::~Recordset() = default;

int Recordset::State() const { return dane_ ? adStateOpen : adStateClosed; }

bool Recordset::tylkoDoOdczytu() const {
    wymagajOtwarty();
    return dane_->tylkoDoOdczytu;
}

void Recordset::wymagajOtwarty() const {
    if (!dane_)
        blad(BladRs::ObiektZamkniety,
             QStringLiteral("Operacja niedozwolona na zamkniętym zbiorze rekordów %1.").arg(nazwa_));
}

void Recordset::wymagajZmienialny() const {
    wymagajOtwarty();
    if (dane_->tylkoDoOdczytu)
        blad(BladRs::TylkoDoOdczytu, QStringLiteral("Zbiór rekordów %1 jest tylko do odczytu.").arg(nazwa_));
}

void Recordset::Open(Polaczenie& db, const QString& sql, const QVariantList& parametry, bool tylkoDoOdczytu) {
    if (dane_)
        blad(BladRs::ObiektOtwarty, QStringLiteral("Zbiór rekordów %1 jest już otwarty.").arg(nazwa_));
    db_ = &db;
    sql_ = sql;
    parametry_ = parametry;
    tylkoDoOdczytuZadane_ = tylkoDoOdczytu;
    zaladuj();
    ustawFiltrPoOtwarciu();
}

void Recordset::zaladuj() {
    if (!db_ || !db_->otwarta()) blad(BladRs::ObiektZamkniety, QStringLiteral("Połączenie z bazą jest zamknięte."));
    ZapytanieZKluczem z;
    z.sql = sql_;
    if (!tylkoDoOdczytuZadane_) z = dodajKlucz(sql_);

    sqlite3* h = db_->uchwyt();
    sqlite3_stmt* st = nullptr;
    auto przygotuj = [&](const QString& s) {
        const QByteArray b = s.toUtf8();
        return sqlite3_prepare_v2(h, b.constData(), static_cast<int>(b.size()), &st, nullptr);
    };
    int rc = przygotuj(z.sql);
    if (rc != SQLITE_OK && z.zKluczem) {
        // No rowid here (a view, a table without rowid): the set is read-only.
        sqlite3_finalize(st);
        st = nullptr;
        z = ZapytanieZKluczem{sql_, QString(), false};
        rc = przygotuj(z.sql);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        db_->rzucBlad(rc, sql_.left(200));
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> straz(st, &sqlite3_finalize);

    const int liczbaMiejsc = sqlite3_bind_parameter_count(st);
    if (liczbaMiejsc != parametry_.size())
        blad(BladRs::NieprawidlowyArgument,
             QStringLiteral("Zapytanie %1 ma %2 parametrów, podano %3.").arg(nazwa_).arg(liczbaMiejsc).arg(parametry_.size()));
    {
        // Dates as ISO text, bool as 1/0, money as ten-thousandths.
        for (int i = 0; i < parametry_.size(); ++i) {
            QVariant v = parametry_[i];
            if (czyKwota(v)) v = QVariant(static_cast<qlonglong>(v.value<Kwota>().jednostki()));
            int wynik = SQLITE_OK;
            if (!v.isValid() || v.isNull()) wynik = sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::Bool) wynik = sqlite3_bind_int64(st, i + 1, v.toBool() ? 1 : 0);
            else if (czyCalkowita(v)) wynik = sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                wynik = sqlite3_bind_double(st, i + 1, v.toDouble());
            else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray b = v.toByteArray();
                wynik = sqlite3_bind_blob(st, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            } else {
                QString t;
                if (v.typeId() == QMetaType::QDate) t = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
                else if (v.typeId() == QMetaType::QDateTime) t = tekstDaty(v.toDateTime());
                else t = v.toString();
                const QByteArray b = t.toUtf8();
                wynik = sqlite3_bind_text(st, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            }
            if (wynik != SQLITE_OK) db_->rzucBlad(wynik, QStringLiteral("parametr %1").arg(i + 1));
        }
    }

    auto d = std::make_shared<DaneRs>();
    const int kolumny = sqlite3_column_count(st);
    const int pierwsza = z.zKluczem ? 1 : 0;
    QString tabela;
    if (z.zKluczem) {
        // The base table as the database names it.
        const char* t = sqlite3_column_table_name(st, 0);
        tabela = t ? QString::fromUtf8(t) : z.tabela;
    }
    d->tabela = tabela;
    d->tylkoDoOdczytu = tylkoDoOdczytuZadane_ || !z.zKluczem;
    for (int c = pierwsza; c < kolumny; ++c) {
        OpisPola p;
        p.nazwa = QString::fromUtf8(sqlite3_column_name(st, c));
        const char* t = sqlite3_column_table_name(st, c);
        const char* o = sqlite3_column_origin_name(st, c);
        const char* dt = sqlite3_column_decltype(st, c);
        p.tabela = t ? QString::fromUtf8(t) : QString();
        p.kolumna = o ? QString::fromUtf8(o) : QString();
        p.typDeklarowany = dt ? QString::fromUtf8(dt) : QString();
        rozpoznajTyp(p);
        p.tylkoDoOdczytu = d->tylkoDoOdczytu || p.kolumna.isEmpty() ||
                           QString::compare(p.tabela, tabela, Qt::CaseInsensitive) != 0;
        d->pola.push_back(std::move(p));
    }
    d->nazwy.zbuduj(d->pola);

    const int n = d->liczbaPol();
    std::vector<Komorka> k(static_cast<std::size_t>(n));
    for (;;) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) db_->rzucBlad(rc, sql_.left(200));
        Wiersz w;
        if (z.zKluczem) w.rowid = sqlite3_column_int64(st, 0);
        for (int c = 0; c < n; ++c) {
            const int kol = c + pierwsza;
            Komorka& x = k[static_cast<std::size_t>(c)];
            x.klasa = static_cast<quint8>(sqlite3_column_type(st, kol));
            switch (x.klasa) {
            case SQLITE_INTEGER: x.klasa = kwLiczba; x.i = sqlite3_column_int64(st, kol); break;
            case SQLITE_FLOAT: x.klasa = kwRzeczywista; x.d = sqlite3_column_double(st, kol); break;
            case SQLITE_TEXT:
                x.klasa = kwTekst;
                x.p = reinterpret_cast<const char*>(sqlite3_column_text(st, kol));
                x.n = sqlite3_column_bytes(st, kol);
                break;
            case SQLITE_BLOB:
                x.klasa = kwBlob;
                x.p = static_cast<const char*>(sqlite3_column_blob(st, kol));
                x.n = sqlite3_column_bytes(st, kol);
                break;
            default: x.klasa = kwNull;
            }
        }
        std::size_t rozmiar = 0;
        w.dane = zakodujWiersz(k.data(), n, &rozmiar);
        d->bajty += rozmiar;
        d->wiersze.push_back(std::move(w));
    }
    d->zmiana(true);
    dane_ = std::move(d);
    miejsce_ = Miejsce::BOF;
    biezacy_ = -1;
    przedDodaniem_ = -1;
    wersjaWidoku_ = ~0ull;
    for (auto& r : rozdzialy_) r->rodzic = -2;
    zmienioneWlasne();
}

void Recordset::ustawFiltrPoOtwarciu() {
    warunekFiltra_.reset();
    pasujace_.clear();
    if (!filtr_.isEmpty()) {
        try {
            zastosujFiltr(filtr_, wartosciFiltra_);
        } catch (...) {
            // A filter that this query's rows cannot take: the set is not opened with it.
            dane_.reset();
            filtr_.clear();
            wartosciFiltra_.clear();
            throw;
        }
    }
    zmienioneWlasne();
    naIndeks(0);
}

void Recordset::Close() {
    for (auto& r : rozdzialy_)
        if (r->dziecko->otwarty()) r->dziecko->Close();
    dane_.reset();
    widok_.clear();
    widok_.shrink_to_fit();
    pasujace_.clear();
    pasujace_.shrink_to_fit();
    warunekFiltra_.reset();
    miejsce_ = Miejsce::BOF;
    biezacy_ = -1;
    przedDodaniem_ = -1;
    wersjaWidoku_ = ~0ull;
    ostatnieKryterium_.reset();
    ostatniFind_.clear();
    zmienioneWlasne();
}

void Recordset::Requery() {
    wymagajOtwarty();
    auto stare = std::move(dane_);
    try {
        zaladuj();
        ustawFiltrPoOtwarciu();
    } catch (...) {
        if (!dane_) dane_ = std::move(stare);
        throw;
    }
    ostatnieKryterium_.reset();
    ostatniFind_.clear();
    for (auto& r : rozdzialy_)
        if (r->dziecko->otwarty()) r->dziecko->Requery();
}

void Recordset::zmienioneWlasne() { wersjaWlasna_ = nastepnaWersja(); }

quint64 Recordset::wersja() const {
    const quint64 d = dane_ ? dane_->wersja : 0;
    return std::max(d, wersjaWlasna_);
}

std::size_t Recordset::zajetaPamiec() const {
    if (!dane_) return 0;
    std::size_t b = sizeof(DaneRs) + dane_->wiersze.capacity() * sizeof(Wiersz);
    for (const Wiersz& w : dane_->wiersze) {
        if (w.dane) b += rozmiarWiersza(w.dane.get(), dane_->liczbaPol());
        if (w.oryginal) b += rozmiarWiersza(w.oryginal.get(), dane_->liczbaPol());
    }
    b += widok_.capacity() * sizeof(qint32) + pasujace_.capacity() * sizeof(qint32);
    return b;
}

// ---------------------------------------------------------------------------------
// The view and the cursor

void Recordset::zastosujFiltr(const QString& kryterium, const QVariantList& wartosci) {
    auto w = std::make_shared<Warunek>();
    w->kryterium = Kryterium::kompiluj(kryterium, dane_->pola);
    w->powiazane = w->kryterium->powiaz(wartosci);
    pasujace_ = pasujaceDo(*w);
    granicaFiltra_ = static_cast<qint64>(dane_->wiersze.size());
    warunekFiltra_ = std::move(w);
}

std::vector<qint32> Recordset::pasujaceDo(const Warunek& w) const {
    std::vector<qint32> wynik;
    WierszDanych wiersz(*dane_, 0);
    const auto n = static_cast<qint32>(dane_->wiersze.size());
    for (qint32 s = 0; s < n; ++s) {
        if (!dane_->wiersze[static_cast<std::size_t>(s)].widoczny()) continue;
        wiersz.ustaw(s);
        if (w.powiazane.spelnia(wiersz)) wynik.push_back(s);
    }
    return wynik;
}

const std::vector<qint32>& Recordset::widok() const {
    wymagajOtwarty();
    // Only a restriction to a parent row looks at values: without one, a row that
    // changed values is seen as before.
    const quint64 w = std::max(rozdzial_ ? dane_->wersjaStruktury : dane_->wersjaWidocznosci, wersjaWlasna_);
    if (w == wersjaWidoku_) return widok_;
    widok_.clear();
    const auto& wiersze = dane_->wiersze;
    const auto n = static_cast<qint32>(wiersze.size());
    WierszDanych wiersz(*dane_, 0);
    auto dodaj = [&](qint32 s) {
        if (!wiersze[static_cast<std::size_t>(s)].widoczny()) return;
        if (rozdzial_) {
            wiersz.ustaw(s);
            if (!rozdzial_->powiazane.spelnia(wiersz)) return;
        }
        widok_.push_back(s);
    };
    if (warunekFiltra_) {
        for (qint32 s : pasujace_) dodaj(s);
        for (qint32 s = static_cast<qint32>(granicaFiltra_); s < n; ++s) dodaj(s);
    } else {
        widok_.reserve(static_cast<std::size_t>(n));
        for (qint32 s = 0; s < n; ++s) dodaj(s);
    }
    wersjaWidoku_ = w;
    return widok_;
}

long Recordset::indeksBiezacego() const {
    const auto& v = widok();
    if (miejsce_ == Miejsce::BOF) return -1;
    if (miejsce_ == Miejsce::EOF_) return static_cast<long>(v.size());
    return static_cast<long>(std::lower_bound(v.begin(), v.end(), static_cast<qint32>(biezacy_)) - v.begin());
}

void Recordset::naIndeks(long i) {
    const auto& v = widok();
    if (i < 0) {
        miejsce_ = Miejsce::BOF;
        biezacy_ = -1;
    } else if (i >= static_cast<long>(v.size())) {
        miejsce_ = Miejsce::EOF_;
        biezacy_ = -1;
    } else {
        miejsce_ = Miejsce::Wiersz;
        biezacy_ = v[static_cast<std::size_t>(i)];
    }
}

bool Recordset::Bof() const {
    wymagajOtwarty();
    return miejsce_ == Miejsce::BOF || widok().empty();
}

bool Recordset::Eof() const {
    wymagajOtwarty();
    return miejsce_ == Miejsce::EOF_ || widok().empty();
}

void Recordset::MoveFirst() {
    wymagajOtwarty();
    naIndeks(0);
}

void Recordset::MoveLast() {
    wymagajOtwarty();
    naIndeks(static_cast<long>(widok().size()) - 1);
    if (widok().empty()) miejsce_ = Miejsce::EOF_;
}

void Recordset::MoveNext() {
    wymagajOtwarty();
    if (Eof()) blad(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zbiór rekordów %1 stoi za ostatnim wierszem.").arg(nazwa_));
    if (miejsce_ == Miejsce::BOF) { naIndeks(0); return; }
    const auto& v = widok();
    naIndeks(static_cast<long>(std::upper_bound(v.begin(), v.end(), static_cast<qint32>(biezacy_)) - v.begin()));
}

void Recordset::MovePrevious() {
    wymagajOtwarty();
    if (Bof()) blad(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zbiór rekordów %1 stoi przed pierwszym wierszem.").arg(nazwa_));
    naIndeks(indeksBiezacego() - 1);
}

void Recordset::Move(int n) {
    wymagajOtwarty();
    if (n == 0) return;
    long i = indeksBiezacego();
    const auto& v = widok();
    // From a row no longer seen, one step forward is the row that took its place.
    const bool poza = miejsce_ == Miejsce::Wiersz &&
                      !std::binary_search(v.begin(), v.end(), static_cast<qint32>(biezacy_));
    if (poza && n > 0) --i;
    naIndeks(i + n);
}

int Recordset::RecordCount() const { return static_cast<int>(widok().size()); }

int Recordset::AbsolutePosition() const {
    const auto& v = widok();
    if (miejsce_ == Miejsce::BOF) return adPosBOF;
    if (miejsce_ == Miejsce::EOF_) return adPosEOF;
    const auto it = std::lower_bound(v.begin(), v.end(), static_cast<qint32>(biezacy_));
    if (it == v.end() || *it != biezacy_) return adPosUnknown;
    return static_cast<int>(it - v.begin()) + 1;
}

void Recordset::setAbsolutePosition(int pozycja) {
    wymagajOtwarty();
    if (pozycja < 1 || pozycja > RecordCount())
        blad(BladRs::NieprawidlowyArgument, QStringLiteral("Pozycja %1 poza zbiorem rekordów %2.").arg(pozycja).arg(nazwa_));
    naIndeks(pozycja - 1);
}

Zakladka Recordset::Bookmark() const {
    wymagajBiezacy();
    return Zakladka{biezacy_};
}

void Recordset::setBookmark(const Zakladka& z) {
    const long i = pozycjaZakladki(z);
    if (i < 0) blad(BladRs::ZlaZakladka, QStringLiteral("Zakładka nie wskazuje wiersza zbioru %1.").arg(nazwa_));
    naIndeks(i);
}

int Recordset::pozycjaZakladki(const Zakladka& z) const {
    const auto& v = widok();
    if (!z.isValid() || z.wiersz > INT32_MAX) return -1;
    const auto it = std::lower_bound(v.begin(), v.end(), static_cast<qint32>(z.wiersz));
    if (it == v.end() || *it != z.wiersz) return -1;
    return static_cast<int>(it - v.begin());
}

Zakladka Recordset::zakladkaWiersza(int pozycja) const {
    const auto& v = widok();
    if (pozycja < 0 || pozycja >= static_cast<int>(v.size())) return {};
    return Zakladka{v[static_cast<std::size_t>(pozycja)]};
}

QVariant Recordset::wartoscWiersza(int pozycja, int pole) const {
    const auto& v = widok();
    wymagajPole(pole);
    if (pozycja < 0 || pozycja >= static_cast<int>(v.size())) return {};
    return naVariant(dane_->komorka(v[static_cast<std::size_t>(pozycja)], pole));
}

std::unique_ptr<Recordset> Recordset::Clone() const {
    wymagajOtwarty();
    auto k = std::make_unique<Recordset>(nazwa_);
    k->sql_ = sql_;
    k->parametry_ = parametry_;
    k->db_ = db_;
    k->tylkoDoOdczytuZadane_ = tylkoDoOdczytuZadane_;
    k->dane_ = dane_;
    k->rozdzial_ = rozdzial_;
    k->poleRozdzialu_ = poleRozdzialu_;
    k->wartoscRozdzialu_ = wartoscRozdzialu_;
    k->maRozdzial_ = maRozdzial_;
    k->zmienioneWlasne();
    k->naIndeks(0);
    return k;
}

// ---------------------------------------------------------------------------------
// Find and filter

bool Recordset::Find(const QString& kryterium, const QVariantList& wartosci, int pominiete, SearchDirectionEnum kierunek) {
    wymagajOtwarty();
    if (!ostatnieKryterium_ || ostatniFind_ != kryterium) {
        ostatnieKryterium_ = Kryterium::kompiluj(kryterium, dane_->pola);
        ostatniFind_ = kryterium;
    }
    const auto k = ostatnieKryterium_;
    const Kryterium::Powiazane p = k->powiaz(wartosci);
    const auto& v = widok();
    const long n = static_cast<long>(v.size());
    const bool naprzod = kierunek != adSearchBackward;
    long i;
    if (naprzod) {
        if (miejsce_ == Miejsce::EOF_) { naIndeks(n); return false; }
        i = indeksBiezacego();
        if (i < 0) i = 0;
        else i += pominiete;
    } else {
        if (miejsce_ == Miejsce::BOF) { naIndeks(-1); return false; }
        i = indeksBiezacego();
        const bool naWierszu = miejsce_ == Miejsce::Wiersz && i < n && v[static_cast<std::size_t>(i)] == biezacy_;
        if (!naWierszu) --i;   // at EOF or on a row no longer seen: the row before
        i -= pominiete;
    }
    WierszDanych wiersz(*dane_, 0);
    for (; i >= 0 && i < n; i += naprzod ? 1 : -1) {
        wiersz.ustaw(v[static_cast<std::size_t>(i)]);
        if (p.spelnia(wiersz)) {
            naIndeks(i);
            return true;
        }
    }
    naIndeks(naprzod ? n : -1);
    return false;
}

void Recordset::setFilter(const QString& kryterium, const QVariantList& wartosci) {
    if (!dane_) {
        // Applied when the set opens.
        filtr_ = kryterium.trimmed().isEmpty() ? QString() : kryterium;
        wartosciFiltra_ = filtr_.isEmpty() ? QVariantList() : wartosci;
        return;
    }
    if (kryterium.trimmed().isEmpty()) {
        filtr_.clear();
        wartosciFiltra_.clear();
        warunekFiltra_.reset();
        pasujace_.clear();
    } else {
        zastosujFiltr(kryterium, wartosci);
        filtr_ = kryterium;
        wartosciFiltra_ = wartosci;
    }
    zmienioneWlasne();
    naIndeks(0);
}

// ---------------------------------------------------------------------------------
// Fields

int Recordset::FieldsCount() const {
    wymagajOtwarty();
    return dane_->liczbaPol();
}

const OpisPola& Recordset::opisPola(int i) const {
    wymagajPole(i);
    return dane_->pola[static_cast<std::size_t>(i)];
}

int Recordset::indeksPola(const QString& nazwa) const {
    wymagajOtwarty();
    return dane_->nazwy.znajdz(dane_->pola, nazwa);
}

QStringList Recordset::nazwyPol() const {
    wymagajOtwarty();
    QStringList w;
    for (const auto& p : dane_->pola) w << p.nazwa;
    return w;
}

int Recordset::wymagajPole(const QString& nazwa) const {
    const int i = indeksPola(nazwa);
    if (i < 0) blad(BladRs::BrakPola, QStringLiteral("Brak pola \"%1\" w zbiorze rekordów %2.").arg(nazwa, nazwa_));
    return i;
}

int Recordset::wymagajPole(int i) const {
    wymagajOtwarty();
    if (i < 0 || i >= dane_->liczbaPol())
        blad(BladRs::BrakPola, QStringLiteral("Brak pola numer %1 w zbiorze rekordów %2.").arg(i).arg(nazwa_));
    return i;
}

qint64 Recordset::wymagajBiezacy() const {
    wymagajOtwarty();
    if (miejsce_ != Miejsce::Wiersz)
        blad(BladRs::BrakBiezacegoWiersza,
             QStringLiteral("Zbiór rekordów %1 nie stoi na wierszu (BOF lub EOF).").arg(nazwa_));
    const Wiersz& w = dane_->wiersze[static_cast<std::size_t>(biezacy_)];
    if (!w.widoczny())
        blad(BladRs::WierszUsuniety, QStringLiteral("Bieżący wiersz zbioru %1 jest usunięty.").arg(nazwa_));
    return biezacy_;
}

Pole Recordset::Fields(const QString& nazwa) { return Pole(this, wymagajPole(nazwa)); }
Pole Recordset::Fields(int i) { return Pole(this, wymagajPole(i)); }

QVariant Recordset::value(int i) const {
    wymagajPole(i);
    return naVariant(dane_->komorka(wymagajBiezacy(), i));
}

QVariant Recordset::value(const QString& nazwa) const { return value(wymagajPole(nazwa)); }

QVariant Recordset::OriginalValue(const QString& nazwa) const {
    const int i = wymagajPole(nazwa);
    const Wiersz& w = dane_->wiersze[static_cast<std::size_t>(wymagajBiezacy())];
    if (w.stan == wNowy) return {};
    const quint8* b = w.oryginal ? w.oryginal.get() : w.dane.get();
    return naVariant(odczytajKomorke(b, dane_->liczbaPol(), i));
}

bool Recordset::jestNull(const QString& nazwa) const {
    const int i = wymagajPole(nazwa);
    return dane_->komorka(wymagajBiezacy(), i).klasa == kwNull;
}

QString Recordset::tekst(const QString& nazwa) const {
    const int i = wymagajPole(nazwa);
    const Komorka k = dane_->komorka(wymagajBiezacy(), i);
    if (k.klasa == kwNull) return QString();
    if (k.klasa == kwTekst) return QString::fromUtf8(k.p, k.n);
    return naVariant(k).toString();
}

qint64 Recordset::liczba(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        if (ok) return i;
        if (auto d = liczbaZTekstu(v.toString())) return std::llround(*d);
        return 0;
    }
    return v.toLongLong();
}

double Recordset::rzeczywista(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return liczbaZTekstu(v.toString()).value_or(0);
    return v.toDouble();
}

Kwota Recordset::kwota(const QString& nazwa) const {
    const int i = wymagajPole(nazwa);
    const QVariant v = value(i);
    if (v.isNull()) return {};
    if (dane_->pola[static_cast<std::size_t>(i)].typ == TypPola::Kwota && v.typeId() == QMetaType::LongLong)
        return Kwota::zJednostek(v.toLongLong());
    if (v.typeId() == QMetaType::QString) return Kwota::zTekstu(v.toString()).value_or(Kwota());
    return Kwota::zJednostek(std::llround(v.toDouble() * Kwota::Skala));
}

bool Recordset::flaga(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("tak")) return true;
        return liczbaZTekstu(t).value_or(0) != 0;
    }
    return v.toDouble() != 0;
}

QDate Recordset::data(const QString& nazwa) const {
    const int i = wymagajPole(nazwa);
    const Komorka k = dane_->komorka(wymagajBiezacy(), i);
    if (k.klasa == kwNull) return {};
    if (k.klasa == kwTekst && k.n >= 10) {
        // The stored form "yyyy-MM-dd…" read without the general parser.
        const char* t = k.p;
        auto cyfry = [t](int od, int ile) {
            int w = 0;
            for (int j = od; j < od + ile; ++j) {
                if (t[j] < '0' || t[j] > '9') return -1;
                w = w * 10 + (t[j] - '0');
            }
            return w;
        };
        const int r = cyfry(0, 4), m = cyfry(5, 2), d = cyfry(8, 2);
        if (t[4] == '-' && t[7] == '-' && r > 0 && m >= 0 && d >= 0) return QDate(r, m, d);
    }
    const QVariant v = naVariant(k);
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime Recordset::dataCzas(const QString& nazwa) const {
    const QVariant v = value(nazwa);
    if (v.isNull()) return {};
    const QString t = v.toString();
    if (t.size() <= 10) return QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void Recordset::setValue(const QString& nazwa, const QVariant& v) { setValue(wymagajPole(nazwa), v); }
void Recordset::setValue(const QString& nazwa, Kwota k) { setValue(wymagajPole(nazwa), QVariant::fromValue(k)); }

void Recordset::setValue(int i, const QVariant& v) {
    wymagajPole(i);
    const qint64 slot = wymagajBiezacy();
    const OpisPola& p = dane_->pola[static_cast<std::size_t>(i)];
    if (p.tylkoDoOdczytu)
        blad(BladRs::TylkoDoOdczytu, QStringLiteral("Pola %1 zbioru rekordów %2 nie można zmienić.").arg(p.nazwa, nazwa_));
    QByteArray tekst;
    const Komorka nowa = naKomorke(v, p, tekst);
    Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
    const int n = dane_->liczbaPol();
    if (rowneKomorki(odczytajKomorke(w.dane.get(), n, i), nowa)) return;
    std::vector<Komorka> k(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) k[static_cast<std::size_t>(c)] = c == i ? nowa : odczytajKomorke(w.dane.get(), n, c);
    Bufor b = zakodujWiersz(k.data(), n);
    if (w.stan == wNiezmieniony) {
        w.oryginal = std::move(w.dane);
        w.stan = wZmieniony;
        dane_->zmiana(true, false);
    } else {
        dane_->zmiana(false);
    }
    w.dane = std::move(b);
}

// ---------------------------------------------------------------------------------
// Changes

void Recordset::AddNew() {
    wymagajZmienialny();
    const int n = dane_->liczbaPol();
    std::vector<Komorka> k(static_cast<std::size_t>(n));
    QByteArray tekst;
    if (maRozdzial_ && wartoscRozdzialu_.isValid()) {
        // A row added to a child belongs to the current parent.
        const int i = indeksPola(poleRozdzialu_);
        if (i >= 0 && !dane_->pola[static_cast<std::size_t>(i)].tylkoDoOdczytu)
            k[static_cast<std::size_t>(i)] = naKomorke(wartoscRozdzialu_, dane_->pola[static_cast<std::size_t>(i)], tekst);
    }
    Wiersz w;
    w.dane = zakodujWiersz(k.data(), n);
    w.stan = wNowy;
    if (dane_->wiersze.size() >= static_cast<std::size_t>(INT32_MAX))
        blad(BladRs::NieprawidlowyArgument, QStringLiteral("Za dużo wierszy w zbiorze %1.").arg(nazwa_));
    przedDodaniem_ = miejsce_ == Miejsce::Wiersz ? biezacy_ : -1;
    dane_->wiersze.push_back(std::move(w));
    dane_->zmiana(true);
    miejsce_ = Miejsce::Wiersz;
    biezacy_ = static_cast<qint64>(dane_->wiersze.size()) - 1;
}

void Recordset::Delete() {
    wymagajZmienialny();
    const qint64 slot = wymagajBiezacy();
    Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
    w.stan = w.stan == wNowy ? wPorzucony : wDoUsuniecia;
    dane_->zmiana(true);
}

int Recordset::EditMode() const {
    wymagajOtwarty();
    if (miejsce_ != Miejsce::Wiersz) return adEditNone;
    switch (dane_->wiersze[static_cast<std::size_t>(biezacy_)].stan) {
    case wNowy: return adEditAdd;
    case wZmieniony: return adEditInProgress;
    case wDoUsuniecia: return adEditDelete;
    default: return adEditNone;
    }
}

bool Recordset::maZmiany() const {
    wymagajOtwarty();
    return std::any_of(dane_->wiersze.begin(), dane_->wiersze.end(), [](const Wiersz& w) { return w.oczekuje(); });
}

qint64 Recordset::rowid() const {
    return dane_->wiersze[static_cast<std::size_t>(wymagajBiezacy())].rowid;
}

void Recordset::Update() {
    wymagajOtwarty();
    if (miejsce_ != Miejsce::Wiersz)
        blad(BladRs::BrakBiezacegoWiersza, QStringLiteral("Zbiór rekordów %1 nie stoi na wierszu.").arg(nazwa_));
    zapisz(adAffectCurrent);
}

void Recordset::UpdateBatch(AffectEnum zasieg) {
    wymagajOtwarty();
    zapisz(zasieg);
}

void Recordset::CancelUpdate() { CancelBatch(adAffectCurrent); }

void Recordset::CancelBatch(AffectEnum zasieg) {
    wymagajOtwarty();
    porzuc(zasieg);
}

void Recordset::porzuc(AffectEnum zasieg) {
    auto cofnij = [&](qint64 slot) {
        Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
        switch (w.stan) {
        case wNowy: w.stan = wPorzucony; break;
        case wZmieniony:
        case wDoUsuniecia:
            if (w.oryginal) w.dane = std::move(w.oryginal);
            w.oryginal.reset();
            w.stan = wNiezmieniony;
            break;
        default: return false;
        }
        return true;
    };
    bool zmiana = false;
    bool biezacyPorzucony = false;
    if (zasieg == adAffectCurrent) {
        if (miejsce_ != Miejsce::Wiersz) return;
        zmiana = cofnij(biezacy_);
    } else {
        for (qint64 s = 0; s < static_cast<qint64>(dane_->wiersze.size()); ++s) zmiana = cofnij(s) || zmiana;
    }
    if (!zmiana) return;
    dane_->zmiana(true);
    if (miejsce_ == Miejsce::Wiersz && dane_->wiersze[static_cast<std::size_t>(biezacy_)].stan == wPorzucony)
        biezacyPorzucony = true;
    if (biezacyPorzucony) {
        // Back to the row that was current before AddNew, else to the last row.
        if (przedDodaniem_ >= 0 && pozycjaZakladki(Zakladka{przedDodaniem_}) >= 0) setBookmark(Zakladka{przedDodaniem_});
        else MoveLast();
    }
}

void Recordset::zapisz(AffectEnum zasieg) {
    std::vector<qint64> sloty;
    if (zasieg == adAffectCurrent) {
        if (miejsce_ == Miejsce::Wiersz && dane_->wiersze[static_cast<std::size_t>(biezacy_)].oczekuje())
            sloty.push_back(biezacy_);
    } else {
        for (qint64 s = 0; s < static_cast<qint64>(dane_->wiersze.size()); ++s)
            if (dane_->wiersze[static_cast<std::size_t>(s)].oczekuje()) sloty.push_back(s);
    }
    if (sloty.empty()) return;
    wymagajZmienialny();
    if (!db_ || !db_->otwarta()) blad(BladRs::ObiektZamkniety, QStringLiteral("Połączenie z bazą jest zamknięte."));

    const int n = dane_->liczbaPol();
    const QString tabela = cytuj(dane_->tabela);
    std::vector<int> zapisywalne;
    for (int c = 0; c < n; ++c)
        if (!dane_->pola[static_cast<std::size_t>(c)].tylkoDoOdczytu) zapisywalne.push_back(c);
    auto kolumna = [&](int c) { return cytuj(dane_->pola[static_cast<std::size_t>(c)].kolumna); };

    struct Wynik {
        qint64 slot = 0;
        qint64 rowid = 0;
        Bufor dane;   // a new row as read back
    };
    std::vector<Wynik> wyniki;
    auto konflikt = [&]() { throw BladBazy(BladBazy::ZmienionyPrzezInnego, kZmienionyOpis, kZrodlo); };

    db_->BeginTrans();
    try {
        // The statements of this write by kind and columns named: rows that change the
        // same columns share one prepared UPDATE, reset and bound afresh for each row.
        enum Rodzaj { Zmiana, Usuniecie, Wstawienie, Odczyt };
        std::map<std::pair<int, std::vector<int>>, std::unique_ptr<Polecenie>> polecenia;
        auto polecenie = [&](Rodzaj r, const std::vector<int>& kolumny, auto&& tekst) -> Polecenie& {
            auto klucz = std::make_pair(static_cast<int>(r), kolumny);
            auto it = polecenia.find(klucz);
            if (it == polecenia.end())
                it = polecenia.emplace(std::move(klucz), std::make_unique<Polecenie>(*db_, tekst())).first;
            sqlite3_reset(it->second->st());
            return *it->second;
        };
        auto wiazKlucz = [](Polecenie& p, int i, qint64 rowid) { sqlite3_bind_int64(p.st(), i, rowid); };
        auto wiazOryginal = [&](Polecenie& p, int od, const quint8* oryg, const std::vector<int>& kolumny) {
            for (int c : kolumny) wiazKomorke(p.st(), od++, odczytajKomorke(oryg, n, c));
        };
        auto warunkiOryginalu = [&](const std::vector<int>& kolumny, QString& sql) {
            for (int c : kolumny) sql += QStringLiteral(" AND ") + kolumna(c) + QStringLiteral(" IS ?");
        };
        std::vector<int> zmienione, ustawione;
        for (qint64 slot : sloty) {
            Wiersz& w = dane_->wiersze[static_cast<std::size_t>(slot)];
            Wynik wynik;
            wynik.slot = slot;
            if (w.stan == wZmieniony) {
                zmienione.clear();
                for (int c : zapisywalne)
                    if (!rowneKomorki(odczytajKomorke(w.dane.get(), n, c), odczytajKomorke(w.oryginal.get(), n, c)))
                        zmienione.push_back(c);
                if (!zmienione.empty()) {
                    Polecenie& p = polecenie(Zmiana, zmienione, [&] {
                        QString sql = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ");
                        for (std::size_t j = 0; j < zmienione.size(); ++j)
                            sql += (j ? QStringLiteral(", ") : QString()) + kolumna(zmienione[j]) + QStringLiteral(" = ?");
                        sql += QStringLiteral(" WHERE rowid = ?");
                        warunkiOryginalu(zmienione, sql);
                        return sql;
                    });
                    int j = 1;
                    for (int c : zmienione) wiazKomorke(p.st(), j++, odczytajKomorke(w.dane.get(), n, c));
                    wiazKlucz(p, j++, w.rowid);
                    wiazOryginal(p, j, w.oryginal.get(), zmienione);
                    p.krok();
                    if (sqlite3_changes(db_->uchwyt()) == 0) konflikt();
                }
            } else if (w.stan == wDoUsuniecia) {
                Polecenie& p = polecenie(Usuniecie, zapisywalne, [&] {
                    QString sql = QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE rowid = ?");
                    warunkiOryginalu(zapisywalne, sql);
                    return sql;
                });
                wiazKlucz(p, 1, w.rowid);
                wiazOryginal(p, 2, w.oryginal ? w.oryginal.get() : w.dane.get(), zapisywalne);
                p.krok();
                if (sqlite3_changes(db_->uchwyt()) == 0) konflikt();
            } else if (w.stan == wNowy) {
                ustawione.clear();
                for (int c : zapisywalne)
                    if (odczytajKomorke(w.dane.get(), n, c).klasa != kwNull) ustawione.push_back(c);
                {
                    Polecenie& p = polecenie(Wstawienie, ustawione, [&] {
                        QString sql = QStringLiteral("INSERT INTO ") + tabela;
                        if (ustawione.empty()) {
                            sql += QStringLiteral(" DEFAULT VALUES");
                        } else {
                            QString kolumny, miejsca;
                            for (std::size_t j = 0; j < ustawione.size(); ++j) {
                                kolumny += (j ? QStringLiteral(", ") : QString()) + kolumna(ustawione[j]);
                                miejsca += j ? QStringLiteral(", ?") : QStringLiteral("?");
                            }
                            sql += QStringLiteral(" (") + kolumny + QStringLiteral(") VALUES (") + miejsca + QLatin1Char(')');
                        }
                        return sql;
                    });
                    for (std::size_t j = 0; j < ustawione.size(); ++j)
                        wiazKomorke(p.st(), static_cast<int>(j) + 1, odczytajKomorke(w.dane.get(), n, ustawione[j]));
                    p.krok();
                }
                wynik.rowid = sqlite3_last_insert_rowid(db_->uchwyt());
                // Read the row back: counters and defaults.
                std::vector<Komorka> k(static_cast<std::size_t>(n));
                for (int c = 0; c < n; ++c) k[static_cast<std::size_t>(c)] = odczytajKomorke(w.dane.get(), n, c);
                if (!zapisywalne.empty()) {
                    Polecenie& p = polecenie(Odczyt, zapisywalne, [&] {
                        QString sel = QStringLiteral("SELECT ");
                        for (std::size_t j = 0; j < zapisywalne.size(); ++j)
                            sel += (j ? QStringLiteral(", ") : QString()) + kolumna(zapisywalne[j]);
                        sel += QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE rowid = ?");
                        return sel;
                    });
                    sqlite3_bind_int64(p.st(), 1, wynik.rowid);
                    if (p.krok()) {
                        std::vector<QByteArray> teksty(zapisywalne.size());
                        for (std::size_t j = 0; j < zapisywalne.size(); ++j) {
                            Komorka& x = k[static_cast<std::size_t>(zapisywalne[j])];
                            const int kol = static_cast<int>(j);
                            switch (sqlite3_column_type(p.st(), kol)) {
                            case SQLITE_INTEGER: x = Komorka{kwLiczba, sqlite3_column_int64(p.st(), kol)}; break;
                            case SQLITE_FLOAT: x = Komorka{kwRzeczywista, 0, sqlite3_column_double(p.st(), kol)}; break;
                            case SQLITE_TEXT:
                            case SQLITE_BLOB: {
                                const bool tekst = sqlite3_column_type(p.st(), kol) == SQLITE_TEXT;
                                const char* d = tekst ? reinterpret_cast<const char*>(sqlite3_column_text(p.st(), kol))
                                                      : static_cast<const char*>(sqlite3_column_blob(p.st(), kol));
                                teksty[j] = QByteArray(d, sqlite3_column_bytes(p.st(), kol));
                                x = Komorka{static_cast<quint8>(tekst ? kwTekst : kwBlob), 0, 0, teksty[j].constData(),
                                            static_cast<int>(teksty[j].size())};
                                break;
                            }
                            default: x = Komorka{};
                            }
                        }
                        wynik.dane = zakodujWiersz(k.data(), n);
                    }
                    sqlite3_reset(p.st());
                }
            }
            wyniki.push_back(std::move(wynik));
        }
        polecenia.clear();
        db_->CommitTrans();
    } catch (...) {
        if (db_->poziomTransakcji() > 0) db_->RollbackTrans();
        throw;
    }

    // Written: the snapshot now holds what the table holds.
    for (Wynik& r : wyniki) {
        Wiersz& w = dane_->wiersze[static_cast<std::size_t>(r.slot)];
        switch (w.stan) {
        case wZmieniony: w.oryginal.reset(); w.stan = wNiezmieniony; break;
        case wDoUsuniecia: w.oryginal.reset(); w.stan = wUsuniety; break;
        case wNowy:
            w.rowid = r.rowid;
            if (r.dane) w.dane = std::move(r.dane);
            w.stan = wNiezmieniony;
            break;
        default: break;
        }
    }
    dane_->zmiana(true);
}

// ---------------------------------------------------------------------------------
// Hierarchy

void Recordset::dodajRozdzial(const QString& nazwa, std::unique_ptr<Recordset> dziecko, const QString& kolumnaRodzica,
                              const QString& kolumnaDziecka) {
    auto r = std::make_unique<Rozdzial_>();
    r->nazwa = nazwa;
    r->dziecko = std::move(dziecko);
    r->poleRodzica = kolumnaRodzica;
    r->poleDziecka = kolumnaDziecka;
    rozdzialy_.push_back(std::move(r));
}

Recordset& Recordset::Rozdzial(const QString& nazwa) {
    wymagajOtwarty();
    for (auto& r : rozdzialy_) {
        if (QString::compare(r->nazwa, nazwa, Qt::CaseInsensitive) != 0) continue;
        Recordset& d = *r->dziecko;
        d.wymagajOtwarty();
        const qint64 rodzic = miejsce_ == Miejsce::Wiersz ? biezacy_ : -1;
        if (rodzic != r->rodzic) {
            QVariant wartosc;
            if (rodzic >= 0 && dane_->wiersze[static_cast<std::size_t>(rodzic)].widoczny())
                wartosc = value(wymagajPole(r->poleRodzica));
            auto w = std::make_shared<Warunek>();
            if (wartosc.isValid() && !wartosc.isNull()) {
                w->kryterium = Kryterium::kompiluj(QLatin1Char('[') + r->poleDziecka + QStringLiteral("] = ?"), d.dane_->pola);
                w->powiazane = w->kryterium->powiaz({wartosc});
            } else {
                w->kryterium = Kryterium::kompiluj(QStringLiteral("FALSE"), d.dane_->pola);
                w->powiazane = w->kryterium->powiaz({});
            }
            d.rozdzial_ = std::move(w);
            d.poleRozdzialu_ = r->poleDziecka;
            d.wartoscRozdzialu_ = wartosc;
            d.maRozdzial_ = true;
            d.zmienioneWlasne();
            d.naIndeks(0);
            r->rodzic = rodzic;
        }
        return d;
    }
    blad(BladRs::BrakPola, QStringLiteral("Brak zbioru podrzędnego \"%1\" w %2.").arg(nazwa, nazwa_));
}

} // namespace klient::db
