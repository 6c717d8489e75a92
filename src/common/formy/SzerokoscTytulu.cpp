#include "common/formy/SzerokoscTytulu.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

namespace klient::formy {

int szerokoscTytulu(const QWidget& okno) {
    QFont pogrubiona = QApplication::font();
    pogrubiona.setBold(true);
    const QFontMetrics m(pogrubiona);
    constexpr int Przyciski = 4;   // the icon and three buttons, each about a line high and square
    return m.horizontalAdvance(okno.windowTitle()) + Przyciski * (m.height() + 8) + 2 * m.averageCharWidth();
}

void zmiescTytul(QWidget& okno) {
    // A caption longer than the screen is wide is shortened all the same: the window widens
    // to the screen, never past it.
    const QScreen* ekran = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    const int ramka = okno.frameGeometry().width() - okno.width();
    const int potrzebna = ekran ? qMin(szerokoscTytulu(okno), ekran->availableGeometry().width() - ramka) : szerokoscTytulu(okno);
    QLayout* uklad = okno.layout();
    if (okno.windowTitle().isEmpty() || !uklad || uklad->totalMinimumSize().width() >= potrzebna) return;
    if (auto* siatka = qobject_cast<QGridLayout*>(uklad); siatka && qobject_cast<QMessageBox*>(&okno)) {
        // A message box sizes itself from its layout as it is shown.
        siatka->addItem(new QSpacerItem(potrzebna, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), siatka->rowCount(), 0, 1,
                        siatka->columnCount());
    } else if (auto* pion = qobject_cast<QVBoxLayout*>(uklad)) {
        pion->addStrut(potrzebna - uklad->contentsMargins().left() - uklad->contentsMargins().right());
    } else {
        okno.setMinimumWidth(potrzebna);
    }
    uklad->activate();
}

} // namespace klient::formy
