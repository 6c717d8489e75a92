// The dial-up connection: the nmcli client driven with its arguments as a list, against a
// scripted stand-in; the procedures around it against a fake list of connections.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "transmission/DialUp.h"
#include "common/formy/Modalne.h"
#include "transmission/UslugiTransmisji.h"
#include "transmission/UstawieniaSesji.h"
#include "transmission/formy/UslugiSesji.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

// A stand-in for nmcli: every call appends its arguments (one a line, then "--") to
// wywolania.log; "show" prints the file aktywne.txt; "up" adds "<name>:activated" to it;
// "down" fails when the name is not there and removes it otherwise.
const char* kSkrypt = R"(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a" >> "$dir/wywolania.log"; done
echo -- >> "$dir/wywolania.log"
case "$1" in
  -t) cat "$dir/aktywne.txt" 2>/dev/null; exit 0 ;;
esac
case "$2" in
  up) printf '%s:activated\n' "$4" >> "$dir/aktywne.txt"; exit 0 ;;
  down) grep -qxF "$4:activated" "$dir/aktywne.txt" || exit 10
        grep -vxF "$4:activated" "$dir/aktywne.txt" > "$dir/a.tmp"; mv "$dir/a.tmp" "$dir/aktywne.txt"; exit 0 ;;
esac
exit 2
)";

class NmcliTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        QFile f(sciezka(QStringLiteral("nmcli")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSkrypt);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString sciezka(const QString& n) const { return QDir(katalog()).filePath(n); }
    QString czytaj(const QString& n) const {
        QFile f(sciezka(n));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void aktywne(const QByteArray& tresc) {
        QFile f(sciezka(QStringLiteral("aktywne.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // Waits for a detached run to leave its mark.
    bool czekajNa(const QString& n, const QString& tekst) {
        QElapsedTimer t;
        t.start();
        while (!czytaj(n).contains(tekst)) {
            if (t.elapsed() > 5000) return false;
            QThread::msleep(20);
        }
        return true;
    }
};

TEST_F(NmcliTest, ArgumentsGoAsAListNeverThroughAShell) {
    PolaczeniaNmcli nmcli(sciezka(QStringLiteral("nmcli")));
    const QString wpis = QStringLiteral("Bank; rm -rf $HOME `x` \"y\"");
    aktywne("Praca:activated\n");
    EXPECT_FALSE(nmcli.aktywne(wpis));
    ASSERT_TRUE(nmcli.wybierz(wpis));
    ASSERT_TRUE(czekajNa(QStringLiteral("aktywne.txt"), wpis));
    EXPECT_TRUE(nmcli.aktywne(wpis));
    EXPECT_TRUE(nmcli.rozlacz(wpis));
    EXPECT_FALSE(nmcli.aktywne(wpis));
    EXPECT_TRUE(nmcli.aktywne(QStringLiteral("Praca")));
    EXPECT_FALSE(nmcli.rozlacz(wpis));
    EXPECT_EQ(czytaj(QStringLiteral("wywolania.log")).split(QStringLiteral("--\n"), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("-t\n-f\nNAME,STATE\nconnection\nshow\n--active\n"),
                           QStringLiteral("connection\nup\nid\n") + wpis + QLatin1Char('\n'),
                           QStringLiteral("-t\n-f\nNAME,STATE\nconnection\nshow\n--active\n"),
                           QStringLiteral("connection\ndown\nid\n") + wpis + QLatin1Char('\n'),
                           QStringLiteral("-t\n-f\nNAME,STATE\nconnection\nshow\n--active\n"),
                           QStringLiteral("-t\n-f\nNAME,STATE\nconnection\nshow\n--active\n"),
                           QStringLiteral("connection\ndown\nid\n") + wpis + QLatin1Char('\n')}));
}

TEST_F(NmcliTest, AnUnreadableListIsAnError) {
    PolaczeniaNmcli brak(sciezka(QStringLiteral("nie-ma-takiego")));
    EXPECT_THROW(brak.aktywne(QStringLiteral("Bank")), Blad);
    EXPECT_FALSE(brak.rozlacz(QStringLiteral("Bank")));
}

TEST(NmcliWyjscie, EscapedNamesAndStates) {
    EXPECT_EQ(PolaczeniaNmcli::aktywneZWyjscia("Bank\\:1:activated\nWifi:activating\nC\\\\D:activated\n\n"),
              (QStringList{QStringLiteral("Bank:1"), QStringLiteral("C\\D")}));
}

// Connections in memory: which are up, what was asked.
class FalszywePolaczenia final : public PolaczeniaDialUp {
public:
    QStringList &aktywneWpisy, &wywolania;
    bool blad = false;
    FalszywePolaczenia(QStringList& a, QStringList& w) : aktywneWpisy(a), wywolania(w) {}
    bool wybierz(const QString& w) override {
        wywolania << QStringLiteral("up ") + w;
        return true;
    }
    bool aktywne(const QString& w) override {
        if (blad) throw Blad(5, QStringLiteral("nmcli"));
        return aktywneWpisy.contains(w);
    }
    bool rozlacz(const QString& w) override {
        wywolania << QStringLiteral("down ") + w;
        return aktywneWpisy.removeAll(w) > 0;
    }
};

class DialUpTest : public KlientTest {
protected:
    void SetUp() override {
        KlientTest::SetUp();
        auto p = std::make_unique<FalszywePolaczenia>(aktywne, wywolania);
        polaczenia = p.get();
        installPolaczeniaDialUp(std::move(p));
        RozlaczPolaczenie();
        G().ProgramTcp = QStringLiteral("Bank");
        G().TcpWlaczone = true;
    }
    void TearDown() override {
        installPolaczeniaDialUp(nullptr);
        KlientTest::TearDown();
    }
    QStringList aktywne, wywolania;
    FalszywePolaczenia* polaczenia = nullptr;
};

TEST_F(DialUpTest, NothingActsWithoutTcpOrEntry) {
    int okna = 0;
    for (int przypadek = 0; przypadek < 3; ++przypadek) {
        G().ProgramTcp = QStringLiteral("Bank");
        G().TcpWlaczone = true;
        if (przypadek == 0) G().ProgramTcp.clear();
        if (przypadek == 1) G().TcpWlaczone = false;
        EXPECT_TRUE(ZapewnijPolaczenie(przypadek != 2, [&] { ++okna; })) << przypadek;
    }
    EXPECT_EQ(okna, 0);
    EXPECT_TRUE(wywolania.isEmpty());
}

TEST_F(DialUpTest, HangsUpOnlyWhatItDialled) {
    // Already up (brought up by the operator): no dialler, no hang-up afterwards.
    aktywne << QStringLiteral("Inne") << QStringLiteral("Bank");
    EXPECT_TRUE(ZapewnijPolaczenie(true, [] { FAIL(); }));
    EXPECT_FALSE(RozlaczPolaczenie());
    EXPECT_TRUE(aktywne.contains(QStringLiteral("Bank")));

    // Dialled by the wait: hung up afterwards, the other connection listed first stays.
    aktywne = QStringList{QStringLiteral("Inne")};
    EXPECT_TRUE(ZapewnijPolaczenie(true, [&] { WywolajPolaczenie(); aktywne << QStringLiteral("Bank"); }));
    EXPECT_EQ(WybranePolaczenie(), QStringLiteral("Bank"));
    EXPECT_TRUE(RozlaczPolaczenie());
    EXPECT_EQ(aktywne, QStringList{QStringLiteral("Inne")});
    EXPECT_EQ(wywolania, (QStringList{QStringLiteral("up Bank"), QStringLiteral("down Bank")}));
    EXPECT_FALSE(RozlaczPolaczenie());
}

TEST_F(DialUpTest, CancelledWaitAndUnreadableList) {
    auto& d = zainstalujDialogi();
    EXPECT_FALSE(ZapewnijPolaczenie(true, [] {}));
    // The connection that comes up just after the wait still counts.
    EXPECT_TRUE(ZapewnijPolaczenie(true, [&] { aktywne << QStringLiteral("Bank"); }));
    polaczenia->blad = true;
    EXPECT_FALSE(JestPolaczenie());
    EXPECT_EQ(d.teksty(), QStringList{QStringLiteral("ERROR")});
}

// TCP as the settings give it, with the medium choice off (the default): the session's
// dial-up entry is dialled through the program's own services, the waiting window shown.
TEST_F(DialUpTest, TcpFromTheSettingsDialsWithoutTheMediumChoice) {
    UstawUslugiSesji();
    G().WyborModemTcp = false;
    int okien = 0;
    formy::ustawObslugeModalna([&](QDialog&) {
        ++okien;
        WywolajPolaczenie();
        aktywne << QStringLiteral("Bank");
        return static_cast<int>(QDialog::Accepted);
    });
    const MediumSesji medium = MediumZUstawien();
    EXPECT_TRUE(medium.tcp);
    EXPECT_TRUE(uslugiTransmisji().ZapewnijPolaczenie(medium));
    formy::ustawObslugeModalna({});
    resetUslugTransmisji();
    EXPECT_EQ(okien, 1);
    EXPECT_EQ(wywolania, QStringList{QStringLiteral("up Bank")});
}

} // namespace
