#pragma once
// A text box shown in several lines: the text wraps at the box's width, holds at most
// `maks` characters, and Tab leaves the box as it leaves a one-line box. Without line
// breaks (a name that wraps) Enter goes on to the window and a pasted break becomes a
// blank; with them (a bank's name in lines of its own) Enter starts a new line, as in the
// mail's text, and the box gives and takes its text with CR LF between the lines, each
// break counted in the limit as its two characters.
#include <QPlainTextEdit>
#include <QString>

namespace klient::formy {

class PoleWieluLinii : public QPlainTextEdit {
public:
    enum class Linie { BezLamania, ZLamaniem };

    PoleWieluLinii(QWidget* rodzic, const QString& nazwa, int maks, int linii = 3, Linie linie = Linie::BezLamania);

    QString text() const;
    void setText(const QString& tekst);
    int maxLength() const { return maks_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void popraw();
    int maks_;
    Linie linie_;
    bool poprawiam_ = false;
};

} // namespace klient::formy
