#pragma once
// What one processing of the bank's answer carries from step to step: the connection,
// the program directory, the transmission's number and the bank's stamp, the progress
// target of the running step, and what the importers report back (counters, texts,
// flags, notices).
#include "common/base/KomunikatyPoZapisie.h"
#include "db/Polaczenie.h"

#include <QDate>
#include <QList>
#include <QString>

namespace klient::zwrotne {

// Where the processing shows itself: the status text, the processing bar (0..100) and
// the line counter of the running importer. Each call may let window events run.
class Postep {
public:
    virtual ~Postep() = default;
    virtual void status(const QString& tekst) { (void)tekst; }
    virtual void pasek(int wartosc) { (void)wartosc; }
    virtual void licznik(const QString& tekst) { (void)tekst; }
};

// What the importers hand back to the driver; kept apart so that a step that fails
// (and whose writes are rolled back) leaves no counts behind.
struct WynikiObrobki {
    int przelewyZrealizowane = 0;
    int przelewyOdrzucone = 0;
    int zleceniaZrealizowane = 0;
    int zleceniaOdrzucone = 0;
    bool odebranoWyciagi = false;
    bool wyslanoPliki = false;
    bool odebranoPliki = false;
    QString pocztaZBanku;
    QString tabelaKursow;
    QString tabelaGieldowa;
    QString komunikatyObrobki;
    // Accounts (NrRach) the balances file listed: their statement requests are done
    // once their history is stored.
    QList<qint64> rachunkiZPliku;
};

struct StanObrobki {
    StanObrobki(db::Polaczenie& b, Postep& p) : baza(b), postep(p) {}

    db::Polaczenie& baza;
    Postep& postep;
    QString katalogProgramu;
    qint64 numerTransmisji = 0;
    QDate dataTransmisji{2000, 1, 1};
    QString czasTransmisji = QStringLiteral("01:01:01");
    bool ponownie = false;   // a stored answer processed again
    int celPostepu = 0;
    int wartoscPaska = 0;
    WynikiObrobki wyniki;
    // The boxes of the running step: shown once its transaction is committed.
    KomunikatyPoZapisie komunikaty;

    // The program directory's file `wzgledna` ("we/rachiban.lrq").
    QString sciezka(const QString& wzgledna) const { return katalogProgramu + QLatin1Char('/') + wzgledna; }
    void ustawPasek(int wartosc) {
        wartoscPaska = wartosc;
        postep.pasek(wartosc);
    }
    // Line n of `ile`: the bar moves from `start` towards the step's target and the
    // counter shows the word and the line's number.
    void linia(const QString& slowo, qint64 n, qint64 ile, int start) {
        if (ile > 0) ustawPasek(start + static_cast<int>(static_cast<double>(n) / static_cast<double>(ile) * (celPostepu - start)));
        postep.licznik(slowo + QString::number(n));
    }
    void dopiszKomunikat(const QString& tekst) { wyniki.komunikatyObrobki += tekst + QStringLiteral("\r\n"); }
};

// The caption before every importer's name in the error log.
inline QString etykieta(const QString& procedura) { return QStringLiteral("Transmisja danych") + procedura; }

} // namespace klient::zwrotne
