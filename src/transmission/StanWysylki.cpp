#include "transmission/StanWysylki.h"

#include "common/base/Dialogs.h"
#include "db/Polaczenie.h"
#include "db/Transakcja.h"


namespace klient::transmisja {

namespace {

qint64 liczba(db::Polaczenie& p, const QString& sql) {
    const QVariant v = p.wartosc(sql);
    return v.isNull() ? 0 : static_cast<qint64>(v.toDouble());
}

} // namespace

namespace {
const QString KluczWToku = QStringLiteral("Transmisja w toku");
} // namespace

qint64 TransmisjaWToku(db::Polaczenie& p) {
    return p.wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?"), {KluczWToku})
        .toString().trimmed().toLongLong();
}

void UstawTransmisjeWToku(db::Polaczenie& p, qint64 numer) {
    db::Transakcja t(p);
    p.wykonaj(QStringLiteral("DELETE FROM Parametry WHERE Parametr = ?"), {KluczWToku});
    if (numer > 0)
        p.wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"), {KluczWToku, QString::number(numer)});
    t.zatwierdz();
}

int RozliczWyslane(db::Polaczenie& p, qint64 numer) {
    int n = 0;
    for (const char* tabela : {"Przelewy", "Zlecenia"})
        n += p.wykonaj(QStringLiteral("UPDATE %1 SET Numer_transmisji = ?, Statut = 1 WHERE Numer_transmisji = -1 AND Wyslij = 1")
                           .arg(QLatin1String(tabela)),
                       {numer});
    return n;
}

void PaczkaBezOdpowiedzi(qint64 numer, int ile) {
    MsgBox(QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.\r\n"
                          "Wysłane w niej przelewy i zlecenia (%2) pozostają w realizacji; następna "
                          "transmisja potwierdzi je albo zwróci do kolejki.")
               .arg(numer)
               .arg(ile),
           Przyciski::OK, Ikona::Informacja);
}

void PoliczWysylane(db::Polaczenie& p, PrzebiegTransmisji& przebieg) {
    przebieg.przelewow = static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")));
    przebieg.zlecen = static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE Numer_transmisji = -1")));
}

WynikWysylki ZakonczWysylke(db::Polaczenie& p, const PrzebiegTransmisji& przebieg) {
    WynikWysylki w;
    db::Transakcja t(p);
    if (przebieg.pakietMogDotrzec && !przebieg.odpowiedzObrobiona && przebieg.numer > 0)
        w.wRealizacji = RozliczWyslane(p, przebieg.numer);
    for (const char* tabela : {"Przelewy", "Zlecenia"})
        w.doKolejki += p.wykonaj(
            QStringLiteral("UPDATE %1 SET Numer_transmisji = 0 WHERE Numer_transmisji = -1").arg(QLatin1String(tabela)), {});
    t.zatwierdz();
    return w;
}

} // namespace klient::transmisja
