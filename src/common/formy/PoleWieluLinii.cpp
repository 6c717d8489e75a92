/*
 * Keeps a wrapping text box within its limit by correcting the text after a change rather than
 * filtering the input. Typing, pasting and setText all raise textChanged, which runs popraw; it
 * rewrites the text only when a rule is broken and then puts the cursor back. Inside the editor a
 * line break is a single LF; text() gives it out as CR LF, and with breaks allowed the limit
 * counts that longer form.
 */
#include "common/formy/PoleWieluLinii.h"

#include <QFontMetrics>
#include <algorithm>
#include <QKeyEvent>
#include <QTextCursor>

namespace klient::formy {

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

PoleWieluLinii::PoleWieluLinii(QWidget* rodzic, const QString& nazwa, int maks, int linii, Linie linie)
    : QPlainTextEdit(rodzic), maks_(maks), linie_(linie) {
    setObjectName(nazwa);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFixedHeight(QFontMetrics(font()).lineSpacing() * linii + 2 * frameWidth() + 8);
    connect(this, &QPlainTextEdit::textChanged, this, &PoleWieluLinii::popraw);
}

QString PoleWieluLinii::text() const {
    QString t = toPlainText();
    if (linie_ == Linie::ZLamaniem) t.replace(QLatin1Char('\n'), CrLf);
    return t;
}

void PoleWieluLinii::setText(const QString& tekst) {
    // CR LF, CR or LF alike end a line here.
    setPlainText(tekst);
    moveCursor(QTextCursor::Start);
}

void PoleWieluLinii::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && linie_ == Linie::BezLamania) {
        e->ignore();
        return;
    }
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void PoleWieluLinii::popraw() {
    if (poprawiam_) return;
    QString t = toPlainText();
    if (linie_ == Linie::BezLamania) {
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (t.size() > maks_) t.truncate(maks_);
    } else if (t.size() + t.count(QLatin1Char('\n')) > maks_) {
        // Cut as the stored text, a break being CR LF; never half a break.
        t.replace(QLatin1Char('\n'), CrLf);
        t.truncate(maks_);
        // With maks_ 3, "ab", a break and "cd" is cut after the CR; dropping that CR leaves "ab".
        if (t.endsWith(QLatin1Char('\r'))) t.chop(1);
        t.replace(CrLf, QStringLiteral("\n"));
    }
    if (t == toPlainText()) return;
    // setPlainText raises textChanged again; the flag keeps popraw from running inside itself.
    poprawiam_ = true;
    // Read before setPlainText, which sends the cursor to the start, and held within the shortened
    // text.
    const int pozycja = std::min(textCursor().position(), static_cast<int>(t.size()));
    setPlainText(t);
    QTextCursor k = textCursor();
    k.setPosition(pozycja);
    setTextCursor(k);
    poprawiam_ = false;
}

} // namespace klient::formy
