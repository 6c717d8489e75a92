/*
 * Dials, checks and hangs up the connection named by ProgramTcp, working through whichever
 * PolaczeniaDialUp object sits in one process-wide slot. A second process-wide value holds the
 * entry dialled here: WywolajPolaczenie sets it and RozlaczPolaczenie uses and clears it. A
 * session calls ZapewnijPolaczenie first and RozlaczPolaczenie at its end. An unreadable
 * connection list travels up as an exception and ends as a plain false in JestPolaczenie and
 * RozlaczPolaczenie.
 */
#include "transmission/DialUp.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"

#include <QProcess>

namespace klient::transmisja {

namespace {

// Built on first use and never null, because installPolaczeniaDialUp puts a new PolaczeniaNmcli in
// place of a null pointer; polaczeniaDialUp can therefore dereference it unchecked.
std::unique_ptr<PolaczeniaDialUp>& slot() {
    static std::unique_ptr<PolaczeniaDialUp> p = std::make_unique<PolaczeniaNmcli>();
    return p;
}

QString& wybrane() {
    static QString w;
    return w;
}

} // namespace

PolaczeniaNmcli::PolaczeniaNmcli(QString program, int limitMs) : program_(std::move(program)), limitMs_(limitMs) {}

bool PolaczeniaNmcli::wybierz(const QString& wpis) {
    return QProcess::startDetached(program_, {QStringLiteral("connection"), QStringLiteral("up"), QStringLiteral("id"), wpis});
}

// Each line is walked character by character because a plain split at ":" would cut names that
// contain an escaped colon. For example `Bank\:1:activated` gives the name `Bank:1` and the state
// `activated`.
QStringList PolaczeniaNmcli::aktywneZWyjscia(const QByteArray& wyjscie) {
    QStringList nazwy;
    for (const QByteArray& linia : wyjscie.split('\n')) {
        const QString l = QString::fromUtf8(linia).trimmed();
        if (l.isEmpty()) continue;
        QString nazwa;
        QString stan;
        bool wNazwie = true;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const QChar c = l.at(i);
            // The escaped character is taken literally and skipped by the loop; a backslash that
            // ends the line has nothing to escape and is kept as itself.
            if (c == QLatin1Char('\\') && i + 1 < l.size()) {
                (wNazwie ? nazwa : stan) += l.at(++i);
            } else if (c == QLatin1Char(':') && wNazwie) {
                wNazwie = false;
            } else {
                (wNazwie ? nazwa : stan) += c;
            }
        }
        // An entry still being brought up is listed by nmcli with another state, so it does not
        // count as connected yet.
        if (stan == QLatin1String("activated")) nazwy << nazwa;
    }
    return nazwy;
}

bool PolaczeniaNmcli::aktywne(const QString& wpis) {
    QProcess p;
    p.start(program_, {QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME,STATE"), QStringLiteral("connection"),
                       QStringLiteral("show"), QStringLiteral("--active")});
    // A program that could not be started also makes waitForFinished return false, so it takes the
    // same path as a timeout. The kill and the short wait end a hanging process before QProcess is
    // destroyed.
    if (!p.waitForFinished(limitMs_) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        throw Blad(5, QStringLiteral("Nie można odczytać listy połączeń (") + program_ + QLatin1Char(')'),
                   QStringLiteral("DialUp"));
    }
    return aktywneZWyjscia(p.readAllStandardOutput()).contains(wpis);
}

bool PolaczeniaNmcli::rozlacz(const QString& wpis) {
    QProcess p;
    p.start(program_, {QStringLiteral("connection"), QStringLiteral("down"), QStringLiteral("id"), wpis});
    if (!p.waitForFinished(limitMs_)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

PolaczeniaDialUp& polaczeniaDialUp() { return *slot(); }
// Replacing the object destroys the old one, so a reference obtained earlier from polaczeniaDialUp
// must not be kept across this call.
void installPolaczeniaDialUp(std::unique_ptr<PolaczeniaDialUp> p) {
    slot() = p ? std::move(p) : std::make_unique<PolaczeniaNmcli>();
}

QString WybranePolaczenie() { return wybrane(); }

void WywolajPolaczenie() {
    const QString wpis = G().ProgramTcp;
    if (wpis.isEmpty()) return;
    // Success means only that the dialler started, not that the line is up; a failed start leaves
    // the previously remembered entry untouched.
    if (polaczeniaDialUp().wybierz(wpis)) wybrane() = wpis;
    PrzetworzZdarzenia();
}

bool JestPolaczenie() {
    const QString wpis = G().ProgramTcp;
    if (wpis.isEmpty()) return false;
    try {
        return polaczeniaDialUp().aktywne(wpis);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("ERROR"));
        return false;
    }
}

bool ZapewnijPolaczenie(bool tcp, const std::function<void()>& czekaj) {
    const Globalne& g = G();
    if (g.ProgramTcp.isEmpty() || !g.TcpWlaczone || !tcp) return true;
    // What the waiting window did is not reported back, so the state is queried afresh afterwards;
    // without a callback a closed connection simply gives false.
    if (!JestPolaczenie() && czekaj) czekaj();
    return JestPolaczenie();
}

bool RozlaczPolaczenie() {
    // The remembered entry is used rather than ProgramTcp, so changing the setting during a
    // session does not redirect the hang-up.
    const QString wpis = wybrane();
    if (wpis.isEmpty()) return false;
    try {
        if (!polaczeniaDialUp().aktywne(wpis)) {
            wybrane().clear();
            return false;
        }
        const bool rozlaczone = polaczeniaDialUp().rozlacz(wpis);
        // After a failed hang-up the entry stays remembered, so a later call can try again.
        if (rozlaczone) wybrane().clear();
        return rozlaczone;
    } catch (...) {
        return false;
    }
}

} // namespace klient::transmisja
