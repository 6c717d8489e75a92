#pragma once
// Identity of this workstation: computer name, IP address and the system user's name.
#include <QString>
#include <memory>

namespace klient {

class Host {
public:
    virtual ~Host() = default;
    virtual QString nazwaKomputera() const = 0;
    virtual QString adresIP() const = 0;       // first non-loopback IPv4 address, "" when none
    virtual QString nazwaUzytkownika() const = 0;
};

class FixedHost final : public Host {
public:
    FixedHost(QString komputer, QString ip, QString user)
        : komputer_(std::move(komputer)), ip_(std::move(ip)), user_(std::move(user)) {}
    QString nazwaKomputera() const override { return komputer_; }
    QString adresIP() const override { return ip_; }
    QString nazwaUzytkownika() const override { return user_; }
private:
    QString komputer_, ip_, user_;
};

Host& host();
void installHost(std::unique_ptr<Host> h);   // nullptr restores the real one

} // namespace klient
