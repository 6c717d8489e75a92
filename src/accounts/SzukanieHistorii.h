#pragma once
// The searches of the history window over its result set (under its filter): by
// booking date, by amount, and by a phrase in the sender's name or in the title. They
// move the current row only; questions and messages go through the Dialogs seam. The
// searched text is a bound value of the criterion.
#include <QDate>
#include <QString>

namespace klient::db { class Recordset; }

namespace klient::rachunki {

enum class PoleFrazy { Nadawca, Tytul };

class SzukanieHistorii {
public:
    // The text the amount, sender and title searches share (SzukanaFraza).
    QString SzukanaFraza;

    // The text the amount dialog proposes: the remembered text, or the current row's
    // amount when none is remembered (which is then remembered).
    QString propozycjaKwoty(const db::Recordset& wyciagi);

    // From the first row, the first row booked on or after `data`; when none,
    // "Nie znaleziono szukanej daty: " and the row where it began.
    static bool SzukajDaty(db::Recordset& wyciagi, const QDate& data);

    // The amount search with the operator's answer ("" : cancelled, nothing happens).
    void SzukajKwoty(db::Recordset& wyciagi, const QString& odpowiedz);

    // The phrase search with the operator's answer; the answer is remembered also when
    // empty, and an empty answer ends the search.
    void SzukajFrazy(db::Recordset& wyciagi, PoleFrazy pole, const QString& odpowiedz);

    static QString tytulDialogu(PoleFrazy pole);
};

} // namespace klient::rachunki
