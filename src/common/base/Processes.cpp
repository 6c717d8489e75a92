#include "common/base/Processes.h"

#include "common/base/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace klient {
namespace {

// How long the desktop's opener is given to say that it found no program. It hands the
// file over and ends at once where a desktop runs; without one it runs the program
// itself and ends only with it, so still running after this time means the file is open.
constexpr int CzasOtwierania = 3000;   // ms

class DesktopProcesses final : public Processes {
public:
    bool otworzDokument(const QString& s) override {
        const QUrl url = QFileInfo::exists(s) ? QUrl::fromLocalFile(s) : QUrl(s);
        auto* p = new QProcess;
        p->start(QStringLiteral("xdg-open"), {url.toString()});
        if (!p->waitForStarted()) {
            delete p;
            return false;
        }
        if (p->waitForFinished(CzasOtwierania)) {
            const bool otwarty = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
            delete p;
            return otwarty;
        }
        // The program runs under the opener: both are left to run, the object goes with them.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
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

bool OtworzPlikLubPowiedz(const QString& plik) {
    if (processes().otworzDokument(plik)) return true;
    MsgBox(QStringLiteral("Nie udało się otworzyć pliku: brak programu, który go pokaże.\r\nPlik jest tutaj:\r\n")
               + QDir::toNativeSeparators(QFileInfo(plik).absoluteFilePath()),
           Przyciski::OK, Ikona::Informacja);
    return false;
}

} // namespace klient
