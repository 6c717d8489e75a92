#include "common/formy/PodgladKlawiszy.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

namespace klient::formy {

namespace {
class Podglad : public QObject {
public:
    Podglad(QWidget* okno, std::function<bool(QKeyEvent*)> f) : QObject(okno), okno_(okno), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* w = qobject_cast<QWidget*>(o);
            // A menu bar that has the keyboard (Alt pressed alone) keeps its keys: its
            // Escape gives the focus back instead of reaching the window.
            if (qobject_cast<QMenuBar*>(w)) return false;
            if (w && (w == okno_ || okno_->isAncestorOf(w)) && w->window() == okno_) {
                return f_(static_cast<QKeyEvent*>(e));
            }
        }
        return false;
    }

private:
    QWidget* okno_;
    std::function<bool(QKeyEvent*)> f_;
};
} // namespace

void PodgladKlawiszy(QWidget* okno, std::function<bool(QKeyEvent*)> obsluga) {
    auto* p = new Podglad(okno, std::move(obsluga));
    okno->installEventFilter(p);
    for (QWidget* w : okno->findChildren<QWidget*>()) w->installEventFilter(p);
}

} // namespace klient::formy
