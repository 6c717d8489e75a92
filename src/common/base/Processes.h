#pragma once
// Opening documents and links with the desktop, and starting programs.
#include <QString>
#include <QStringList>
#include <memory>

namespace klient {

class Processes {
public:
    virtual ~Processes() = default;
    // False when no program of the desktop took the document (none is installed for its
    // kind, or the desktop's opener itself is missing).
    virtual bool otworzDokument(const QString& sciezkaLubAdres) = 0;
    virtual bool uruchom(const QString& program, const QStringList& argumenty) = 0;
};

Processes& processes();
void installProcesses(std::unique_ptr<Processes> p);   // nullptr restores the desktop one

// Opens a file the program has written or keeps; when no program opens it, says so and
// where the file is, so that the operator can open it by hand. True: it was opened.
bool OtworzPlikLubPowiedz(const QString& plik);

} // namespace klient
