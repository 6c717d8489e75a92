// The toolkit's dialogs as the program shows them: Polish throughout, the file kinds too.
#include "ModalneSkrypt.h"
#include "TestEnv.h"
#include "common/formy/QtDialogs.h"
#include "common/formy/Tlumaczenia.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace klient;
using namespace klient::test;

namespace {

class QtDialogsTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        tlumaczenie_ = formy::wczytajTlumaczenia();
        modalne.instaluj();
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        if (tlumaczenie_) QCoreApplication::removeTranslator(tlumaczenie_);
        delete tlumaczenie_;
        KlientTest::TearDown();
    }
    ModalneSkrypt modalne;
    QTranslator* tlumaczenie_ = nullptr;
};

// The kind of a file the toolkit does not know is not the English "unknown": every kind
// is named in Polish by its extension.
TEST_F(QtDialogsTest, TheFileDialogNamesKindsInPolish) {
    const QDir k(katalog());
    ASSERT_TRUE(k.mkdir(QStringLiteral("we")));
    for (const char* n : {"przelewy.elx", "README"}) {
        QFile f(k.filePath(QLatin1String(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    modalne.potem([&](QDialog& w) {
        auto* d = qobject_cast<QFileDialog*>(&w);
        ASSERT_NE(d, nullptr);
        const QAbstractFileIconProvider* typy = d->iconProvider();
        ASSERT_NE(typy, nullptr);
        EXPECT_EQ(typy->type(QFileInfo(k.filePath(QStringLiteral("przelewy.elx")))), QStringLiteral("Plik ELX"));
        EXPECT_EQ(typy->type(QFileInfo(k.filePath(QStringLiteral("README")))), QStringLiteral("Plik"));
        EXPECT_EQ(typy->type(QFileInfo(k.filePath(QStringLiteral("we")))), QStringLiteral("Folder"));
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    formy::QtDialogs dialogi;
    EXPECT_EQ(dialogi.otworzPlik(QStringLiteral("Wczytaj"), katalog(), QStringLiteral("Wszystkie (*)")), QString());
    EXPECT_EQ(modalne.pokazane, QStringList{QStringLiteral("dlgPlik")});
}

} // namespace
