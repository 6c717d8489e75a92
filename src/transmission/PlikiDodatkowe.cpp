/*
 * Keeps the list of free files in `TmpPliki`, packs the waiting ones into an archive and unpacks
 * an archived transmission for viewing. The Odebrane column splits the table: rows with 0 are the
 * outgoing list, rows with 1 the names found by the last completed view, and neither path changes
 * the other's rows. Packing and unpacking go through function arguments that default to the bridge
 * wrappers.
 */
#include "transmission/PlikiDodatkowe.h"

#include "common/base/Funkcje.h"
#include "common/base/Kursor.h"
#include "common/base/Lorq32.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "common/ArchiwumPakietow.h"

#include <QDir>
#include <QFile>

namespace klient::transmisja {

// The cast keeps the low 16 bits as a signed number, so a result of 65535 reads as -1, below the 1
// that marks success.
int SpakujLorq(const QString& archiwum, const QString& pliki) {
    return static_cast<qint16>(lorq32::ab_zip(QFile::encodeName(archiwum).constData(), QFile::encodeName(pliki).constData()));
}

int RozpakujLorq(const QString& archiwum, const QString& katalog) {
    return static_cast<qint16>(
        lorq32::ab_unzip(QFile::encodeName(archiwum).constData(), QFile::encodeName(katalog).constData()));
}

Dodanie DodajPlikDoWyslania(db::Polaczenie& p, const QString& sciezka) {
    // Length is tested before existence, so a path of 51 characters gives ZaDlugaSciezka whether
    // or not the file is there.
    if (sciezka.size() > 50) return Dodanie::ZaDlugaSciezka;
    if (!QFileInfo(sciezka).isFile()) return Dodanie::BrakPliku;
    if (p.wartosc(QStringLiteral("SELECT COUNT(*) FROM TmpPliki WHERE Odebrane = 0 AND Plik = ?"), {sciezka}).toInt() > 0)
        return Dodanie::JuzJest;
    p.wykonaj(QStringLiteral("INSERT INTO TmpPliki (Plik, Odebrane) VALUES (?, 0)"), {sciezka});
    return Dodanie::Dodano;
}

QStringList PlikiDoWyslania(db::Polaczenie& p) {
    db::Recordset rs;
    rs.Open(p, QStringLiteral("SELECT Plik FROM TmpPliki WHERE Odebrane = 0 ORDER BY Plik"), {}, true);
    QStringList w;
    for (; !rs.Eof(); rs.MoveNext()) w << rs.tekst(QStringLiteral("Plik"));
    return w;
}

QString SpecyfikacjaPlikow(const QStringList& pliki) { return pliki.join(QLatin1Char('|')); }

void ZbudujArchiwumPlikow(db::Polaczenie& p, const QString& archiwum, const Spakuj& spakuj) {
    const QStringList pliki = PlikiDoWyslania(p);
    UsunPlik(archiwum);
    if (pliki.isEmpty()) return;
    spakuj(archiwum, SpecyfikacjaPlikow(pliki));
}

WynikPodgladu PrzygotujPodglad(db::Polaczenie& p, const QString& archiwum, bool odebrane, const QString& katalogRoboczy,
                               const Rozpakuj& rozpakuj) {
    WynikPodgladu w;
    UtworzKatalogPrywatny(katalogRoboczy);
    UsunPliki(katalogRoboczy);
    const QString zip = QDir(katalogRoboczy).filePath(QStringLiteral("kopia.zip"));
    OdczytajZArchiwum(archiwum, zip);
    const int wynik = rozpakuj(zip, katalogRoboczy);
    // The copy is removed whatever the result was; the return below then leaves `stan` at its
    // default, BladArchiwum.
    QFile::remove(zip);
    if (wynik < 1) return w;
    w.archiwumWewnetrzne = QDir(katalogRoboczy).filePath(odebrane ? QStringLiteral("bpliki.$$$") : QStringLiteral("pliki.$$$"));
    const QString podkatalog = QDir(katalogRoboczy).filePath(QStringLiteral("1"));
    UtworzKatalogPrywatny(podkatalog);
    UsunPliki(podkatalog);
    if (!QFile::exists(w.archiwumWewnetrzne) || rozpakuj(w.archiwumWewnetrzne, podkatalog) < 1) {
        w.stan = Podglad::BrakDanych;
        return w;
    }
    // One transaction covers the delete and the inserts, so the viewed rows change as a whole. The
    // names are cut to 50 characters.
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("DELETE FROM TmpPliki WHERE Odebrane = 1"));
    for (const QString& n : QDir(podkatalog).entryList(QDir::Files, QDir::Name))
        p.wykonaj(QStringLiteral("INSERT INTO TmpPliki (Plik, Odebrane) VALUES (?, 1)"), {n.left(50)});
    t.zatwierdz();
    w.stan = Podglad::Gotowy;
    return w;
}

} // namespace klient::transmisja
