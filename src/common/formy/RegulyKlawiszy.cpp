#include "common/formy/RegulyKlawiszy.h"

#include "common/base/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace klient::formy {

namespace {

Qt::KeyboardModifiers modyfikatory(const QKeyEvent& k) { return k.modifiers() & ~Qt::KeypadModifier; }

// A menu that is open, a menu bar in its keyboard mode and the list of an open combo box
// or calendar take letters as their own choices.
bool wlasneLitery(const QWidget& w) { return qobject_cast<const QMenuBar*>(&w) || w.window()->windowType() == Qt::Popup; }

// Highlights `cel` in the open menu as the arrow keys do, a submenu's entry without opening
// it. (The toolkit's own way, setActiveAction, opens a submenu at once; closed again at
// once, it leaves the pointer's crossing events of a menu that came and went, and one of
// them took the highlight away at the next press.)
void podswietl(QMenu& menu, QAction* cel) {
    for (qsizetype i = 0; i <= menu.actions().size() && menu.activeAction() != cel; ++i) {
        QKeyEvent strzalka(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &strzalka);
    }
    if (menu.activeAction() == cel) return;
    // An entry the arrows pass over (the style's choice for a disabled one).
    menu.setActiveAction(cel);
    if (cel->menu() && cel->menu()->isVisible()) cel->menu()->hide();
}

} // namespace

bool odrzucAltZLitera(QObject* o, const QKeyEvent& k) {
    const auto m = modyfikatory(k);
    if (m != Qt::AltModifier && m != (Qt::AltModifier | Qt::ShiftModifier)) return false;
    const int kl = k.key();
    const bool litera = (kl >= Qt::Key_A && kl <= Qt::Key_Z) || (kl >= Qt::Key_0 && kl <= Qt::Key_9) ||
                        (!k.text().isEmpty() && k.text().at(0).isLetterOrNumber());
    auto* w = qobject_cast<QWidget*>(o);
    if (!litera || !w || wlasneLitery(*w)) return false;
    Beep();
    return true;
}

QWidget* przyciskAnuluj(QDialog& okno) {
    for (QPushButton* b : okno.findChildren<QPushButton*>()) {
        const QString n = b->objectName();
        if ((n == QLatin1String("cmdCancel") || n == QLatin1String("cmdAnuluj") || n == QLatin1String("CancelButton")) &&
            b->window() == &okno && b->isVisibleTo(&okno) && b->isEnabled())
            return b;
    }
    return nullptr;
}

bool escapeJakAnuluj(QObject* o, const QKeyEvent& k) {
    if (k.key() != Qt::Key_Escape || modyfikatory(k) != Qt::NoModifier) return false;
    auto* d = qobject_cast<QDialog*>(o);
    if (!d || !d->isWindow()) return false;
    auto* anuluj = static_cast<QPushButton*>(przyciskAnuluj(*d));
    if (!anuluj) return false;
    anuluj->click();
    return true;
}

bool literaWspolnaWMenu(QObject* o, const QKeyEvent& k) {
    auto* menu = qobject_cast<QMenu*>(o);
    const auto m = modyfikatory(k);
    if (!menu || !menu->isVisible() || k.text().size() != 1 ||
        (m != Qt::NoModifier && m != Qt::AltModifier && m != Qt::ShiftModifier))
        return false;
    // The entries with the letter, in the toolkit's order: the next after the highlighted
    // one, or the first.
    const QChar c = k.text().at(0).toUpper();
    QList<QAction*> wspolne;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QKeySequence s = QKeySequence::mnemonic(a->text());
        if (!s.isEmpty() && (s[0].toCombined() & 0xffff) == int(c.unicode())) wspolne << a;
    }
    if (wspolne.size() < 2) return false;
    podswietl(*menu, wspolne.value(int(wspolne.indexOf(menu->activeAction())) + 1, wspolne.first()));
    return true;
}

void poZamknieciuMenu(QMenu& menu) {
    QPointer<QWidget> wlasciciel = menu.parentWidget() ? menu.parentWidget()->window() : nullptr;
    // Once the menu that Escape closes is gone: Qt leaves the menu bar it came from with
    // the focus, in the keyboard mode that its own Escape ends.
    QTimer::singleShot(0, qApp, [wlasciciel] {
        if (QApplication::activePopupWidget() || !wlasciciel || !wlasciciel->isVisible()) return;
        if (auto* pasek = qobject_cast<QMenuBar*>(wlasciciel->focusWidget())) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Straight to the menu bar: a window that sees keys first would take this
            // Escape as its own and close.
            static_cast<QObject*>(pasek)->event(&escape);
        }
    });
}

} // namespace klient::formy
