/*
 * Gives plain Qt boxes the typing, list and focus behaviour of the transfer editors. The hooks all
 * go through zainstaluj, which puts one Filtr on the widget and on a combo box's line; a callback
 * answering true stops the event there, false lets the box handle it as usual. Hooks on one box
 * stack, and Qt asks the latest installed first. A combo box must be editable before it is hooked,
 * or its line is left out.
 */
#include "transfers/formy/PolaFormularza.h"

#include "common/formy/Kontrolki.h"
#include "common/formy/ZachowanieOkien.h"
#include "db/Polaczenie.h"
#include "transfers/RegulyPol.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace klient::przelewy {

namespace {

class Filtr : public QObject {
public:
    Filtr(QObject* rodzic, std::function<bool(QObject*, QEvent*)> f) : QObject(rodzic), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

// The box owns the filter as its parent, so the callback and whatever it captured live as long as
// the box. A combo box and its line share one Filtr, and so any state held in the callback.
void zainstaluj(QWidget* pole, std::function<bool(QObject*, QEvent*)> f) {
    auto* filtr = new Filtr(pole, std::move(f));
    pole->installEventFilter(filtr);
    if (auto* combo = qobject_cast<QComboBox*>(pole); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(filtr);
}

bool enter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// A typed character: the text of a key event that inserts one printable character.
QChar znak(const QKeyEvent* k) {
    // Backspace, Tab and Enter carry control characters and arrows no text, so they give a null
    // QChar and the callers let them through.
    if (k->text().size() != 1) return QChar();
    const QChar c = k->text().at(0);
    return c.isPrint() ? c : QChar();
}

} // namespace

void FiltrujKwote(QLineEdit* pole) {
    zainstaluj(pole, [pole](QObject*, QEvent* e) {
        if (e->type() == QEvent::FocusIn) {
            // Selecting is put off until the current event is done: a mouse press that brought the
            // focus would otherwise place the cursor and clear the selection.
            QTimer::singleShot(0, pole, [pole] { pole->selectAll(); });
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QChar c = znak(k);
        if (c.isNull() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // A selection is what the new character replaces, so the filter gets its start and length:
        // with "50" selected in "12,50", od is 3 and dl is 2. Without a selection dl is 0 and od
        // is the cursor.
        const int od = pole->hasSelectedText() ? pole->selectionStart() : pole->cursorPosition();
        const int dl = pole->hasSelectedText() ? static_cast<int>(pole->selectedText().size()) : 0;
        const QChar wynik = FiltrKwoty(c, pole->text(), od, dl);
        if (wynik != BezZnaku) pole->insert(QString(wynik));
        // Taken even when a character was inserted, since the box would otherwise add the typed
        // one as well.
        return true;
    });
}

void FiltrujZnaki(QWidget* pole, std::function<QChar(QChar)> filtr) {
    zainstaluj(pole, [filtr = std::move(filtr)](QObject* o, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QChar c = znak(k);
        if (c.isNull()) return false;
        const QChar wynik = filtr(c);
        if (wynik == c) return false;
        if (wynik != BezZnaku) {
            if (auto* l = qobject_cast<QLineEdit*>(o)) l->insert(QString(wynik));
        }
        return true;
    });
}

namespace {

// The entry a step from the combo box's text reaches: the next or the previous one, and
// from a text the list lacks the entry after or before its place; -1 when there is none.
int krokListy(const QComboBox& lista, bool wDol) {
    const QString tekst = lista.currentText();
    const int n = lista.count();
    // MatchFixedString ignores case, so a text typed in other letter case still counts as the
    // entry.
    if (const int i = lista.findText(tekst, Qt::MatchFixedString); i >= 0) {
        const int j = wDol ? i + 1 : i - 1;
        return j >= 0 && j < n ? j : -1;
    }
    if (tekst.isEmpty()) return wDol && n > 0 ? 0 : -1;
    if (wDol) {
        // Relies on the list being sorted as porownajPL orders it. With entries A, C, E and the
        // text D, Down finds E and the upward loop below finds C.
        for (int j = 0; j < n; ++j)
            if (db::porownajPL(lista.itemText(j), tekst) > 0) return j;
        return -1;
    }
    for (int j = n - 1; j >= 0; --j)
        if (db::porownajPL(lista.itemText(j), tekst) < 0) return j;
    return -1;
}

// The next entry after the current one that begins with `c`, round from the last to the
// first; -1 when none does.
int wedlugLitery(const QComboBox& lista, QChar c) {
    const int n = lista.count();
    const int od = lista.findText(lista.currentText(), Qt::MatchFixedString);
    for (int k = 1; k <= n; ++k) {
        // With three entries and od 2, k = 1 gives 6 % 3 = 0, the wrap to the first. An unlisted
        // text has od -1 and also starts at 0. The current entry is tried last, and an empty list
        // never reaches the modulo.
        const int j = (od + k + n) % n;
        if (lista.itemText(j).startsWith(c, Qt::CaseInsensitive)) return j;
    }
    return -1;
}

} // namespace

void WyborZListy(QComboBox* lista, std::function<bool()> zListy) {
    zainstaluj(lista, [lista, zListy = std::move(zListy)](QObject*, QEvent* e) {
        // A key reaches the combo box (which hands it to its line) or, sent to it, the line.
        if (e->type() != QEvent::KeyPress || !zListy()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !(k->modifiers() & Qt::ShiftModifier)) {
            if (const int j = krokListy(*lista, k->key() == Qt::Key_Down); j >= 0) lista->setCurrentIndex(j);
            // Taken even at the ends of the list, so the combo box doesn't make a move of its own.
            return true;
        }
        const QChar c = znak(k);
        if (c.isNull() || c == QLatin1Char('(') || c == QLatin1Char('&')) return false;
        if (c.isLetterOrNumber())
            if (const int j = wedlugLitery(*lista, c); j >= 0) lista->setCurrentIndex(j);
        return true;
    });
}

void PrzyOpuszczeniu(QWidget* pole, std::function<bool()> regula) {
    // The flag stops a second run when `regula` itself moves the focus, for instance by showing a
    // message. It sits behind a shared_ptr because the lambda's own copies are const.
    zainstaluj(pole, [pole, regula = std::move(regula), trwa = std::make_shared<bool>(false)](QObject* o, QEvent* e) {
        if (e->type() != QEvent::FocusOut || *trwa) return false;
        const auto powod = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup is not leaving the field, so the rule
        // doesn't run.
        if (powod == Qt::ActiveWindowFocusReason || powod == Qt::PopupFocusReason) return false;
        // Moving inside the box itself (a combo box's line) is not leaving it.
        QWidget* nowy = QApplication::focusWidget();
        if (nowy && (nowy == pole || pole->isAncestorOf(nowy))) return false;
        Q_UNUSED(o);
        *trwa = true;
        const bool ok = regula();
        *trwa = false;
        // Returned only after the event, because the focus change is still under way here. The box
        // also gets its FocusOut in either case.
        if (!ok) QTimer::singleShot(0, pole, [pole] { pole->setFocus(); });
        return false;
    });
}

void PrzyEnter(QWidget* pole, std::function<void()> akcja) {
    zainstaluj(pole, [akcja = std::move(akcja)](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress || !enter(static_cast<QKeyEvent*>(e))) return false;
        akcja();
        return true;
    });
}

QLineEdit* PoleTekstowe(QWidget* rodzic, const QString& nazwa, int dlugosc, bool wlaczone) {
    QLineEdit* p = formy::pole(rodzic, nazwa, dlugosc);
    p->setEnabled(wlaczone);
    return p;
}

QComboBox* ListaRozwijana(QWidget* rodzic, const QString& nazwa, const QString& tekst) {
    auto* c = new QComboBox(rodzic);
    c->setObjectName(nazwa);
    // Must come before setCurrentText, which on a non-editable box can only pick an existing
    // entry.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCurrentText(tekst);
    return c;
}

void zapiszZOstatniegoPola(QPushButton& zapisz) {
    // The focus moves before the press so that the FocusOut hooks of the field being left run
    // first. DajFokus skips a disabled or hidden button, which then lacks the focus and is not
    // pressed.
    DajFokus(&zapisz);
    if (zapisz.hasFocus()) formy::nacisnijRaz(zapisz);
}

void DajFokus(QWidget* w) {
    // A widget isn't visible until its window is shown, so a call made while the form is being
    // built does nothing.
    if (!w || !w->isEnabled() || !w->isVisible()) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
}

void NaZdarzenie(QWidget* pole, std::function<bool(QObject*, QEvent*)> f) { zainstaluj(pole, std::move(f)); }

} // namespace klient::przelewy
