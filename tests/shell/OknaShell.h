#pragma once
// Fixture of the shell's tests: the services' test database as the shared connection,
// operator 1 logged in, the per-user window settings in the test's directory, and modal
// forms driven by a queue of handlers instead of a person.
#include "DrukQString.h"
#include "../common/BazaUslug.h"
#include "DaneTestowe.h"
#include "ModalneSkrypt.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "common/formy/Modalne.h"

#include <QAbstractButton>
#include <QDialog>
#include <QSettings>
#include <QStringList>

#include <deque>
#include <ostream>
#include <functional>

namespace klient::test {

// Clicks the button of that object name on the form.
inline void kliknij(QWidget& okno, const char* nazwa) {
    auto* b = okno.findChild<QAbstractButton*>(QString::fromLatin1(nazwa));
    ASSERT_NE(b, nullptr) << nazwa;
    b->click();
}

class OknaShellTest : public BazaUslugTest {
protected:
    void SetUp() override {
        BazaUslugTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, katalog() + QStringLiteral("/config"));
        modalne.instaluj();
        G().NumerOperatora = 1;
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        installDrukarka(nullptr);
        BazaUslugTest::TearDown();
    }
    // Adds an operator who holds no right.
    void dodajOperatora(int numer, const QString& nazwa, const QString& haslo = QStringLiteral("x"),
                        const QDate& zmianaHasla = QDate()) {
        wstawOperatora(baza(), numer, nazwa, nazwa.at(0).toUpper() + nazwa.mid(1), haslo,
                       zmianaHasla.isValid() ? QVariant(zmianaHasla) : QVariant(), {});
    }

    ModalneSkrypt modalne;
};

} // namespace klient::test
