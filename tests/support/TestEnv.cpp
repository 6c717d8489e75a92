#include "TestEnv.h"

#include "KlawiszeDostepu.h"
#include "ScriptedDialogs.h"
#include "common/base/Clock.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "common/base/Random.h"
#include "common/formy/ZachowanieOkien.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <QSettings>
#include <QTemporaryDir>

namespace klient::test {

namespace {

// Every window a test shows fits a screen of 1024 x 768 wholly, with the frame and the
// caption that a window manager puts round it: a window bigger than that has its
// buttons or its close box out of reach. What a window opens at is its layout's size,
// bounded by the screen but never below its minimum, or the size it sets itself.
constexpr int SzerokoscEkranu = 1024, WysokoscEkranu = 768;
constexpr int RamkaPoziomo = 10, RamkaPionowo = 40;   // borders, and the caption above

// Every window and menu a test shows has no access key shared inside one group (see
// KlawiszeDostepu.h) beyond those its design gives. With KLIENT_RAPORT_KLAWISZY naming a
// file, the shared keys are written there instead (to survey them).
void sprawdzKlawisze(const QStringList& wspolne) {
    static const QString raport = qEnvironmentVariable("KLIENT_RAPORT_KLAWISZY");
    for (const QString& k : wspolne) {
        if (WspolneKlawiszeDozwolone().contains(k)) continue;
        if (raport.isEmpty()) {
            ADD_FAILURE() << "access key shared: " << k.toStdString();
            continue;
        }
        QFile f(raport);
        if (f.open(QIODevice::Append | QIODevice::Text)) f.write((k + QLatin1Char('\n')).toUtf8());
    }
}

class RozmiarOkien final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show) return false;
        if (auto* m = qobject_cast<QMenu*>(o)) {
            sprawdzKlawisze(WspolneKlawiszeMenu(*m));
            return false;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow() || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Window)) return false;
        // The program's windows and the toolkit's dialogs; a bare window is a test's own.
        const char* klasa = w->metaObject()->className();
        if (qstrcmp(klasa, "QDialog") == 0 || qstrcmp(klasa, "QWidget") == 0 || qstrcmp(klasa, "QMainWindow") == 0) return false;
        if (klasa[0] != 'Q') sprawdzKlawisze(WspolneKlawiszeOkna(*w));   // the toolkit's own dialogs are not ours
        const QSize s = w->size().expandedTo(w->minimumSize());
        if (s.width() + RamkaPoziomo > SzerokoscEkranu || s.height() + RamkaPionowo > WysokoscEkranu)
            ADD_FAILURE() << "the window " << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\" is "
                          << s.width() << " x " << s.height() << " pixels, with its frame more than a screen of "
                          << SzerokoscEkranu << " x " << WysokoscEkranu;
        return false;
    }
};

} // namespace

void resetSeams() {
    resetGlobalne();
    // Password hashes stay verifiable at any count; a low one keeps tests fast.
    G().IteracjeHasla = 1000;
    installClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30))));
    installHost(std::make_unique<FixedHost>(QStringLiteral("STANOWISKO1"), QStringLiteral("192.0.2.10"), QStringLiteral("tester")));
    installRandom(std::make_unique<SeededRandom>(12345));
    zainstalujDialogi();
}

void TestEnv::SetUp() { resetSeams(); }

void KlientTest::SetUp() {
    resetSeams();
    ASSERT_TRUE(dir_.isValid());
    G().KatalogProgramu = dir_.path();
    G().KatalogBazy = dir_.path();
}

void KlientTest::TearDown() { resetSeams(); }

void ustawZegar(const QDateTime& t) { installClock(std::make_unique<FixedClock>(t)); }

QCoreApplication* utworzAplikacje(int& argc, char** argv) {
    auto* app = new QApplication(argc, argv);
    // The user's settings (remembered choices, window placement) go to a folder of this
    // process: test programs run side by side and would otherwise share one file.
    static QTemporaryDir ustawienia;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ustawienia.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ustawienia.path());
    formy::zainstalujZachowanieOkien();
    app->installEventFilter(new RozmiarOkien(app));
    return app;
}

} // namespace klient::test
