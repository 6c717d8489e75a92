#include "common/formy/MenuPrzycisku.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace klient::formy {

namespace {

constexpr const char* MenuPrzyciskuNazwa = "klient_menuPrzycisku";

// Hands the keys of an open menu to the menu alone. A window that sees every key first sets
// its filter on all its children, the menu among them; this filter is put in front of every
// other one each time the menu opens and answers for the menu, so none behind it sees them.
class KlawiszeMenu final : public QObject {
public:
    explicit KlawiszeMenu(QMenu* menu) : QObject(menu), menu_(menu) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != menu_ || !menu_->isVisible()) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // Straight to the menu's own handling; the menu is a window of its own, so an
            // unused key goes no further either way.
            static_cast<QObject*>(menu_)->event(e);
            return true;
        default:
            return false;
        }
    }

private:
    QMenu* menu_;
};

} // namespace

void menuPrzycisku(QPushButton* przycisk, QMenu* menu) {
    auto* klawisze = new KlawiszeMenu(menu);
    przycisk->setProperty(MenuPrzyciskuNazwa, QVariant::fromValue(QPointer<QMenu>(menu)));
    QObject::connect(menu, &QMenu::aboutToShow, klawisze, [menu, klawisze] { menu->installEventFilter(klawisze); });
    QObject::connect(przycisk, &QPushButton::clicked, menu,
                     [przycisk, menu] { menu->popup(przycisk->mapToGlobal(QPoint(0, przycisk->height()))); });
}

QMenu* menuPodPrzyciskiem(const QPushButton& przycisk) {
    return przycisk.property(MenuPrzyciskuNazwa).value<QPointer<QMenu>>();
}

} // namespace klient::formy
