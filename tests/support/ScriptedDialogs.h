#pragma once
// Test double of the Dialogs seam: answers from a queue, records every text shown.
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace klient::test {

class ScriptedDialogs final : public Dialogs {
public:
    // Every message box shown, in order.
    std::vector<Komunikat> pokazane;
    // Every input prompt shown.
    QStringList zapytania;
    int sygnaly = 0;

    std::deque<Odpowiedz> odpowiedzi;     // answers to message boxes; empty: the default button
    std::deque<QString> wpisy;            // answers to input boxes; a null QString cancels
    std::deque<QString> pliki;            // answers to file and folder choices; "" cancels
    QStringList proponowane;              // the path or folder each file and folder choice opened on
    // Answers to the printer dialog: a choice, or nullopt for "Anuluj"; empty: "Drukuj"
    // on the printer the dialog opened on.
    std::deque<std::optional<WyborDrukarki>> drukarki;
    int oknaDrukarki = 0;                 // how many times the printer dialog was shown
    // Runs while a message box is shown (what another terminal does meanwhile).
    std::function<void(const Komunikat&)> przyPokazaniu;
    // Runs while a file is chosen for saving (what another terminal does meanwhile); it
    // may take itself off.
    std::function<void()> przyZapisiePliku;

    Odpowiedz msgBox(const Komunikat& k) override;
    bool inputBox(const QString& prompt, const QString& tytul, const QString& domyslna, QString& wynik) override;
    QString otworzPlik(const QString& tytul, const QString& katalog, const QString& filtr) override;
    QString zapiszPlik(const QString& tytul, const QString& sciezka, const QString& filtr) override;
    QString wybierzKatalog(const QString& tytul, const QString& katalog) override;
    bool wybierzDrukarke(WyborDrukarki& wybor) override;
    void beep() override { ++sygnaly; }

    QStringList teksty() const;   // the texts of `pokazane`
};

// Installs a fresh ScriptedDialogs and returns it (owned by the seam).
ScriptedDialogs& zainstalujDialogi();

} // namespace klient::test
