#pragma once
// Small pieces the windows of this folder share: named buttons, their row, and masked boxes.
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace klient::autoryzacja {

// A push button with its control name.
QPushButton* przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst);
// A row of buttons aligned to the right.
QHBoxLayout* wierszPrzyciskow(std::initializer_list<QPushButton*> przyciski);
// A text box with its control name and length limit; `maska`: "*" for each character.
QLineEdit* poleTekstu(QWidget* rodzic, const char* nazwa, int dlugosc, bool maska = false);

} // namespace klient::autoryzacja
