#include "common/formy/PoleWieluLinii.h"

#include <QFontMetrics>
#include <algorithm>
#include <QKeyEvent>
#include <QTextCursor>

namespace klient::formy {

PoleWieluLinii::PoleWieluLinii(QWidget* rodzic, const QString& nazwa, int maks, int linii)
    : QPlainTextEdit(rodzic), maks_(maks) {
    setObjectName(nazwa);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFixedHeight(QFontMetrics(font()).lineSpacing() * linii + 2 * frameWidth() + 8);
    connect(this, &QPlainTextEdit::textChanged, this, &PoleWieluLinii::popraw);
}

void PoleWieluLinii::setText(const QString& tekst) {
    setPlainText(tekst);
    moveCursor(QTextCursor::Start);
}

void PoleWieluLinii::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void PoleWieluLinii::popraw() {
    if (poprawiam_) return;
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QChar(QChar::ParagraphSeparator), QLatin1Char(' '));
    if (t.size() > maks_) t.truncate(maks_);
    if (t == toPlainText()) return;
    poprawiam_ = true;
    const int pozycja = std::min(textCursor().position(), static_cast<int>(t.size()));
    setPlainText(t);
    QTextCursor k = textCursor();
    k.setPosition(pozycja);
    setTextCursor(k);
    poprawiam_ = false;
}

} // namespace klient::formy
