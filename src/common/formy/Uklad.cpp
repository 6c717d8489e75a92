/*
 * Builds the rows and columns of controls that forms share. Most builders return a layout without
 * a parent, which the caller puts into a window's layout, for instance with wstaw; obokPrzyciski
 * instead installs its layout on the window itself.
 */
#include "common/formy/Uklad.h"

#include "common/formy/Kontrolki.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace klient::formy {

QHBoxLayout* wierszZEtykieta(const QString& etykieta, QWidget* kontrolka) {
    auto* l = new QHBoxLayout;
    auto* e = new QLabel(etykieta);
    e->setBuddy(kontrolka);
    l->addWidget(e);
    // Stretch 1 against the label's 0 gives the control the row's spare width.
    l->addWidget(kontrolka, 1);
    return l;
}

QHBoxLayout* rzadPrzyciskow(std::initializer_list<QPushButton*> przyciski) {
    auto* l = new QHBoxLayout;
    l->addStretch();
    for (QPushButton* b : przyciski) l->addWidget(b);
    return l;
}

QVBoxLayout* kolumnaPrzyciskow(std::initializer_list<QPushButton*> przyciski) {
    auto* l = new QVBoxLayout;
    for (QPushButton* b : przyciski) l->addWidget(b);
    l->addStretch();
    return l;
}

QHBoxLayout* obokPrzyciski(QWidget* okno, QWidget* tresc, std::initializer_list<QPushButton*> przyciski) {
    // The constructor installs the layout on okno, which must not have one yet.
    auto* l = new QHBoxLayout(okno);
    l->addWidget(tresc);
    l->addLayout(kolumnaPrzyciskow(przyciski));
    return l;
}

OkAnuluj wierszOkAnuluj(QDialog* okno, const QString& ok, const QString& anuluj) {
    OkAnuluj w;
    w.ok = przycisk(okno, QStringLiteral("cmdOK"), ok);
    w.ok->setDefault(true);
    w.anuluj = przycisk(okno, QStringLiteral("cmdAnuluj"), anuluj);
    QObject::connect(w.ok, &QPushButton::clicked, okno, &QDialog::accept);
    QObject::connect(w.anuluj, &QPushButton::clicked, okno, &QDialog::reject);
    w.wiersz = rzadPrzyciskow({w.ok, w.anuluj});
    return w;
}

// gdzie must already have its layout.
void wstaw(QWidget* gdzie, QWidget* w) { gdzie->layout()->addWidget(w); }

void wstaw(QWidget* gdzie, QLayout* l) {
    // With a layout of another kind, or none, nothing is added and l stays with the caller.
    if (auto* b = qobject_cast<QBoxLayout*>(gdzie->layout())) b->addLayout(l);
}

} // namespace klient::formy
