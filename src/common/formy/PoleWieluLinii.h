#pragma once
// A text box shown in several lines: the text wraps at the box's width, holds at most
// `maks` characters and no line breaks (Enter goes on to the window, a pasted break
// becomes a blank), and Tab leaves the box as it leaves a one-line box.
#include <QPlainTextEdit>
#include <QString>

namespace klient::formy {

class PoleWieluLinii : public QPlainTextEdit {
public:
    PoleWieluLinii(QWidget* rodzic, const QString& nazwa, int maks, int linii = 3);

    QString text() const { return toPlainText(); }
    void setText(const QString& tekst);
    int maxLength() const { return maks_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void popraw();
    int maks_;
    bool poprawiam_ = false;
};

} // namespace klient::formy
