// The start-up window over Qt: one window whose text is replaced in place, each text shown
// whole.
#include "common/base/Kursor.h"
#include "db/KonczenieUsuwania.h"
#include "shell/formy/Splash.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace klient;

namespace {

QList<QWidget*> pokazane() {
    QList<QWidget*> okna;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmSplash") && w->isVisible()) okna << w;
    return okna;
}

// A long finishing's count grows by digits while the window stays: every text, the
// shorter one after a longer one too, is shown whole in the one window.
TEST(SplashTest, TekstZmienionyNaMiejscuWidacCaly) {
    shell::zainstalujWskaznik();
    struct Przywroc {
        ~Przywroc() {
            wskaznik().ukryjKomunikat();
            installWskaznik(nullptr);
        }
    } przywroc;
    for (const int usuniete : {0, 7, 990550, 123456789, 12}) {
        const QString tekst = db::KomunikatKonczeniaUsuwania(usuniete);
        wskaznik().pokazKomunikat(tekst);
        const QList<QWidget*> okna = pokazane();
        ASSERT_EQ(okna.size(), 1) << usuniete;
        const auto* napis = okna.first()->findChild<QLabel*>(QStringLiteral("lblKomunikat"));
        ASSERT_TRUE(napis);
        EXPECT_EQ(napis->text(), tekst);
        EXPECT_GE(napis->width(), napis->sizeHint().width()) << usuniete;
        EXPECT_TRUE(okna.first()->rect().contains(napis->geometry().translated(napis->parentWidget()->pos())))
            << usuniete;
    }
}

} // namespace
