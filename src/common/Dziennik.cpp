#include "common/Dziennik.h"

#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"

namespace klient {
namespace {

constexpr int DlugoscTresci = 80;     // Tresc is fixed-width text of 80
constexpr int DlugoscIP = 15;
constexpr int DlugoscKomputera = 30;

// Length of the next piece: the whole text when it fits, else up to the last blank of
// positions 52..81 (1-based), else a hard cut after 80 characters.
qsizetype dlugoscKawalka(const QString& t) {
    if (t.size() <= DlugoscTresci) return t.size();
    for (qsizetype p = DlugoscTresci + 1; p >= 52; --p)
        if (t.at(p - 1) == QLatin1Char(' ')) return p - 1;
    return DlugoscTresci;
}

} // namespace

qint64 SumaKontrolna(int numerOperatora, const QString& dataMMddyyyy, const QString& czas, const QString& tresc,
                     const QString& ip, const QString& komputer) {
    // A wide sum: a long computer name or text of high codes must not overflow and
    // cost the row.
    qint64 suma = 0;
    const QByteArray b = doWin1250(QString::number(numerOperatora) + dataMMddyyyy + czas + tresc + ip + komputer);
    for (const char c : b) suma += static_cast<unsigned char>(c);
    return suma;
}

namespace {

// Writes the pieces of the cleaned text; failures are thrown.
void zapiszKawalki(db::Polaczenie& p, QString& tekst, const QString& czas) {
    Globalne& g = G();
    if (g.KomputerStanowiska.size() > DlugoscKomputera) g.KomputerStanowiska.truncate(DlugoscKomputera);
    if (g.IPStanowiska.size() > DlugoscIP) g.IPStanowiska.truncate(DlugoscIP);
    // The journal window opens it again with its refresh.
    if (db::Env().rsdatDziennik().otwarty()) db::Env().rsdatDziennik().Close();
    const QStringList kolumnyDziennika = p.kolumny(QStringLiteral("Dziennik"));
    while (!tekst.isEmpty()) {
        const qsizetype dl = dlugoscKawalka(tekst);
        const QString kawalek = tekst.left(dl);
        const QDate dzis = Dzis();
        const qint64 mac2 = SumaKontrolna(g.NumerOperatora, dzis.toString(QStringLiteral("MM-dd-yyyy")), czas, kawalek,
                                          g.IPStanowiska, g.KomputerStanowiska);
        QString kolumnyWiersza = QStringLiteral("Operator, Data, Czas, Tresc");
        QVariantList wartosci{static_cast<int>(g.NumerOperatora), dzis, czas,
                              kawalek.leftJustified(DlugoscTresci, QLatin1Char(' '))};
        // A database still being migrated has a journal without the workstation
        // columns: its early lines are written without them.
        for (const auto& [kolumna, wartosc] : {std::pair<QString, QVariant>{QStringLiteral("IP"), g.IPStanowiska},
                                               {QStringLiteral("Mac2"), QString::number(mac2)},
                                               {QStringLiteral("Komputer"), g.KomputerStanowiska}}) {
            if (!kolumnyDziennika.contains(kolumna, Qt::CaseInsensitive)) continue;
            kolumnyWiersza += QStringLiteral(", ") + kolumna;
            wartosci << wartosc;
        }
        QString znaki = QStringLiteral("?");
        for (int i = 1; i < wartosci.size(); ++i) znaki += QStringLiteral(", ?");
        p.wykonaj(
            QStringLiteral("INSERT INTO Dziennik (") + kolumnyWiersza + QStringLiteral(") VALUES (") + znaki + QLatin1Char(')'),
            wartosci);
        tekst = PrzytnijSpacje(tekst.mid(dl));
    }
}

QString oczyszczony(const QString& tekst) {
    QString t = PrzytnijSpacje(tekst);
    t.remove(QLatin1Char('\''));
    t.remove(QLatin1Char('"'));
    return t;
}

} // namespace

void Do_Dziennika(QString& tekst) {
    const QString czas = Czas().toString(QStringLiteral("HH:mm:ss"));
    tekst = oczyszczony(tekst);
    try {
        zapiszKawalki(db::Env().dbBaza(), tekst, czas);
    } catch (...) {
        ObslugaBledu(QStringLiteral("Funkcje Do_Dziennika: "), std::current_exception());
    }
}

void DopiszDoDziennika(const QString& tekst) {
    QString t = oczyszczony(tekst);
    zapiszKawalki(db::Env().dbBaza(), t, Czas().toString(QStringLiteral("HH:mm:ss")));
}

void ZapiszWDzienniku(db::Polaczenie& p, const QString& tekst) {
    QString t = oczyszczony(tekst);
    zapiszKawalki(p, t, Czas().toString(QStringLiteral("HH:mm:ss")));
}

void Do_Dziennika(const QString& tekst) {
    QString t = tekst;
    Do_Dziennika(t);
}

std::function<void(const QString&)> DoDziennikaFn() {
    return [](const QString& t) { Do_Dziennika(t); };
}

} // namespace klient
