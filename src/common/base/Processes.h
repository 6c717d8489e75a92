#pragma once
// Opening documents and links with the desktop, and starting programs.
#include <QString>
#include <QStringList>
#include <memory>

namespace klient {

class Processes {
public:
    virtual ~Processes() = default;
    virtual bool otworzDokument(const QString& sciezkaLubAdres) = 0;
    virtual bool uruchom(const QString& program, const QStringList& argumenty) = 0;
};

Processes& processes();
void installProcesses(std::unique_ptr<Processes> p);   // nullptr restores the desktop one

} // namespace klient
