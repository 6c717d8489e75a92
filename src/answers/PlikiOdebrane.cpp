/*
 * Sorts the loose files an answer left in `we`: statements move to `jpk`, texts go into the
 * results for display later, and the bulletin and the enciphered package go to `archiwum`.
 * SprawdzPlikiOdebrane does it in one pass and shares the results, the notices and the connection
 * through StanObrobki. A file that is absent is simply passed over, so the pass can be repeated
 * after a stop. Nothing is deleted from its old place until its copy exists.
 */
#include "answers/PlikiOdebrane.h"

#include "answers/Pola.h"
#include "common/ArchiwumPakietow.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace klient::zwrotne {

namespace {

// A missing file and an empty one give the same empty text, so the caller leaves the result it
// already holds unchanged.
QString tekstPliku(const QString& sciezka) {
    if (!JestPlik(sciezka, false)) return {};
    return MazoviaNaWindows(TrescPliku(sciezka));
}

// Copies over an existing file of that name, which stays as it was until the copy is
// whole and read back; then deletes the source (read-only too).
void skopiujIUsun(const QString& z, const QString& doPliku) {
    // The order matters: the source goes last, since a failed write or check throws before it and
    // leaves the only good copy in place.
    UtworzKatalogPrywatny(QFileInfo(doPliku).absolutePath());
    const QByteArray tresc = TrescPliku(z);
    ZapiszCalyPlik(doPliku, tresc, true);
    SprawdzZapisany(doPliku, tresc);
    QFile::setPermissions(z, QFile::permissions(z) | QFile::WriteOwner);
    QFile::remove(z);
}

} // namespace

QString WolnaNazwa(const QString& katalog, const QString& nazwa) {
    const QDir d(katalog);
    if (!d.exists(nazwa)) return d.filePath(nazwa);
    const QFileInfo fi(nazwa);
    // The number goes before the last suffix only: `JPK_1.2.xml` has the stem `JPK_1.2` and the
    // suffix `xml`, so the first name tried is `JPK_1.2_1.xml`. A name without a suffix gets no
    // trailing dot.
    const QString rdzen = fi.completeBaseName();
    const QString rozszerzenie = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int i = 1;; ++i) {
        const QString inna = QStringLiteral("%1_%2%3").arg(rdzen).arg(i).arg(rozszerzenie);
        if (!d.exists(inna)) return d.filePath(inna);
    }
}

void SprawdzPlikiOdebrane(StanObrobki& s, bool ponownie) {
    const QString jpk = s.sciezka(QStringLiteral("jpk"));
    int przeniesione = 0;
    for (const QString& plik : ListaPlikow(s.sciezka(QStringLiteral("we/JPK_*.xml")))) {
        UtworzKatalogPrywatny(jpk);
        // QFile::rename does not overwrite an existing file, so a free name is found first; a
        // failure after that is a real one and stops the step.
        const QString cel = WolnaNazwa(jpk, QFileInfo(plik).fileName());
        if (!QFile::rename(plik, cel)) throw BladPliku(75, QStringLiteral("Nie można przenieść pliku ") + plik + QStringLiteral(" do ") + cel);
        ++przeniesione;
    }
    if (przeniesione > 0)
        s.komunikaty.dodaj(QStringLiteral("Pobrano nowe wyciągi JPK i umieszczonow w katalogu ") + s.katalogProgramu +
                               QStringLiteral("/jpk/"),
                           Przyciski::OK, Ikona::Informacja);

    if (const QString t = tekstPliku(s.sciezka(QStringLiteral("we/do_klien.mem"))); !t.isEmpty()) s.wyniki.pocztaZBanku = t;
    if (const QString t = tekstPliku(s.sciezka(QStringLiteral("we/tabela.dbf"))); !t.isEmpty()) s.wyniki.tabelaKursow = t;
    if (const QString t = tekstPliku(s.sciezka(QStringLiteral("we/gielda.txt"))); !t.isEmpty()) s.wyniki.tabelaGieldowa = t;
    if (JestPlik(s.sciezka(QStringLiteral("we/bpliki.$$$")), false)) s.wyniki.odebranoPliki = true;

    if (!ponownie && JestPlik(s.sciezka(QStringLiteral("wy/pliki.$$$")), false)) {
        s.baza.wykonaj(QStringLiteral("DELETE FROM TmpPliki WHERE Odebrane = 0"));
        UsunPlik(s.sciezka(QStringLiteral("pliki.$$$")));
        UsunPlik(s.sciezka(QStringLiteral("wy/pliki.$$$")));
        s.wyniki.wyslanoPliki = true;
        // The package's archive is gone now: the row keeps that it went, should the
        // processing stop before the row is completed.
        s.baza.wykonaj(QStringLiteral("UPDATE Transmisje SET Pliki_wy = 1 WHERE Numer_transmisji = ?"), {s.numerTransmisji});
    }
    // The answer's package: its enciphered copy was kept when it was unpacked.
    const QString bank = s.sciezka(QStringLiteral("$bank.lrq"));
    if (JestPlik(bank, false)) {
        const QString kopia = s.sciezka(QStringLiteral("archiwum/b%1.zip").arg(s.numerTransmisji));
        // A copy already in the archive is never replaced. The package is removed only after this
        // block, so it cannot go before a copy of it exists.
        if (!JestPlik(kopia, false)) {
            UtworzKatalogPrywatny(s.sciezka(QStringLiteral("archiwum")));
            ZapiszWArchiwum(bank, kopia);
        }
        UsunPlik(bank);
    }
    const QString biuletyn = s.sciezka(QStringLiteral("we/procenty.mem"));
    if (JestPlik(biuletyn, false)) skopiujIUsun(biuletyn, s.sciezka(QStringLiteral("archiwum/biuletyn.dat")));
    if (!ponownie) UsunPlik(s.sciezka(QStringLiteral("$klient.lrq")));
}

} // namespace klient::zwrotne
