#include "common/formy/PoleNastepne.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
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

QList<QWidget*> dalszePola(QWidget* od, bool zawijaj) {
    QList<QWidget*> dalsze;
    if (!od) return dalsze;
    const QWidget* okno = od->window();
    // The window stands at the start of its own chain: there its Tab order ends.
    for (QWidget* n = od->nextInFocusChain(); n && n != od; n = n->nextInFocusChain()) {
        if (n == okno && !zawijaj) break;
        if (przyjmuje(n, od, okno)) dalsze << n;
    }
    return dalsze;
}

QWidget* nastepnePole(QWidget* od) {
    const QList<QWidget*> dalsze = dalszePola(od, true);
    return dalsze.isEmpty() ? nullptr : dalsze.first();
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
