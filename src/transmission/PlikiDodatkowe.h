#pragma once
// Free files: any files the client sends the bank besides orders and mail. The files to
// send are rows of `TmpPliki` (Odebrane 0, the full path) zipped into `pliki.$$$` in the
// program directory, which every package carries until an answer confirms it went out.
// Viewing an archived transmission lists the files of the free-file archive inside its
// archive copy (`pliki.$$$` sent, `bpliki.$$$` received) as rows with Odebrane 1.
#include <QString>
#include <QStringList>
#include <functional>

namespace klient::db { class Polaczenie; }

namespace klient::transmisja {

using Spakuj = std::function<int(const QString& archiwum, const QString& pliki)>;
using Rozpakuj = std::function<int(const QString& archiwum, const QString& katalog)>;
// The bridge library's ab_zip and ab_unzip (1 or more is success).
int SpakujLorq(const QString& archiwum, const QString& pliki);
int RozpakujLorq(const QString& archiwum, const QString& katalog);

// Adding a file to send; nothing is shown.
enum class Dodanie { Dodano, ZaDlugaSciezka, BrakPliku, JuzJest };
Dodanie DodajPlikDoWyslania(db::Polaczenie& p, const QString& sciezka);
// The files to send, in name order.
QStringList PlikiDoWyslania(db::Polaczenie& p);
// The zip list of the files: full paths joined by "|".
QString SpecyfikacjaPlikow(const QStringList& pliki);
// Rebuilds the archive from the list; an empty list deletes it. The zip's own result
// is not examined: a failed zip leaves no archive and the next package no free files.
void ZbudujArchiwumPlikow(db::Polaczenie& p, const QString& archiwum, const Spakuj& spakuj = SpakujLorq);

// The view of an archived transmission: the archive copy is opened (deciphered when it
// is kept enciphered) into `katalogRoboczy`, its inner free-file archive extracted into
// `katalogRoboczy/1`, and the names found there replace the viewed rows of `TmpPliki`.
enum class Podglad { Gotowy, BladArchiwum, BrakDanych };
struct WynikPodgladu {
    Podglad stan = Podglad::BladArchiwum;
    QString archiwumWewnetrzne;   // the inner archive (Gotowy, BrakDanych)
};
WynikPodgladu PrzygotujPodglad(db::Polaczenie& p, const QString& archiwum, bool odebrane,
                               const QString& katalogRoboczy, const Rozpakuj& rozpakuj = RozpakujLorq);

} // namespace klient::transmisja
