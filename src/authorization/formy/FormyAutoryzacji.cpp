/*
 * Builds the buttons, button rows and text boxes of the dialogs; the caller's parent widget owns
 * each control, and its object name lets findChild look it up later.
 */
#include "authorization/formy/FormyAutoryzacji.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace klient::autoryzacja {

QPushButton* przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst) {
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromUtf8(nazwa));
    return b;
}

QHBoxLayout* wierszPrzyciskow(std::initializer_list<QPushButton*> przyciski) {
    // The layout has no parent yet, so the caller must add it to one.
    auto* l = new QHBoxLayout;
    l->addStretch();
    for (auto* b : przyciski) l->addWidget(b);
    return l;
}

QLineEdit* poleTekstu(QWidget* rodzic, const char* nazwa, int dlugosc, bool maska) {
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromUtf8(nazwa));
    e->setMaxLength(dlugosc);
    if (maska) e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace klient::autoryzacja
