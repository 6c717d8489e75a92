#include "common/formy/ZachowanieOkien.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace klient::formy {

namespace {

// Marks a dialog already centred once: later showings keep where it was left.
constexpr const char* Wysrodkowane = "klient_wysrodkowane";

bool toEnter(const QKeyEvent& k) {
    const auto m = k.modifiers() & ~Qt::KeypadModifier;
    return (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) && m == Qt::NoModifier;
}

class FiltrOkien final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            // A key press reaches the widget that has the focus.
            if (auto* b = qobject_cast<QPushButton*>(o); b && toEnter(*static_cast<QKeyEvent*>(e))) {
                if (b->isEnabled()) b->click();
                return true;
            }
            break;
        case QEvent::FocusIn:
            // The focus frame is drawn only where the focus came by the keyboard; a
            // button that an Enter chain focuses shows it all the same.
            if (auto* b = qobject_cast<QPushButton*>(o)) {
                b->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                b->update();
            }
            break;
        case QEvent::Show:
            if (auto* d = qobject_cast<QDialog*>(o);
                d && d->isWindow() && d->windowType() == Qt::Dialog && !d->property(Wysrodkowane).toBool()) {
                d->setProperty(Wysrodkowane, true);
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

void wysrodkuj(QWidget& okno) {
    QRect wlasciciel;
    if (QWidget* r = okno.parentWidget()) {
        wlasciciel = r->window()->frameGeometry();
    } else if (QWidget* a = QApplication::activeWindow(); a && a != &okno && a->isVisible()) {
        wlasciciel = a->frameGeometry();
    } else if (QScreen* s = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen()) {
        wlasciciel = s->availableGeometry();
    }
    if (!wlasciciel.isValid()) return;
    QRect r = okno.frameGeometry();
    r.moveCenter(wlasciciel.center());
    okno.move(r.topLeft());
}

} // namespace klient::formy
