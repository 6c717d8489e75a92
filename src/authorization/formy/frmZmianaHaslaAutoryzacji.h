#pragma once
// "Zmiana hasła do autoryzacji przelewów": a new signing PIN typed twice and, for a person who
// already has one, the old PIN. The dialog only checks and hands the new PIN back.
#include "authorization/PinAutoryzacji.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::autoryzacja {

class frmZmianaHaslaAutoryzacji : public QDialog {
    Q_OBJECT
public:
    // `pierwszyPin`: the first PIN of a new person, without the old PIN.
    frmZmianaHaslaAutoryzacji(db::Polaczenie& p, int numer, bool pierwszyPin, QWidget* rodzic = nullptr);
    // The new PIN as typed after OK; empty after Anuluj.
    const QString& NoweHaslo() const { return noweHaslo_; }
    void cmdOK_Click();

protected:

private:
    bool staryPinDobry();
    db::Polaczenie& p_;
    int numer_;
    bool sprawdzStary_;
    QString noweHaslo_;
    QLineEdit* txtOld_ = nullptr;
    QLineEdit* txtNew_ = nullptr;
    QLineEdit* txtNew2_ = nullptr;
    QWidget* cmdOK_ = nullptr;
};

// The new PIN of person `numer`, or nullopt when cancelled.
std::optional<QString> PodajNowyPin(QWidget* rodzic, db::Polaczenie& p, int numer, bool pierwszyPin);

} // namespace klient::autoryzacja
