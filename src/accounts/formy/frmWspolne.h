#pragma once
// Pieces the account windows share: the grid tied to a shared result set, the key
// preview (the window sees a key before the focused control), the key scheme of the
// account windows, and the text boxes that follow the current row.
#include "accounts/ListaRachunkow.h"
#include "common/formy/PodgladKlawiszy.h"
#include "common/formy/Siatka.h"

#include <QObject>
#include <QString>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QLineEdit;
class QWidget;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::rachunki {

// The toolkit's grid over the model, named `nazwa`.
QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model, const QString& nazwa);
using formy::PokazBiezacyWiersz;

using formy::PodgladKlawiszy;

// The row move of a key of the account windows' scheme (Home, End, Up, PgUp, Down, PgDn,
// with Ctrl to the ends), or none for another key.
std::optional<Ruch> RuchKlawisza(const QKeyEvent* e);

// Text boxes bound to fields of the current row: `odswiez()` shows the row's values.
class Powiazania {
public:
    using Tekst = std::function<QString(const db::Recordset&)>;
    void dodaj(QLineEdit* pole, Tekst tekst) { p_.push_back({pole, std::move(tekst)}); }
    void dodaj(QLineEdit* pole, const QString& kolumna);
    void odswiez(const db::Recordset& rs) const;

private:
    struct P {
        QLineEdit* pole;
        Tekst tekst;
    };
    std::vector<P> p_;
};

// A button named `nazwa` that is nobody's default unless made so.
QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst);
// The four navigation buttons cmdFirst, cmdPrevious, cmdNext, cmdLast added to `rzad`;
// each calls `przesun` with its Ruch.
void PrzyciskiNawigacji(QWidget* rodzic, QHBoxLayout* rzad, std::function<void(int)> przesun);

// A read-only box named `nazwa`.
QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const QString& nazwa);

// An account number in groups of 2, 4, 4, 4, 4, 4 and 4 characters split by blanks.
QString RachunekGrupami(const QString& rachunek);

} // namespace klient::rachunki
