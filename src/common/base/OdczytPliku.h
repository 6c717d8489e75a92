#pragma once
// Reading a file the operator chose or one in a folder that others may write: opened by
// OtworzDoOdczytu (PlikWspolny.h), so that what another user put at its name (a link to
// somebody's private file, a pipe, a folder) is neither read nor waited for, and a refusal
// names the file and says why.
#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace klient {

// A file refused or not opened by OtworzDoOdczytu: "Nie można odczytać pliku …: " and why, in
// the operator's words. `blad`: its errno; `obce`: the link that was not followed.
QString OpisOdmowyOdczytu(const QString& sciezka, int blad, const QString& obce = QString());

// The file's descriptor (the caller closes it). Throws BladPliku(`kod`, the text of
// OpisOdmowyOdczytu, `zrodlo`) when the file is refused.
int DeskryptorDoOdczytu(const QString& sciezka, int kod, const QString& zrodlo);

// A file opened by DeskryptorDoOdczytu and held while it lives, for a library that takes a
// name: it is given the descriptor's own name (/proc/self/fd/N), which what another user puts
// at the file's name meanwhile does not change.
class OtwartyDoOdczytu {
public:
    OtwartyDoOdczytu(const QString& sciezka, int kod, const QString& zrodlo);
    ~OtwartyDoOdczytu();
    OtwartyDoOdczytu(const OtwartyDoOdczytu&) = delete;
    OtwartyDoOdczytu& operator=(const OtwartyDoOdczytu&) = delete;
    QByteArray nazwaDeskryptora() const;

private:
    int fd_ = -1;
};

// `f` opened on the file (it closes the descriptor). Throws BladPliku(`kod`, the text of
// OpisOdmowyOdczytu, `zrodlo`) when the file is refused.
void OtworzPlikDoOdczytu(QFile& f, const QString& sciezka, int kod, const QString& zrodlo);

// The whole file, opened as above; a failed read throws too.
QByteArray CzytajPlik(const QString& sciezka, int kod, const QString& zrodlo);

// As CzytajPlik; nothing where the name holds nothing (no such file, no such folder).
std::optional<QByteArray> CzytajPlikJesliJest(const QString& sciezka, int kod, const QString& zrodlo);

// Whether the file is there to be read; when it is not and `pokazKomunikat`, the operator is
// told: "Brak pliku …" where there is nothing of that name, else why it is refused.
bool PlikDoOdczytu(const QString& sciezka, bool pokazKomunikat);

} // namespace klient
