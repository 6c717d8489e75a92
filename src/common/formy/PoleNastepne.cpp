#include "common/formy/PoleNastepne.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QWidget>

namespace klient::formy {

namespace {

// The options of the group that `w` belongs to (the auto-exclusive radio buttons of one
// parent), or none when it is no such option.
QList<const QRadioButton*> grupaOpcji(const QWidget* w) {
    QList<const QRadioButton*> grupa;
    const auto* r = qobject_cast<const QRadioButton*>(w);
    if (!r || !r->autoExclusive() || !r->parentWidget()) return grupa;
    for (const QRadioButton* b : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive()) grupa << b;
    return grupa;
}

// Whether the walk stops at `n` as Tab would, for its focus policy. A group of options is
// one stop, its checked option (else its first that can take the focus): the toolkit
// leaves Tab focus only to the option that had the focus last, which need not be the
// checked one, so a group is a stop while any of its options takes Tab.
bool stojeTu(const QWidget* n, const QWidget* okno) {
    const QList<const QRadioButton*> grupa = grupaOpcji(n);
    if (grupa.isEmpty()) return n->focusPolicy() & Qt::TabFocus;
    const QRadioButton* postoj = nullptr;
    bool zTabem = false;
    for (const QRadioButton* b : grupa) {
        if (!b->isEnabled() || !b->isVisibleTo(okno)) continue;
        zTabem = zTabem || (b->focusPolicy() & Qt::TabFocus);
        if (b->isChecked()) postoj = b;
        else if (!postoj) postoj = b;
    }
    return zTabem && postoj == n;
}

bool przyjmuje(const QWidget* n, const QWidget* od, const QWidget* okno) {
    return n->isEnabled() && n->isVisibleTo(okno) && n->window() == okno && !qobject_cast<const QDialog*>(n) &&
           !n->focusProxy() && !od->isAncestorOf(n) && !grupaOpcji(od).contains(qobject_cast<const QRadioButton*>(n)) &&
           stojeTu(n, okno);
}

// The check a box asked for, kept as a child of the box under its own name.
constexpr const char* NazwaSprawdzenia = "klient_sprawdzPrzyEnter";

class Sprawdzenie final : public QObject {
public:
    Sprawdzenie(QWidget* pole, std::function<bool()> f) : QObject(pole), f(std::move(f)) {
        setObjectName(QLatin1String(NazwaSprawdzenia));
    }
    std::function<bool()> f;
};

bool przechodziSprawdzenie(QWidget* pole, const QWidget* okno) {
    for (QWidget* w = pole; w && w != okno; w = w->parentWidget())
        if (QObject* s = w->findChild<QObject*>(QLatin1String(NazwaSprawdzenia), Qt::FindDirectChildrenOnly))
            return static_cast<Sprawdzenie*>(s)->f();
    return true;
}

bool wLiscie(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w)) return true;
    return false;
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

bool jestPrzyciskiem(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w);
}

QWidget* poleZaEnter(QWidget* od) {
    for (QWidget* n : dalszePola(od))
        if (!jestPrzyciskiem(n)) return n;
    return nullptr;
}

void dajFokusJakTab(QWidget* n) {
    // Moved by a key, as Tab moves it: the control shows its focus (an option and a check
    // box too, which the style marks only after a key).
    n->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    n->setFocus(Qt::TabFocusReason);
    if (n->window()->focusWidget() == n)   // not sent back by a check of the field it left
        if (auto* l = qobject_cast<QLineEdit*>(n)) l->selectAll();
    n->update();
}

void sprawdzPrzyEnter(QWidget* pole, std::function<bool()> sprawdz) { new Sprawdzenie(pole, std::move(sprawdz)); }

bool enterWPolu(QWidget* okno) {
    QWidget* f = okno ? okno->focusWidget() : nullptr;
    if (!f || f == okno || jestPrzyciskiem(f) || wLiscie(f)) return false;
    if (!przechodziSprawdzenie(f, okno)) return true;
    QWidget* n = poleZaEnter(f);
    if (!n) return false;
    dajFokusJakTab(n);
    return true;
}

} // namespace klient::formy
