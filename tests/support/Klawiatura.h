#pragma once
// Driving a window from the keyboard as a person does: every key goes to the control
// that has the focus in the window (or to the window itself when none has it).
#include <QString>
#include <QTest>
#include <QWidget>

namespace klient::test {

inline QWidget* zFokusem(QWidget& okno) {
    QWidget* f = okno.focusWidget();
    return f ? f : &okno;
}

// Types the text into the focused control.
inline void wpisz(QWidget& okno, const QString& tekst) { QTest::keyClicks(zFokusem(okno), tekst); }

// Presses one key (Enter, Tab, Escape …) in the focused control.
inline void nacisnij(QWidget& okno, Qt::Key klawisz, Qt::KeyboardModifiers modyfikatory = Qt::NoModifier) {
    QTest::keyClick(zFokusem(okno), klawisz, modyfikatory);
}

} // namespace klient::test
