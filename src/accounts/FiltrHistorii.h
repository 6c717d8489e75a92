#pragma once
// The filter of the history window's result set (rsdatWyciagi): up to seven conditions
// in force at once (debits, credits, a sender's account, a fragment of the sender's
// name, of the receiver's name, a receiver's account, an amount), each kept with its
// index 1 to 8 and joined with "and". The operator's answers are bound values of the
// criterion, never part of its text.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <functional>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

// The filter that shows every row.
inline const QString FiltrWszystkich = QStringLiteral("kwota < 0 or kwota >= 0");

// Indexes of the conditions (the menu items of "&Filtr").
enum IndeksFiltru {
    FiltrWszystkie = 0,
    FiltrWN = 1,
    FiltrMA = 2,
    FiltrZaOkres = 3,
    FiltrZRachunku = 4,
    FiltrPrzelewyOd = 5,
    FiltrPrzelewyDo = 6,
    FiltrNaRachunek = 7,
    FiltrKwota = 8,
};

// Asks the operator one line: the question and the proposed text in, the answer out
// ("" when cancelled).
using Zapytaj = std::function<QString(const QString& pytanie, const QString& propozycja)>;

class FiltrHistorii {
public:
    // The question asked before a condition is set, "" for the items without one.
    static QString pytanie(int indeks);
    // The text proposed in that question, from the current row.
    static QString propozycja(int indeks, const db::Recordset& wyciagi);

    // Sets the condition of `indeks` from the answer; false (nothing stored) when the
    // answer is empty or, for the amount, not a number.
    bool ustaw(int indeks, const QString& odpowiedz);
    void usun(int indeks);
    void wyczysc();
    bool ustawiony(int indeks) const;
    bool pusty() const;

    // The joined criterion and its values; FiltrWszystkich when nothing is in force.
    QString kryterium() const;
    QVariantList wartosci() const;

private:
    struct Warunek {
        QString tekst;
        QVariant wartosc;   // the bound value, when the condition has one
    };
    std::array<Warunek, 9> w_;
};

// The history window's filter state over its result set: the conditions, the caption
// and the check mark of "&Operacje wszystkie".
class FiltrOkna {
public:
    FiltrOkna(db::Recordset& wyciagi, QString rachunek) : rs_(wyciagi), rachunek_(std::move(rachunek)) {}

    // Index 0 resets; 1 to 8 set or clear a condition (`zaznaczony` is the item's present
    // mark). The answer is the item's new mark. A range without any row answers false
    // and changes nothing else.
    bool UstawFiltr(int indeks, bool zaznaczony, const Zapytaj& zapytaj = {});

    const QString& tytul() const { return tytul_; }
    bool wszystkieZaznaczone() const { return wszystkie_; }
    const FiltrHistorii& warunki() const { return f_; }
    void ustawRachunek(const QString& r) { rachunek_ = r; }

private:
    bool pusteBezFiltru();
    void zastosuj();

    db::Recordset& rs_;
    QString rachunek_;
    FiltrHistorii f_;
    QString tytul_ = QStringLiteral("Historia rachunku");
    bool wszystkie_ = true;
};

} // namespace klient::rachunki
