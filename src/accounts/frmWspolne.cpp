/*
 * Supplies the shared building blocks of the account windows: a read-only grid over a recordset
 * model, key handling, navigation buttons, bound fields and account number grouping. The model's
 * current row is the state they turn on: selecting a row in the grid moves it, and
 * PokazBiezacyWiersz brings the grid back in line after other code has moved it. Keys reach a
 * window's own handler through an event filter, and RuchKlawisza turns a key into a move for that
 * handler.
 */
#include "accounts/frmWspolne.h"

#include "db/Recordset.h"
#include "db/RecordsetModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace klient::rachunki {

QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model, const QString& nazwa) {
    auto* s = new QTableView(rodzic);
    s->setObjectName(nazwa);
    s->setSelectionBehavior(QAbstractItemView::SelectRows);
    s->setSelectionMode(QAbstractItemView::SingleSelection);
    s->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s->verticalHeader()->setDefaultSectionSize(s->fontMetrics().height() + 6);
    s->setModel(&model);
    // Must follow setModel, which creates the selection model used here. The row comparison stops
    // PokazBiezacyWiersz, which sets the grid from the model, from moving the model a second time.
    QObject::connect(s->selectionModel(), &QItemSelectionModel::currentRowChanged, &model, [&model](const QModelIndex& i) {
        if (i.isValid() && i.row() != model.biezacyWiersz()) model.ustawBiezacyWiersz(i.row());
    });
    return s;
}

void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model) {
    model.odswiez();
    const int w = model.biezacyWiersz();
    // With no current row the grid keeps whatever selection it has.
    if (w < 0) return;
    const QModelIndex i = model.index(w, 0);
    siatka.setCurrentIndex(i);
    siatka.scrollTo(i);
}

namespace {
class Podglad : public QObject {
public:
    Podglad(QWidget* okno, std::function<bool(QKeyEvent*)> f) : QObject(okno), okno_(okno), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* w = qobject_cast<QWidget*>(o);
            // findChildren also reaches widgets inside nested windows, so the window() test keeps
            // their keys away from this handler.
            if (w && (w == okno_ || okno_->isAncestorOf(w)) && w->window() == okno_) {
                auto* k = static_cast<QKeyEvent*>(e);
                // Enter on a focused button presses it.
                if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
                    // Buttons made by Przycisk have autoDefault off and would ignore Enter by
                    // themselves. Returning true ends the event here, so the dialog does not act
                    // on the same key as well.
                    if (auto* p = qobject_cast<QPushButton*>(w); p && p->isEnabled()) {
                        p->click();
                        return true;
                    }
                }
                // True from the handler consumes the key; false lets the focused widget have it.
                return f_(k);
            }
        }
        return false;
    }

private:
    QWidget* okno_;
    std::function<bool(QKeyEvent*)> f_;
};
} // namespace

// Only widgets that exist at the time of the call are watched, so call it once the window is fully
// built. The filter is a child of the window and is deleted with it.
void PodgladKlawiszy(QWidget* okno, std::function<bool(QKeyEvent*)> obsluga) {
    auto* p = new Podglad(okno, std::move(obsluga));
    okno->installEventFilter(p);
    for (QWidget* w : okno->findChildren<QWidget*>()) w->installEventFilter(p);
}

std::optional<Ruch> RuchKlawisza(const QKeyEvent* e) {
    // Exact comparison: Ctrl+Down gives Ostatni, while Ctrl+Shift+Down counts as plain Down and
    // gives Nastepny.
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
    dodaj(pole, [kolumna](const db::Recordset& r) { return r.tekst(kolumna); });
}

void Powiazania::odswiez(const db::Recordset& rs) const {
    // A closed recordset, or one standing before the first or after the last record, blanks the
    // fields instead of being read.
    const bool jest = rs.otwarty() && !rs.Bof() && !rs.Eof();
    for (const auto& p : p_) p.pole->setText(jest ? p.tekst(rs) : QString());
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst) {
    auto* p = new QPushButton(tekst, rodzic);
    p->setObjectName(QLatin1String(nazwa));
    p->setAutoDefault(false);
    return p;
}

// Passes `przesun` the button's index: 0 first, 1 previous, 2 next, 3 last.
void PrzyciskiNawigacji(QWidget* rodzic, QHBoxLayout* rzad, std::function<void(int)> przesun) {
    const char* nazwy[] = {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"};
    const char* znaki[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* p = Przycisk(rodzic, nazwy[i], QLatin1String(znaki[i]));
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

// Splits by position into 2 characters and then fours, 26 in all. Ten characters "1234567890"
// become "12 3456 7890"; anything beyond 26 is kept as one last group, and an empty text stays
// empty.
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
