#include "transmission/StanWysylki.h"

#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"

#include <algorithm>

namespace klient::transmisja {

namespace {

const QString KluczNumeru = QStringLiteral("Ostatni numer transmisji");

qint64 liczba(db::Polaczenie& p, const QString& sql, const QVariantList& parametry = {}) {
    const QVariant v = p.wartosc(sql, parametry);
    return v.isNull() ? 0 : static_cast<qint64>(v.toDouble());
}

} // namespace

qint64 NowyNumerTransmisji(db::Polaczenie& p) {
    db::Transakcja t(p);
    qint64 n = std::max({liczba(p, QStringLiteral("SELECT MAX(Numer_transmisji) FROM Transmisje")),
                         liczba(p, QStringLiteral("SELECT MAX(Numer_transmisji) FROM Przelewy")),
                         liczba(p, QStringLiteral("SELECT MAX(Numer_transmisji_2) FROM Przelewy")),
                         liczba(p, QStringLiteral("SELECT MAX(Numer_transmisji) FROM Zlecenia"))});
    const QVariant zapisany = p.wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?"), {KluczNumeru});
    n = std::max(n, static_cast<qint64>(zapisany.toString().trimmed().toLongLong())) + 1;
    if (zapisany.isNull())
        p.wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"), {KluczNumeru, QString::number(n)});
    else
        p.wykonaj(QStringLiteral("UPDATE Parametry SET Wartosc = ? WHERE Parametr = ?"), {QString::number(n), KluczNumeru});
    t.zatwierdz();
    G().NumerBiezacejTransmisji = static_cast<double>(n);
    return n;
}

void PoliczWysylane(db::Polaczenie& p, PrzebiegTransmisji& przebieg) {
    przebieg.przelewow = static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")));
    przebieg.zlecen = static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE Numer_transmisji = -1")));
}

WynikWysylki ZakonczWysylke(db::Polaczenie& p, const PrzebiegTransmisji& przebieg) {
    WynikWysylki w;
    db::Transakcja t(p);
    if (przebieg.pakietMogDotrzec && !przebieg.odpowiedzObrobiona && przebieg.numer > 0) {
        for (const char* tabela : {"Przelewy", "Zlecenia"})
            w.wRealizacji += p.wykonaj(QStringLiteral("UPDATE %1 SET Numer_transmisji = ?, Statut = 1 "
                                                      "WHERE Numer_transmisji = -1 AND Wyslij = 1")
                                           .arg(QLatin1String(tabela)),
                                       {przebieg.numer});
    }
    for (const char* tabela : {"Przelewy", "Zlecenia"})
        w.doKolejki += p.wykonaj(
            QStringLiteral("UPDATE %1 SET Numer_transmisji = 0 WHERE Numer_transmisji = -1").arg(QLatin1String(tabela)), {});
    t.zatwierdz();
    return w;
}

} // namespace klient::transmisja
