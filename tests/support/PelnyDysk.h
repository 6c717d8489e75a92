#pragma once
// A folder whose disk a test fills up and frees again. Where the test may mount a file
// system (it runs as root), the folder is a small tmpfs of its own, mounted in the test
// process's own mount namespace (gone with the process however it ends), and the disk is
// really full: every writer of the program meets what it meets on a full disk. Elsewhere
// the file writer's test switch (awariaZapisuW) makes every write, flush and commit of a
// file below the folder fail as a full disk does, in the program and the bridge library.
#include <QString>

namespace klient::test {

class PelnyDysk {
public:
    // Makes the folder (it must not exist yet) and mounts it when it can; `wezly`: at most
    // so many files and folders on it, the folder itself among them (0: no limit of its own).
    explicit PelnyDysk(QString folder, qint64 rozmiar = 8 << 20, int wezly = 0);
    ~PelnyDysk();
    PelnyDysk(const PelnyDysk&) = delete;
    PelnyDysk& operator=(const PelnyDysk&) = delete;

    void zapelnij();
    void zwolnij();
    // True when the folder is a file system of its own.
    bool prawdziwy() const { return zamontowany_; }

private:
    QString folder_;
    bool zamontowany_ = false;
    bool pelny_ = false;
};

// The switch's text that fails every write below the folder.
QByteArray awariaFolderu(const QString& folder);

} // namespace klient::test
