#pragma once
// Messages of a step whose writes run in one transaction, gathered while it is open and
// shown once it has ended: no box waits (and no question is asked) with the database
// locked for writing, so the other terminals' writes go on while the operator reads.
//
//     KomunikatyPoZapisie komunikaty;
//     {
//         db::Transakcja t(baza);
//         ... komunikaty.dodaj(...) ...
//         t.zatwierdz();
//     }
//     komunikaty.pokaz();     // after the commit; porzuc() when the writes were undone
#include "common/base/Dialogs.h"

#include <QList>
#include <QSet>
#include <QString>

namespace klient {

class KomunikatyPoZapisie {
public:
    // A message box, shown later as MsgBox shows it.
    void dodaj(const QString& tekst, Przyciski p = Przyciski::OK, Ikona i = Ikona::Brak, const QString& tytul = {});
    // One notice of a series of like ones (`seria` names it): each is shown with Tak and
    // Nie, and a Nie leaves the rest of that series unshown.
    void dodajWSerii(const QString& seria, const QString& tekst, Przyciski p = Przyciski::TakNie,
                     Ikona i = Ikona::Brak, const QString& tytul = {});
    bool puste() const { return czekajace_.isEmpty(); }
    // Shows what was gathered, in the order it came, and forgets it.
    void pokaz();
    // Forgets what was gathered (its step's writes were undone).
    void porzuc() { czekajace_.clear(); }

private:
    struct Czekajacy {
        Komunikat k;
        QString seria;   // empty: a message of its own
    };
    QList<Czekajacy> czekajace_;
};

} // namespace klient
