/*
 * Asks the system anew at each call and keeps no answer. One slot for the whole process holds the
 * current Host, made at first use, and host() returns a reference into it. installHost() destroys
 * the object it replaces, so a reference taken earlier must not be used afterwards.
 */
#include "common/base/Host.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QtGlobal>

namespace klient {
namespace {
class SystemHost final : public Host {
public:
    QString nazwaKomputera() const override { return QHostInfo::localHostName(); }
    QString adresIP() const override {
        for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
            const auto f = nic.flags();
            // An interface can be up without running, as with an unplugged cable, so both flags
            // are asked for.
            if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& e : nic.addressEntries())
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    return e.ip().toString();
        }
        return {};
    }
    QString nazwaUzytkownika() const override {
        QString u = qEnvironmentVariable("USER");
        if (u.isEmpty()) u = qEnvironmentVariable("LOGNAME");
        return u;
    }
};
std::unique_ptr<Host>& slotHost() {
    static std::unique_ptr<Host> h = std::make_unique<SystemHost>();
    return h;
}
} // namespace

Host& host() { return *slotHost(); }
void installHost(std::unique_ptr<Host> h) { slotHost() = h ? std::move(h) : std::make_unique<SystemHost>(); }

} // namespace klient
