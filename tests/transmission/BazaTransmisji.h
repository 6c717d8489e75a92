#pragma once
// The fixture of the session tests: a test database as the shared connection, scripted
// dialogs, the package the session sends and the answer the bank gives, and the
// services of the session scripted around them.
#include "BazaTestu.h"
#include "transmission/Sesja.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace klient::test {

inline QByteArray bajty(int n, int ziarno) {
    QByteArray b(n, '\0');
    quint32 x = static_cast<quint32>(ziarno) * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 16);
    }
    return b;
}

class BazaTransmisji : public BazaTestu {
protected:
    BazaTransmisji() : BazaTestu(OpcjeBazy{.dialogi = true}) {}
    void SetUp() override {
        BazaTestu::SetUp();
        uslugi.PakujAndSzyfruj = [this](int) {
            ++pakowan;
            QFile f(QDir(katalog()).filePath(QStringLiteral("$klient.lrq")));
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(paczka) == paczka.size();
        };
        uslugi.PrzygotowanieDanych = [this] {
            for (int i = 1; i <= 2; ++i)
                WstawWiersz(baza(), QStringLiteral("Przelewy"),
                            {{QStringLiteral("Numer_przelewu"), i}, {QStringLiteral("Wyslij"), 1},
                             {QStringLiteral("Numer_transmisji"), -1}, {QStringLiteral("Statut"), 1}});
            return true;
        };
        uslugi.ObrobDaneZwrotne = [this](const transmisja::KontekstObrobki& k) {
            QFile f(k.plikBanku);
            if (!f.open(QIODevice::ReadOnly)) return false;
            odebrana = f.readAll();
            return true;
        };
    }
    // Short deadlines and no pauses: a whole session takes well under a second.
    transmisja::UstawieniaSesji ustawienia(bool tcp) const {
        transmisja::UstawieniaSesji u;
        u.medium.tcp = tcp;
        u.medium.adresTcp = QStringLiteral("127.0.0.1");
        u.katalog = katalog();
        u.liczbaProb = 2;
        u.zwlokaProbyMs = 0;
        u.taktModemu = 5;
        u.taktTcp = 10;
        u.limitOdpowiedziModemu = 400;
        u.limitDzwonienia = 1500;
        u.limitNaglowka = 600;
        u.limitBanku = 800;
        u.limitKonca = 800;
        u.limitCiszyTcp = 600;
        u.pauzaPaczkiTcp = 0;
        u.pauzaKoncaTcp = 5;
        u.zwlokaObrobki = 5;
        u.pauzaRozlaczenia = 5;
        u.pauzaHangup = 30;
        u.powtorzenieKonca = 20;
        u.inicjacjaModemu = QStringLiteral("AT&F");
        u.telefony = QStringList{QStringLiteral("111"), QStringLiteral("222"), QString()};
        u.prefiksNaglowka = "TESTBANK";
        u.odpowiedzNaZrywam = "ODMOWAPRZYJETA";
        return u;
    }

    // Runs a session to its end; false when it did not end within the time.
    bool przeprowadz(transmisja::Sesja& s, transmisja::Sesja::Koniec& koniec, int ms = 15000) {
        QSignalSpy spy(&s, &transmisja::Sesja::zakonczona);
        if (!s.start() && spy.isEmpty()) return false;
        if (spy.isEmpty() && !spy.wait(ms)) return false;
        koniec = spy.first().first().value<transmisja::Sesja::Koniec>();
        return true;
    }

    // The numbers the two transfers of the package carry now.
    QList<qint64> numeryPrzelewow() {
        QList<qint64> w;
        auto z = baza().przygotuj(QStringLiteral("SELECT Numer_transmisji FROM Przelewy ORDER BY Numer_przelewu"));
        while (z.krok()) w << z.wartosc(0).toLongLong();
        return w;
    }

    transmisja::UslugiTransmisji uslugi;
    QByteArray paczka = bajty(3000, 1);
    QByteArray odpowiedz = bajty(2500, 2);
    QByteArray odebrana;
    int pakowan = 0;
};

} // namespace klient::test
