#include "common/formy/ZachowanieOkien.h"

#include "common/formy/PoleNastepne.h"
#include "common/formy/RegulyKlawiszy.h"
#include "common/formy/SzerokoscTytulu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

namespace klient::formy {

namespace {

// Marks a dialog already centred once: later showings keep where it was left.
constexpr const char* Wysrodkowane = "klient_wysrodkowane";
// Marks a button whose click, pressed by Enter, is running.
constexpr const char* KlikWToku = "klient_klikWToku";

bool toEnter(const QKeyEvent& k) {
    const auto m = k.modifiers() & ~Qt::KeypadModifier;
    return (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) && m == Qt::NoModifier;
}

// A window that closes hands the focus back to the window it belongs to, when the
// focus was in it (or nowhere): a window manager may otherwise leave no window active,
// and the keyboard does nothing until the operator activates a window by hand.
QWidget* wlascicielOkna(QWidget& okno) {
    const Qt::WindowType typ = okno.windowType();
    if (typ != Qt::Dialog && typ != Qt::Window && typ != Qt::Sheet) return nullptr;
    QWidget* rodzic = okno.parentWidget();
    if (!rodzic) return nullptr;
    QWidget* wlasciciel = rodzic->window();
    return wlasciciel->isVisible() && !wlasciciel->isMinimized() ? wlasciciel : nullptr;
}

// The owner is activated unless another shown window is active.
void aktywujWlasciciela(QWidget* wlasciciel, const QWidget* zamkniete) {
    QWidget* aktywne = QApplication::activeWindow();
    if (aktywne && aktywne != zamkniete && aktywne->isVisible()) return;
    wlasciciel->activateWindow();
    wlasciciel->raise();
}

void oddajFokusWlascicielowi(QWidget& okno) {
    QWidget* wlasciciel = wlascicielOkna(okno);
    if (!wlasciciel) return;
    aktywujWlasciciela(wlasciciel, &okno);
    // Once more when the activations the system had queued have come in: one of them
    // may still name the window that has just closed.
    QTimer::singleShot(0, wlasciciel, [w = QPointer<QWidget>(wlasciciel), z = QPointer<QWidget>(&okno)] {
        if (w && w->isVisible()) aktywujWlasciciela(w, z);
    });
}

// An access key that a control shares with a menu of its window's menu bar opens the
// menu, every time: the toolkit would give the key in turn to each, the control's turn
// only moving the focus to it, so that every other press seemed lost.
bool otworzMenuWspolnegoKlawisza(QObject* o, const QShortcutEvent& e) {
    auto* przycisk = qobject_cast<QAbstractButton*>(o);
    if (!przycisk || !e.isAmbiguous() || przycisk->shortcut() != e.key()) return false;
    for (QMenuBar* pasek : przycisk->window()->findChildren<QMenuBar*>()) {
        if (pasek->window() != przycisk->window() || !pasek->isVisible()) continue;
        for (QAction* a : pasek->actions()) {
            if (!a->menu() || !a->isVisible() || !a->isEnabled() || QKeySequence::mnemonic(a->text()) != e.key()) continue;
            pasek->setActiveAction(a);
            return true;
        }
    }
    return false;
}

// A shared access key that lands on a radio button chooses it, as its own key would: the
// toolkit only moves the focus to a control whose key is shared, and Enter would then run
// the choice that was selected before.
bool wybierzOpcjeWspolnegoKlawisza(QObject* o, const QShortcutEvent& e) {
    auto* opcja = qobject_cast<QRadioButton*>(o);
    if (!opcja || !e.isAmbiguous() || opcja->shortcut() != e.key() || !opcja->isEnabled()) return false;
    opcja->setFocus(Qt::ShortcutFocusReason);
    opcja->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    opcja->click();
    return true;
}

// Enter that the focused control did not take, reaching its window: the walk of
// PoleNastepne.h moves on to the next field; in the last one the window presses its
// default button.
bool enterIdzieDalej(QObject* o, const QKeyEvent& k) {
    auto* okno = qobject_cast<QWidget*>(o);
    return okno && okno->isWindow() && toEnter(k) && enterWPolu(okno);
}

// An editable combo box keeps Enter in its line: the walk (or, in the last field, the
// window's default button) takes it there, while the combo's list is closed.
bool enterWLiscieRozwijanej(QObject* o, const QKeyEvent& k) {
    auto* c = qobject_cast<QComboBox*>(o);
    if (!c || !c->isEditable() || !toEnter(k) || (c->view() && c->view()->isVisible())) return false;
    QWidget* okno = c->window();
    if (okno->focusWidget() != c && okno->focusWidget() != c->lineEdit()) return false;
    if (enterWPolu(okno)) return true;
    if (auto* d = qobject_cast<QDialog*>(okno))
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->window() == d) {
                if (b->isEnabled()) b->click();
                return true;
            }
    return false;
}

// The frame the window manager puts round a window (its caption above): known once the
// window is on the screen, empty before it is shown for the first time.
QMargins ramkaOkna(const QWidget& w) {
    const QRect g = w.geometry();
    const QRect f = w.frameGeometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The window a dialog opens over: its owner's window, or, while that one is not shown yet
// (a chooser that an editor opens before it shows itself), the nearest owner further up
// that is; such an owner has no place yet, and its frame is not known.
QWidget* wlascicielNaEkranie(QWidget& okno) {
    for (QWidget* r = okno.parentWidget(); r; r = r->window()->parentWidget())
        if (r->window()->isVisible()) return r->window();
    return nullptr;
}

class FiltrOkien final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: {
            // A key press reaches the widget that has the focus, then, while none takes it,
            // each of its parents up to its window.
            const auto& k = *static_cast<QKeyEvent*>(e);
            // Enter on a push or tool button presses that button (a tool button does not
            // take Enter itself, and the dialog would press its default button instead).
            // An Enter that comes while the button's own click still runs (its work lets
            // events in) is dropped: one press, one save.
            if (auto* b = qobject_cast<QAbstractButton*>(o); b && jestPrzyciskiem(b) && toEnter(k)) {
                nacisnijRaz(*b);
                return true;
            }
            if (enterWLiscieRozwijanej(o, k)) return true;
            if (odrzucAltZLitera(o, k) || literaWspolnaWMenu(o, k) || escapeJakAnuluj(o, k) || enterIdzieDalej(o, k))
                return true;
            break;
        }
        case QEvent::Shortcut:
            if (otworzMenuWspolnegoKlawisza(o, *static_cast<QShortcutEvent*>(e)) ||
                wybierzOpcjeWspolnegoKlawisza(o, *static_cast<QShortcutEvent*>(e)))
                return true;
            break;
        case QEvent::FocusIn:
            // The focus frame of a button, an option, a check box, a list box or a tab
            // bar is drawn only where the focus came by the keyboard: such a control shows
            // it all the same when its window opens in it, when an Enter chain focuses it
            // and when the program gives it the focus (a text box shows its focus always).
            if (qobject_cast<QAbstractButton*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QTabBar*>(o)) {
                auto* w = static_cast<QWidget*>(o);
                w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                w->update();
            }
            break;
        case QEvent::Hide:
            if (auto* m = qobject_cast<QMenu*>(o)) poZamknieciuMenu(*m);
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) oddajFokusWlascicielowi(*w);
            break;
        case QEvent::WindowActivate:
            // An activation that comes late, to a window no longer shown, goes to its owner.
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !w->isVisible())
                if (QWidget* wlasciciel = wlascicielOkna(*w)) aktywujWlasciciela(wlasciciel, w);
            break;
        case QEvent::Show:
            if (auto* d = qobject_cast<QDialog*>(o);
                d && d->isWindow() && d->windowType() == Qt::Dialog && !d->property(Wysrodkowane).toBool()) {
                d->setProperty(Wysrodkowane, true);
                // The sizes its controls ask for as they are first shown (a box of several
                // lines, a grid) come as posted layout requests: carried out first, the window
                // is centred at the size it keeps, not one that grows downwards off its place.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                zmiescTytul(*d);
                wysrodkuj(*d);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void zainstalujZachowanieOkien() {
    static QPointer<FiltrOkien> filtr;
    if (filtr || !qApp) return;
    filtr = new FiltrOkien(qApp);
    qApp->installEventFilter(filtr);
}

void nacisnijRaz(QAbstractButton& przycisk) {
    if (!przycisk.isEnabled() || przycisk.property(KlikWToku).toBool()) return;
    przycisk.setProperty(KlikWToku, true);
    const QPointer<QAbstractButton> jest(&przycisk);
    przycisk.click();
    if (jest) przycisk.setProperty(KlikWToku, false);
}

void wysrodkuj(QWidget& okno) {
    QRect wlasciciel;
    const QWidget* obok = nullptr;   // the window whose frame stands in for one not yet known
    if (QWidget* r = wlascicielNaEkranie(okno)) {
        obok = r;
        wlasciciel = obok->frameGeometry();
    } else if (QWidget* a = QApplication::activeWindow(); a && a != &okno && a->isVisible()) {
        obok = a;
        wlasciciel = a->frameGeometry();
    } else if (QScreen* s = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen()) {
        wlasciciel = s->availableGeometry();
    }
    if (!wlasciciel.isValid()) return;
    // Made but not yet shown, the window has no frame: the owner's, put there by the same
    // window manager, is counted instead, or the caption would end above the screen. (A
    // window not yet made is placed by its frame when it is made.)
    const QMargins znana = ramkaOkna(okno);
    const bool bezRamki = znana.isNull() && obok && okno.testAttribute(Qt::WA_WState_Created);
    const QMargins ramka = bezRamki ? ramkaOkna(*obok) : znana;
    QRect r = okno.geometry().marginsAdded(ramka);
    r.moveCenter(wlasciciel.center());
    // Wholly on the screen it opens on: an owner smaller than the dialog, or near an
    // edge, would put a part of it (its caption first) out of reach.
    QScreen* s = QGuiApplication::screenAt(wlasciciel.center());
    if (!s) s = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect ekran = s->availableGeometry();
        r.moveLeft(qMax(ekran.left(), qMin(r.left(), ekran.right() - r.width() + 1)));
        r.moveTop(qMax(ekran.top(), qMin(r.top(), ekran.bottom() - r.height() + 1)));
    }
    // move() places the frame where it is known and the window itself where it is not yet.
    okno.move(r.topLeft() + QPoint(ramka.left() - znana.left(), ramka.top() - znana.top()));
}

} // namespace klient::formy
