#pragma once
// Building blocks of every form: named controls made in one call, and the typed lookup
// of a control by its object name that fails loudly when the form has no such control.
#include <QDate>
#include <QObject>
#include <QString>

#include <stdexcept>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace klient::formy {

// A form asked for a control it does not have, or one of another type: a programming
// error, reported with the form's and the control's names.
class BrakKontrolki : public std::logic_error {
public:
    BrakKontrolki(const QObject& okno, const QString& nazwa, const char* typ);
};

// The control `nazwa` of `okno` as a T; throws BrakKontrolki when there is none or it
// is not a T.
template <class T>
T& kontrolka(const QObject& okno, const QString& nazwa) {
    T* k = okno.findChild<T*>(nazwa);
    if (!k) throw BrakKontrolki(okno, nazwa, T::staticMetaObject.className());
    return *k;
}

// A text box named `nazwa` holding `tekst`, at most `maks` characters (0: no limit).
QLineEdit* pole(QWidget* rodzic, const QString& nazwa, int maks = 0, const QString& tekst = QString());
// The width the box needs to show `tekst` whole, with its frame and margins.
int szerokoscTekstu(const QLineEdit& pole, const QString& tekst);
// Makes the box at least wide enough to show an account number of 26 digits whole, as
// the program shows it (in groups of four).
void szerokoscRachunku(QLineEdit& pole);
// A command button named `nazwa`. Enter presses it when it has the focus; it is not
// the dialog's default button unless the caller makes it so.
QPushButton* przycisk(QWidget* rodzic, const QString& nazwa, const QString& tekst);
// A label named `nazwa`.
QLabel* etykieta(QWidget* rodzic, const QString& nazwa, const QString& tekst);
// A check box named `nazwa`.
QCheckBox* znacznik(QWidget* rodzic, const QString& nazwa, const QString& tekst);
// A date picker named `nazwa` showing yyyy-MM-dd with a calendar, set to `data`.
QDateEdit* wyborDaty(QWidget* rodzic, const QString& nazwa, const QDate& data);
// A frame with a caption and a vertical layout, added to the parent's box layout when
// it has one.
QGroupBox* ramka(QWidget* rodzic, const QString& tytul, const QString& nazwa = QString());

} // namespace klient::formy
