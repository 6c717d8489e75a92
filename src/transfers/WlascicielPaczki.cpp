/*
 * Keeps one row of Parametry that tells who marked the rows at -1. NowaPaczka writes it before a
 * package is marked, the two checks compare it with this terminal and with the lock attempt held
 * now, and WycofajPaczke or PaczkaRozliczona removes it.
 */
#include "transfers/WlascicielPaczki.h"

#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"
#include "transfers/Blokada.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace klient::przelewy {

namespace {

const QString KluczWlasciciela = QStringLiteral("Paczka w przygotowaniu");

struct Wlasciciel {
    bool zapisany = false;
    QString terminal;
    QString proba;
};

// The value is two words, terminal and attempt: "ab12 x7" gives terminal "ab12" and attempt "x7".
// A missing row or a blank value counts as no owner; a single word leaves the attempt empty.
Wlasciciel wlasciciel(db::Polaczenie& p) {
    Wlasciciel w;
    const QVariant v = p.wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?"), {KluczWlasciciela});
    if (v.isNull()) return w;
    const QStringList czesci = v.toString().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    w.zapisany = !czesci.isEmpty();
    w.terminal = czesci.value(0);
    w.proba = czesci.value(1);
    return w;
}

int doKolejki(db::Polaczenie& p) {
    int n = 0;
    for (const char* tabela : {"Przelewy", "Zlecenia"})
        n += p.wykonaj(QStringLiteral("UPDATE %1 SET Numer_transmisji = 0 WHERE Numer_transmisji = -1").arg(QLatin1String(tabela)), {});
    return n;
}

} // namespace

QString TenTerminal() {
    const QFileInfo katalog(G().KatalogProgramu);
    // The canonical path gives one digest for a folder reached through different links; it is
    // empty for a path that does not exist, hence the absolute one.
    const QString miejsce = katalog.canonicalFilePath().isEmpty() ? katalog.absoluteFilePath() : katalog.canonicalFilePath();
    const QByteArray skrot = QCryptographicHash::hash((host().nazwaKomputera() + QLatin1Char('\n') + miejsce).toUtf8(),
                                                      QCryptographicHash::Sha256);
    return QString::fromLatin1(skrot.toHex().left(16));
}

bool PaczkaTejProby(db::Polaczenie& p) {
    const Wlasciciel w = wlasciciel(p);
    const QString proba = ProbaBlokady();
    return w.zapisany && !proba.isEmpty() && w.proba == proba && w.terminal == TenTerminal();
}

bool PaczkaTegoTerminala(db::Polaczenie& p) {
    const Wlasciciel w = wlasciciel(p);
    if (!w.zapisany) return true;
    if (w.terminal != TenTerminal()) return false;
    const QString proba = ProbaBlokady();
    if (!proba.isEmpty()) return true;   // held here: no other attempt of the database lives
    // Without the lock here, the recorded attempt may still be running in another instance of this
    // terminal, unless it has no name or the lock is free.
    return w.proba.isEmpty() || BlokadaWolna();
}

void NowaPaczka(db::Polaczenie& p) {
    db::Transakcja t(p);
    // Under the lock held here, or with the lock free, no other attempt is alive.
    if (ProbaBlokady().isEmpty() && !PaczkaTegoTerminala(p) && !BlokadaWolna())
        throw BladBazy(-1, QStringLiteral("Uwaga opcja uruchomiona na innym komputerze"), QStringLiteral("Przelewy"));
    // Old rows go back before the new owner is written, in one transaction, so the record never
    // covers rows of an earlier attempt.
    doKolejki(p);
    ZapiszParametrNa(p, KluczWlasciciela, TenTerminal() + QLatin1Char(' ') + ProbaBlokady());
    t.zatwierdz();
}

int WycofajPaczke(db::Polaczenie& p) {
    db::Transakcja t(p);
    // Zero therefore means either no marked rows or a package of another owner, which is left
    // untouched.
    if (!PaczkaTegoTerminala(p)) return 0;
    const int n = doKolejki(p);
    PaczkaRozliczona(p);
    t.zatwierdz();
    return n;
}

void PaczkaRozliczona(db::Polaczenie& p) {
    p.wykonaj(QStringLiteral("DELETE FROM Parametry WHERE Parametr = ?"), {KluczWlasciciela});
}

} // namespace klient::przelewy
