/*
 * Keeps the history window's conditions in numbered slots and turns them into one filter with
 * bound values. UstawFiltr first checks that the range has rows, then changes one slot or clears
 * them all, refreshes the caption and the all-rows mark, and ends in zastosuj, which puts the
 * joined criterion on the result set. FiltrHistorii itself sets no filter; it only reads the set's
 * current row to propose an answer.
 */
#include "accounts/FiltrHistorii.h"

#include "common/base/Funkcje.h"
#include "common/base/Kwota.h"
#include "db/Recordset.h"

#include <QStringList>

namespace klient::rachunki {

QString FiltrHistorii::pytanie(int i) {
    switch (i) {
    case FiltrZRachunku: return QStringLiteral("Podaj rachunek nadawcy ");
    case FiltrNaRachunek: return QStringLiteral("Podaj rachunek odbiorcy ");
    case FiltrPrzelewyDo: return QStringLiteral("Przelewy do (podaj fragment nazwy)");
    case FiltrPrzelewyOd: return QStringLiteral("Przelewy od (podaj fragment nazwy)");
    case FiltrKwota: return QStringLiteral("Podaj kwotę ");
    default: return QString();
    }
}

QString FiltrHistorii::propozycja(int i, const db::Recordset& r) {
    if (!r.otwarty() || r.Bof() || r.Eof()) return QString();
    switch (i) {
    case FiltrZRachunku: return r.tekst(QStringLiteral("Rachunek_nadawcy"));
    case FiltrNaRachunek: return r.tekst(QStringLiteral("Rachunek_odbiorcy"));
    case FiltrPrzelewyDo: return r.tekst(QStringLiteral("Nazwa_odbiorcy_1"));
    case FiltrPrzelewyOd: return r.tekst(QStringLiteral("Nazwa_nadawcy_1")).trimmed();
    case FiltrKwota: return r.kwota(QStringLiteral("Kwota")).tekst(2);
    default: return QString();
    }
}

// The slot is written only at the end, so a refused answer leaves an earlier condition of that
// index in force. FiltrZaOkres is refused because it has no condition here; FiltrWN and FiltrMA
// ignore the answer.
bool FiltrHistorii::ustaw(int i, const QString& odpowiedz) {
    if (i < 1 || i > 8 || i == FiltrZaOkres) return false;
    Warunek w;
    switch (i) {
    case FiltrWN: w.tekst = QStringLiteral("kwota < 0"); break;
    case FiltrMA: w.tekst = QStringLiteral("kwota >= 0"); break;
    default: {
        if (odpowiedz.isEmpty()) return false;
        if (i == FiltrZRachunku) {
            w = {QStringLiteral("rachunek_nadawcy = ?"), odpowiedz};
        } else if (i == FiltrNaRachunek) {
            w = {QStringLiteral("rachunek_odbiorcy = ?"), odpowiedz};
        } else if (i == FiltrPrzelewyOd || i == FiltrPrzelewyDo) {
            QString tekst = odpowiedz;
            const QString wzorzec = WzorzecLike(tekst);
            w = {i == FiltrPrzelewyOd ? QStringLiteral("Nazwa_nadawcy_1 like ?") : QStringLiteral("Nazwa_odbiorcy_1 like ?"),
                 wzorzec};
        } else {
            QString tekst = odpowiedz;
            // A decimal comma is accepted: "12,50" is parsed as "12.50" and then bound as the
            // integer from jednostki().
            tekst.replace(QLatin1Char(','), QLatin1Char('.'));
            const auto k = Kwota::zTekstu(tekst);
            if (!k) return false;
            w = {QStringLiteral("kwota = ?"), QVariant::fromValue<qint64>(k->jednostki())};
        }
    }
    }
    w_[static_cast<std::size_t>(i)] = w;
    return true;
}

void FiltrHistorii::usun(int i) {
    if (i >= 0 && i < 9) w_[static_cast<std::size_t>(i)] = {};
}

void FiltrHistorii::wyczysc() { w_.fill({}); }

bool FiltrHistorii::ustawiony(int i) const { return i >= 0 && i < 9 && !w_[static_cast<std::size_t>(i)].tekst.isEmpty(); }

bool FiltrHistorii::pusty() const {
    for (const auto& w : w_)
        if (!w.tekst.isEmpty()) return false;
    return true;
}

QString FiltrHistorii::kryterium() const {
    QStringList czesci;
    for (const auto& w : w_)
        if (!w.tekst.isEmpty()) czesci << QLatin1Char('(') + w.tekst + QLatin1Char(')');
    return czesci.isEmpty() ? FiltrWszystkich : czesci.join(QStringLiteral(" and "));
}

// Walks the slots in the same order as kryterium, so each value meets its own question mark. With
// FiltrWN and FiltrZRachunku set, the text is "(kwota < 0) and (rachunek_nadawcy = ?)" and this
// list holds one value.
QVariantList FiltrHistorii::wartosci() const {
    QVariantList v;
    for (const auto& w : w_)
        if (!w.tekst.isEmpty() && w.wartosc.isValid()) v << w.wartosc;
    return v;
}

// --- The window's filter ---------------------------------------------------------------

bool FiltrOkna::pusteBezFiltru() {
    if (!rs_.otwarty()) return true;
    // Having no row may only mean that the present conditions match none, so the filter is lifted
    // for a second look. If rows then appear, it stays lifted until UstawFiltr reaches zastosuj.
    if (rs_.Eof()) {
        rs_.clearFilter();
        if (rs_.Eof()) return true;
    }
    return false;
}

void FiltrOkna::zastosuj() {
    rs_.setFilter(f_.kryterium(), f_.wartosci());
    if (!rs_.Eof()) rs_.MoveLast();
}

bool FiltrOkna::UstawFiltr(int indeks, bool zaznaczony, const Zapytaj& zapytaj) {
    if (pusteBezFiltru()) return false;
    if (indeks == FiltrWszystkie) {
        f_.wyczysc();
        wszystkie_ = true;
        tytul_ = QStringLiteral("Historia rachunku ") + rachunek_;
        zastosuj();
        return true;
    }
    // Cleared in advance and set back below when no condition is left, as after a cancelled
    // question with all slots empty.
    wszystkie_ = false;
    bool znacznik = false;
    if (zaznaczony) {
        f_.usun(indeks);
    } else {
        QString odpowiedz;
        const QString pytanie = FiltrHistorii::pytanie(indeks);
        if (!pytanie.isEmpty() && zapytaj) odpowiedz = zapytaj(pytanie, FiltrHistorii::propozycja(indeks, rs_));
        znacznik = f_.ustaw(indeks, odpowiedz);
    }
    tytul_ = QStringLiteral("Historia rachunku ") + rachunek_ + QStringLiteral(" (filtr)");
    if (f_.pusty()) {
        tytul_ = QStringLiteral("Historia rachunku ") + rachunek_;
        wszystkie_ = true;
    }
    zastosuj();
    return znacznik;
}

} // namespace klient::rachunki
