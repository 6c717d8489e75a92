/*
 * Builds the named widgets of the account windows, turns keys into row moves, refills boxes bound
 * to the current row and formats account numbers. The object names matter, because windows look up
 * their widgets by them.
 */
#include "accounts/formy/frmWspolne.h"

#include "db/Recordset.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Siatka.h"
#include "db/RecordsetModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace klient::rachunki {

using namespace klient::formy;

QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model, const QString& nazwa) {
    QTableView* s = formy::UtworzSiatke(rodzic, model);
    s->setObjectName(nazwa);
    return s;
}

// Ctrl counts only when it is the sole modifier: Ctrl+Down gives Ostatni, Ctrl+Shift+Down gives
// Nastepny. Home and End ignore modifiers.
std::optional<Ruch> RuchKlawisza(const QKeyEvent* e) {
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Home: return Ruch::Pierwszy;
    case Qt::Key_End: return Ruch::Ostatni;
    case Qt::Key_Up:
    case Qt::Key_PageUp: return ctrl ? Ruch::Pierwszy : Ruch::Poprzedni;
    case Qt::Key_Down:
    case Qt::Key_PageDown: return ctrl ? Ruch::Ostatni : Ruch::Nastepny;
    default: return std::nullopt;
    }
}

void Powiazania::dodaj(QLineEdit* pole, const QString& kolumna) {
    // The column name is captured by value, as the function outlives this call.
    dodaj(pole, [kolumna](const db::Recordset& r) { return r.tekst(kolumna); });
}

// Without a current row the boxes are emptied and no function is called, so the functions may read
// fields freely.
void Powiazania::odswiez(const db::Recordset& rs) const {
    const bool jest = rs.otwarty() && !rs.Bof() && !rs.Eof();
    for (const auto& p : p_) p.pole->setText(jest ? p.tekst(rs) : QString());
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst) {
    return formy::przycisk(rodzic, QLatin1String(nazwa), tekst);
}

void PrzyciskiNawigacji(QWidget* rodzic, QHBoxLayout* rzad, std::function<void(int)> przesun) {
    const char* nazwy[] = {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"};
    const char* znaki[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* p = Przycisk(rodzic, nazwy[i], QLatin1String(znaki[i]));
        // Each button keeps its own copy of `przesun` and its index, so "cmdNext" calls it with 2.
        QObject::connect(p, &QPushButton::clicked, rodzic, [przesun, i] { przesun(i); });
        rzad->addWidget(p);
    }
}

QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const QString& nazwa) {
    auto* p = new QLineEdit(rodzic);
    p->setObjectName(nazwa);
    p->setReadOnly(true);
    return p;
}

// Expects a number without blanks. 26 characters fill the groups exactly (2 + 6 * 4). A shorter
// text stops early, "12345" giving "12 345", and whatever exceeds 26 is added as one last group.
QString RachunekGrupami(const QString& r) {
    static const int grupy[] = {2, 4, 4, 4, 4, 4, 4};
    QStringList czesci;
    int i = 0;
    for (int g : grupy) {
        if (i >= r.size()) break;
        czesci << r.mid(i, g);
        i += g;
    }
    if (i < r.size()) czesci << r.mid(i);
    return czesci.join(QLatin1Char(' '));
}

} // namespace klient::rachunki
