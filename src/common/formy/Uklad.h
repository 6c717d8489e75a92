#pragma once
// The layouts that forms repeat: a label beside its control, a row of buttons on the
// right, the OK/Anuluj row, a column of buttons beside a frame.
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace klient::formy {

// A label and its control in one row; the label is the control's buddy (its
// ampersand key moves the focus to the control).
QHBoxLayout* wierszZEtykieta(const QString& etykieta, QWidget* kontrolka);

// The buttons on the right of a row, in the order given.
QHBoxLayout* rzadPrzyciskow(std::initializer_list<QPushButton*> przyciski);

// The buttons one under another, with the free space below them.
QVBoxLayout* kolumnaPrzyciskow(std::initializer_list<QPushButton*> przyciski);

// The form's layout: `tresc` (a frame or a grid) with the column of buttons on its
// right.
QHBoxLayout* obokPrzyciski(QWidget* okno, QWidget* tresc, std::initializer_list<QPushButton*> przyciski);

// "OK" (the default button, named cmdOK) and "&Anuluj" (cmdAnuluj) on the right of a
// row, wired to the dialog's accept and reject.
struct OkAnuluj {
    QPushButton* ok;
    QPushButton* anuluj;
    QHBoxLayout* wiersz;
};
OkAnuluj wierszOkAnuluj(QDialog* okno, const QString& ok = QStringLiteral("OK"),
                        const QString& anuluj = QStringLiteral("&Anuluj"));

// Adds a widget or a layout to `gdzie`'s box layout.
void wstaw(QWidget* gdzie, QWidget* w);
void wstaw(QWidget* gdzie, QLayout* l);

} // namespace klient::formy
