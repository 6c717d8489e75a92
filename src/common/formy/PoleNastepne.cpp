#include "common/formy/PoleNastepne.h"

#include <QAbstractButton>
#include <QDialog>
#include <QRadioButton>
#include <QWidget>

namespace klient::formy {

namespace {

// The radio button that stands for its group of auto-exclusive buttons (those of one
// parent) in the walk: the checked one, else the first that can take the focus.
bool postojGrupy(const QWidget* w) {
    const auto* r = qobject_cast<const QRadioButton*>(w);
    if (!r || !r->autoExclusive() || !r->parentWidget()) return true;
    const QRadioButton* pierwszy = nullptr;
    for (const QRadioButton* b : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (!b->autoExclusive() || !b->isEnabled() || !b->isVisible()) continue;
        if (b->isChecked()) return b == r;
        if (!pierwszy) pierwszy = b;
    }
    return pierwszy == r;
}

bool przyjmuje(const QWidget* n, const QWidget* od, const QWidget* okno) {
    return n->isEnabled() && n->isVisibleTo(okno) && (n->focusPolicy() & Qt::TabFocus) && n->window() == okno &&
           !qobject_cast<const QDialog*>(n) && !n->focusProxy() && !od->isAncestorOf(n) && postojGrupy(n);
}

} // namespace

QWidget* nastepnePole(QWidget* od) {
    if (!od) return nullptr;
    const QWidget* okno = od->window();
    for (QWidget* n = od->nextInFocusChain(); n && n != od; n = n->nextInFocusChain())
        if (przyjmuje(n, od, okno)) return n;
    return nullptr;
}

bool przejdzDalej(QWidget* od) {
    QWidget* n = nastepnePole(od);
    if (!n) return false;
    // Moved by a key, as Tab moves it: the control shows its focus (an option too, which
    // the style marks only after a key).
    n->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    n->setFocus(Qt::TabFocusReason);
    n->update();
    return true;
}

} // namespace klient::formy
