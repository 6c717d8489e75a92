#include "common/base/Processes.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace klient {
namespace {
class DesktopProcesses final : public Processes {
public:
    bool otworzDokument(const QString& s) override {
        const QUrl url = QFileInfo::exists(s) ? QUrl::fromLocalFile(s) : QUrl(s);
        return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
    }
    bool uruchom(const QString& program, const QStringList& args) override {
        return QProcess::startDetached(program, args);
    }
};
std::unique_ptr<Processes>& slotProcesses() {
    static std::unique_ptr<Processes> p = std::make_unique<DesktopProcesses>();
    return p;
}
} // namespace

Processes& processes() { return *slotProcesses(); }
void installProcesses(std::unique_ptr<Processes> p) { slotProcesses() = p ? std::move(p) : std::make_unique<DesktopProcesses>(); }

} // namespace klient
