#pragma once
// What every file format of the program shares: the code page a file is written in, and
// a registry of the formats of one kind (transfer files, statement files) by name.
#include "common/base/Bledy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace klient {

// The code pages of the bank's files.
enum class StronaKodowa { Windows1250, Latin2, Mazovia };

QString dekoduj(const QByteArray& bajty, StronaKodowa strona);
QByteArray koduj(const QString& tekst, StronaKodowa strona);

// The formats of one kind, each once under its name, in the order they were added.
// F has nazwa() and filtr() (a file-dialog filter such as "Pliki tekstowe (*.txt)").
template <class F>
class RejestrFormatow {
public:
    // Adds a format; a second format of the same name is a programming error.
    void dodaj(std::unique_ptr<F> format) {
        if (znajdz(format->nazwa()))
            throw Blad(0, QStringLiteral("Format %1 jest już zarejestrowany").arg(format->nazwa()));
        formaty_.push_back(std::move(format));
    }
    // The format of that name, or nullptr.
    const F* znajdz(const QString& nazwa) const {
        for (const auto& f : formaty_)
            if (f->nazwa() == nazwa) return f.get();
        return nullptr;
    }
    std::vector<const F*> wszystkie() const {
        std::vector<const F*> w;
        for (const auto& f : formaty_) w.push_back(f.get());
        return w;
    }
    // The filters of every format for a file dialog, separated by ";;".
    QString filtry() const {
        QStringList l;
        for (const auto& f : formaty_) l << f->filtr();
        return l.join(QStringLiteral(";;"));
    }

private:
    std::vector<std::unique_ptr<F>> formaty_;
};

} // namespace klient
