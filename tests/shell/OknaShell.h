#pragma once
// Fixture of the shell's tests: a new database with the full schema as the shared
// connection (made once per test binary, copied for each test), operator 1 logged in,
// the per-user window settings in the test's directory, and modal forms driven by a
// queue of handlers instead of a person.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/ZalozBaze.h"
#include "shell/dialogi/Modalne.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <ostream>
#include <functional>

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages of the tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace klient::test {

// Modal forms shown during a test, each answered by the next handler of the queue.
struct ModalneSkrypt {
    std::deque<std::function<int(QDialog&)>> kolejka;
    QStringList pokazane;   // object names of the forms shown, in order

    void instaluj() {
        ustawObslugeModalna([this](QDialog& d) {
            pokazane << d.objectName();
            if (kolejka.empty()) {
                ADD_FAILURE() << "unexpected modal form " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            auto f = std::move(kolejka.front());
            kolejka.pop_front();
            d.show();
            const int wynik = f(d);
            d.hide();
            return wynik;
        });
    }
    // Next form: `f` acts on it; the result is the form's own result afterwards.
    void potem(std::function<void(QDialog&)> f) {
        kolejka.push_back([f = std::move(f)](QDialog& d) {
            f(d);
            return d.result();
        });
    }
    // Next form: cancelled as Escape does.
    void anuluj() {
        potem([](QDialog& d) { d.reject(); });
    }
};

// Clicks the button of that object name on the form.
inline void kliknij(QWidget& okno, const char* nazwa) {
    auto* b = okno.findChild<QAbstractButton*>(QString::fromLatin1(nazwa));
    ASSERT_NE(b, nullptr) << nazwa;
    b->click();
}

class OknaShellTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, katalog() + QStringLiteral("/config"));
        const QString plik = katalog() + QStringLiteral("/tqklient.mdb");
        ASSERT_TRUE(QFile::copy(wzorzec(), plik));
        db::Env().ustawBaze(plik, klucz());
        dialogi = &zainstalujDialogi();
        modalne.instaluj();
        G().NumerOperatora = 1;
    }
    void TearDown() override {
        ustawObslugeModalna({});
        installDrukarka(nullptr);
        db::Env().reset();
        KlientTest::TearDown();
    }
    static QByteArray klucz() { return QByteArrayLiteral("test"); }
    db::Polaczenie& baza() { return db::Env().dbBaza(); }
    qint64 liczba(const QString& s, const QVariantList& p = {}) { return baza().wartosc(s, p).toLongLong(); }
    void sql(const QString& s, const QVariantList& p = {}) { baza().wykonaj(s, p); }

    ScriptedDialogs* dialogi = nullptr;
    ModalneSkrypt modalne;

private:
    static QString wzorzec() {
        static QTemporaryDir katalogWzorca;
        static const QString plik = [] {
            const QString p = katalogWzorca.path() + QStringLiteral("/wzorzec.mdb");
            db::Polaczenie b;
            b.otworz(p, klucz(), true);
            db::ZalozBaze(b);
            db::NaprawBaze(b);
            db::AktualizujWersje(b, [](const QString&) {});
            return p;
        }();
        return plik;
    }
};

} // namespace klient::test
