#pragma once
// The one seam through which the program asks a person anything: message boxes,
// input boxes, file and folder choice. The program installs the Qt implementation
// at start; tests install a scripted double (tests/support) that answers from a
// queue and records every text shown.
#include <QString>
#include <QStringList>
#include <memory>

namespace klient {

struct WyborDrukarki;

// Buttons, icons and answers keep the values of the message box the program grew up with.
enum class Przyciski { OK = 0, OKAnuluj = 1, PrzerwijPonowIgnoruj = 2, TakNieAnuluj = 3, TakNie = 4, PonowAnuluj = 5 };
enum class Ikona { Brak = 0, Stop = 16, Pytanie = 32, Wykrzyknik = 48, Informacja = 64 };
enum class Odpowiedz { OK = 1, Anuluj = 2, Przerwij = 3, Ponow = 4, Ignoruj = 5, Tak = 6, Nie = 7 };

struct Komunikat {
    QString tekst;
    Przyciski przyciski = Przyciski::OK;
    Ikona ikona = Ikona::Brak;
    QString tytul;             // already resolved: never empty when shown
    int domyslny = 0;          // 0-based index of the default button
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Odpowiedz msgBox(const Komunikat& k) = 0;
    // Returns false when the person cancelled; `wynik` then is left empty.
    virtual bool inputBox(const QString& prompt, const QString& tytul, const QString& domyslna, QString& wynik) = 0;
    // Empty result: cancelled. `filtr` uses Qt's "Opis (*.txt);;Wszystkie (*)" form.
    virtual QString otworzPlik(const QString& tytul, const QString& katalog, const QString& filtr) = 0;
    virtual QString zapiszPlik(const QString& tytul, const QString& sciezka, const QString& filtr) = 0;
    virtual QString wybierzKatalog(const QString& tytul, const QString& katalog) = 0;
    // The printer dialog before a document, opened on `wybor`: false when the person
    // cancelled (nothing is to be printed), else `wybor` holds what was chosen. Without
    // a dialog of its own an implementation answers as its "Drukuj" button: the default
    // printer, unchanged.
    virtual bool wybierzDrukarke(WyborDrukarki& wybor);
    virtual void beep() = 0;
};

// The installed implementation. Before anything is installed a silent one answers
// with the default button and cancels every choice, so headless code never blocks.
Dialogs& dialogs();
void installDialogs(std::unique_ptr<Dialogs> d);

// Shorthands used everywhere. An empty title becomes the program's title.
Odpowiedz MsgBox(const QString& tekst, Przyciski p = Przyciski::OK, Ikona i = Ikona::Brak,
                 const QString& tytul = QString(), int domyslny = 0);
// InputBox as the program knows it: "" on cancel.
QString InputBox(const QString& prompt, const QString& tytul = QString(), const QString& domyslna = QString());
void Beep();

} // namespace klient
