#pragma once
// Another terminal of a bench, in a process of its own: the program folder beside the
// database, a connection of its own, and a file where it notes what it did.
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <chrono>

namespace klient::bench {

inline qint64 mikrosekundy() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Terminal {
    db::Polaczenie p;
    QFile plik;
    QTextStream out;
    Terminal(const QString& baza, const QString& wyjscie) : plik(wyjscie) {
        G().KatalogProgramu = QFileInfo(baza).absolutePath();
        p.otworz(baza, "klucz");
        if (plik.open(QIODevice::WriteOnly)) out.setDevice(&plik);
    }
    bool otwarty() const { return plik.isOpen(); }
};

} // namespace klient::bench
