/*
 * Reserves a transmission number by taking the highest number found in the tables, the settings
 * and the archive file names, adding one and storing the result. Reading and storing share one
 * transaction, which ends before the number is handed out.
 */
#include "common/NumerTransmisji.h"

#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace klient {

namespace {

const QString KluczOstatniegoNumeru = QStringLiteral("Ostatni numer transmisji");
// The key an earlier numbering of the packing kept its last number under.
const QString KluczDawny = QStringLiteral("Ostatnia transmisja");

// Reads k12.zip, or B12.ZIP, as 12 and keeps the largest; with no matching file or no folder the
// result is 0.
qint64 najwyzszyNumerKopii() {
    static const QRegularExpression wzor(QStringLiteral("^[kb](\\d+)\\.zip$"), QRegularExpression::CaseInsensitiveOption);
    qint64 n = 0;
    const QStringList pliki = QDir(QDir(G().KatalogProgramu).filePath(QStringLiteral("archiwum"))).entryList(QDir::Files);
    for (const QString& plik : pliki)
        if (const auto m = wzor.match(plik); m.hasMatch()) n = std::max(n, m.captured(1).toLongLong());
    return n;
}

// MAX over an empty table is NULL and a missing setting has no value: both count as 0 and cannot
// raise the maximum.
qint64 liczbaNumeruZBazy(db::Polaczenie& p, const QString& sql, const QVariantList& parametry = {}) {
    const QVariant v = p.wartosc(sql, parametry);
    return v.isNull() ? 0 : static_cast<qint64>(v.toString().trimmed().toDouble());
}

} // namespace

qint64 NowyNumerTransmisji(db::Polaczenie& p) {
    db::Transakcja t(p);
    const QString ustawienie = QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?");
    // If `Transmisje` ends at 41 and the archive holds k45.zip, with all other sources lower, the
    // result is 46.
    const qint64 n = std::max({liczbaNumeruZBazy(p, QStringLiteral("SELECT MAX(Numer_transmisji) FROM Transmisje")),
                               liczbaNumeruZBazy(p, QStringLiteral("SELECT MAX(Numer_transmisji) FROM Przelewy")),
                               liczbaNumeruZBazy(p, QStringLiteral("SELECT MAX(Numer_transmisji_2) FROM Przelewy")),
                               liczbaNumeruZBazy(p, QStringLiteral("SELECT MAX(Numer_transmisji) FROM Zlecenia")),
                               liczbaNumeruZBazy(p, ustawienie, {KluczOstatniegoNumeru}),
                               liczbaNumeruZBazy(p, ustawienie, {KluczDawny}), najwyzszyNumerKopii()}) +
                      1;
    if (p.wartosc(ustawienie, {KluczOstatniegoNumeru}).isValid())
        p.wykonaj(QStringLiteral("UPDATE Parametry SET Wartosc = ? WHERE Parametr = ?"), {QString::number(n), KluczOstatniegoNumeru});
    else
        p.wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"), {KluczOstatniegoNumeru, QString::number(n)});
    t.zatwierdz();
    // Set after the commit, so an error thrown earlier leaves the global number as it was.
    G().NumerBiezacejTransmisji = static_cast<double>(n);
    return n;
}

} // namespace klient
