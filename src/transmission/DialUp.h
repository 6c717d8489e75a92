#pragma once
// The dial-up connection through which the bank is reached over TCP: an entry of the
// system's connection list named by the setting "TCP program" (ProgramTcp). Before a
// session the program makes sure it is up, dialling it when it is not; after the session
// it hangs up the connection that it dialled itself, and only that one: a connection the
// operator had brought up before is left as it was.
//
// On Linux the connections are NetworkManager's, driven by its command-line client
// `nmcli`, always with its arguments as a list (never through a shell).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace klient::transmisja {

// The system's dial-up connections.
class PolaczeniaDialUp {
public:
    virtual ~PolaczeniaDialUp() = default;
    // Starts bringing the entry up, without waiting for it; false when the dialler
    // could not be started.
    virtual bool wybierz(const QString& wpis) = 0;
    // True when the entry's connection is up. Throws Blad when the list cannot be read.
    virtual bool aktywne(const QString& wpis) = 0;
    // Takes the entry's connection down; true when it went down.
    virtual bool rozlacz(const QString& wpis) = 0;
};

// NetworkManager through `nmcli` (the program may be another path: tests use a stand-in).
//   up:    nmcli connection up id <entry>          (started, not waited for)
//   state: nmcli -t -f NAME,STATE connection show --active
//   down:  nmcli connection down id <entry>
class PolaczeniaNmcli final : public PolaczeniaDialUp {
public:
    explicit PolaczeniaNmcli(QString program = QStringLiteral("nmcli"), int limitMs = 15000);
    bool wybierz(const QString& wpis) override;
    bool aktywne(const QString& wpis) override;
    bool rozlacz(const QString& wpis) override;
    // The names of the active connections in nmcli's terse output (":" separates the
    // fields; "\:" and "\\" are a colon and a backslash of a name).
    static QStringList aktywneZWyjscia(const QByteArray& wyjscie);
private:
    QString program_;
    int limitMs_;
};

// The connections in use; the program starts with nmcli.
PolaczeniaDialUp& polaczeniaDialUp();
void installPolaczeniaDialUp(std::unique_ptr<PolaczeniaDialUp> p);   // nullptr: nmcli

// Starts the dialler on ProgramTcp and remembers that this program dialled it.
void WywolajPolaczenie();
// True when the connection of ProgramTcp is up. A list that cannot be read shows
// "ERROR" and counts as not connected.
bool JestPolaczenie();
// Before a session over `tcp` (the medium of this transmission, whether the operator
// chose it or the settings gave it): true at once when ProgramTcp is empty, TCP is off
// or the session goes over the modem; otherwise, when the connection is down, `czekaj`
// shows the waiting window (which dials and polls); the answer is asked again after it.
bool ZapewnijPolaczenie(bool tcp, const std::function<void()>& czekaj);
// Hangs up the connection this program dialled (and forgets it); true when it went
// down. False when the program dialled nothing, the connection is already down, or the
// hang-up failed. Never throws.
bool RozlaczPolaczenie();
// The entry this program dialled and has not hung up yet ("" when none).
QString WybranePolaczenie();

} // namespace klient::transmisja
