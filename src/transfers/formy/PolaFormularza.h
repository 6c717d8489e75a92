#pragma once
// Small pieces the transfer editor forms share: the key filters of the amount and
// account boxes as event filters and the field-leaving hook that stands for a Validate
// event.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace klient::przelewy {

// Filters the characters typed into an amount box (FiltrKwoty): "." becomes ",", other
// characters only when the text stays an amount with at most two decimals.
void FiltrujKwote(QLineEdit* pole);
// Filters the characters typed into a box with a function of the character: the result
// replaces the character, a null character discards it.
void FiltrujZnaki(QWidget* pole, std::function<QChar(QChar)> filtr);

// An editable combo box whose value comes from its list (while `zListy` answers true):
// a typed letter or digit chooses the next entry that begins with it (case aside, round
// from the last to the first), any other character but "(" and "&" is discarded; Up and
// Down step from the entry the text names, and from a text the list lacks to the entries
// round its place in the list's (alphabetical) order, Down from an empty text to the
// first. While `zListy` answers false every key does what it does in a box.
void WyborZListy(QComboBox* lista, std::function<bool()> zListy);

// Runs `regula` when the focus leaves `pole`; when it answers false the focus goes back.
void PrzyOpuszczeniu(QWidget* pole, std::function<bool()> regula);
// Enter in `pole` runs `akcja` and is taken (the box never sees it).
void PrzyEnter(QWidget* pole, std::function<void()> akcja);

// Hands every event of `pole` (and of a combo box's line) to `f` first; true takes it.
void NaZdarzenie(QWidget* pole, std::function<bool(QObject*, QEvent*)> f);

// A text box named as its control, with a length limit when one is given.
QLineEdit* PoleTekstowe(QWidget* rodzic, const QString& nazwa, int dlugosc = 0, bool wlaczone = true);
// An editable combo box whose text is not added to its list.
QComboBox* ListaRozwijana(QWidget* rodzic, const QString& nazwa, const QString& tekst = QString());
// Gives the focus to an enabled, visible control; a text box gets its whole text selected.
void DajFokus(QWidget* w);
// Enter in an editor's last field saves at once, as in every other editor: the focus goes
// to `zapisz` (the field's leaving checks run; one that keeps the focus saves nothing),
// which is then pressed once.
void zapiszZOstatniegoPola(QPushButton& zapisz);

} // namespace klient::przelewy
