#pragma once
// The Dialogs seam over Qt's message box, input dialog and file dialogs, with
// Polish button texts. The program installs it once at start.
#include "common/base/Dialogs.h"

#include <QWidget>

class QMessageBox;

namespace klient::formy {

class QtDialogs final : public Dialogs {
public:
    Odpowiedz msgBox(const Komunikat& k) override;
    bool inputBox(const QString& prompt, const QString& tytul, const QString& domyslna, QString& wynik) override;
    QString otworzPlik(const QString& tytul, const QString& katalog, const QString& filtr) override;
    QString zapiszPlik(const QString& tytul, const QString& sciezka, const QString& filtr) override;
    QString wybierzKatalog(const QString& tytul, const QString& katalog) override;
    // The toolkit's printer dialog (in Polish with the toolkit's translations), opened on
    // the chosen or the default printer, printing all pages; shown through PokazModalnie.
    bool wybierzDrukarke(WyborDrukarki& wybor) override;
    void beep() override;
};

// The buttons of a message box in their order, with their answers and Polish texts.
struct PrzyciskOkna {
    Odpowiedz odpowiedz;
    QString tekst;
};
QList<PrzyciskOkna> przyciskiOkna(Przyciski p);

// Builds (but does not show) the message box for `k`, parented to the active window.
// Each button carries its answer in the property "odpowiedz".
QMessageBox* utworzOkno(const Komunikat& k, QWidget* rodzic);

void zainstalujQtDialogs();

} // namespace klient::formy
