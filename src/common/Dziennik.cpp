/*
 * Turns one journal text into rows of `Dziennik`. The text is trimmed and freed of quotes, then a
 * loop cuts off one piece at a time, inserts it and goes on with the remainder until nothing is
 * left. Do_Dziennika, DopiszDoDziennika and ZapiszWDzienniku build a short-lived writer for each
 * entry and differ in the connection they use and in whether a failure is thrown or reported.
 * Operator, IP and computer name come from the shared globals.
 */
#include "common/Dziennik.h"

#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"

namespace klient {
namespace {

constexpr int DlugoscTresci = 80;     // Tresc is fixed-width text of 80
constexpr int DlugoscIP = 15;
constexpr int DlugoscKomputera = 30;

// Length of the next piece: the whole text when it fits, else up to the last blank of
// positions 52..81 (1-based), else a hard cut after 80 characters.
qsizetype dlugoscKawalka(const QString& t) {
    if (t.size() <= DlugoscTresci) return t.size();
    // The text has at least 81 characters here, so position 81 can be read: a blank there gives a
    // full piece of 80. The blank itself is not counted, so a cut at position 52 gives 51
    // characters.
    for (qsizetype p = DlugoscTresci + 1; p >= 52; --p)
        if (t.at(p - 1) == QLatin1Char(' ')) return p - 1;
    return DlugoscTresci;
}

QString oczyszczony(const QString& tekst) {
    QString t = PrzytnijSpacje(tekst);
    t.remove(QLatin1Char('\''));
    t.remove(QLatin1Char('"'));
    return t;
}

} // namespace

qint64 SumaKontrolna(int numerOperatora, const QString& dataMMddyyyy, const QString& czas, const QString& tresc,
                     const QString& ip, const QString& komputer) {
    // A wide sum: a long computer name or text of high codes must not overflow and
    // cost the row.
    qint64 suma = 0;
    const QByteArray b = doWin1250(QString::number(numerOperatora) + dataMMddyyyy + czas + tresc + ip + komputer);
    // Without the cast a signed char would make codes above 127 negative: Ą is 165 in
    // Windows-1250, not -91. Operator 12 alone adds 49 + 50 = 99.
    for (const char c : b) suma += static_cast<unsigned char>(c);
    return suma;
}

ZapisDziennika::ZapisDziennika(db::Polaczenie& p) : p_(p) {
    Globalne& g = G();
    // Shortened in the globals themselves, so the stored columns and the check value use the same
    // text.
    if (g.KomputerStanowiska.size() > DlugoscKomputera) g.KomputerStanowiska.truncate(DlugoscKomputera);
    if (g.IPStanowiska.size() > DlugoscIP) g.IPStanowiska.truncate(DlugoscIP);
    // The journal window opens it again with its refresh.
    if (db::Env().rsdatDziennik().otwarty()) db::Env().rsdatDziennik().Close();
    // A database still being migrated has a journal without the workstation columns:
    // its early lines are written without them.
    const QStringList kolumny = p.kolumny(QStringLiteral("Dziennik"));
    ip_ = kolumny.contains(QStringLiteral("IP"), Qt::CaseInsensitive);
    mac2_ = kolumny.contains(QStringLiteral("Mac2"), Qt::CaseInsensitive);
    komputer_ = kolumny.contains(QStringLiteral("Komputer"), Qt::CaseInsensitive);
}

// Defined here because the header only forward-declares Zapytanie, and unique_ptr needs the
// complete type to destroy it.
ZapisDziennika::~ZapisDziennika() = default;

void ZapisDziennika::dopisz(const QString& tekst, const QDateTime& kiedy) {
    QString t = oczyszczony(tekst);
    dopiszOczyszczony(t, kiedy.date(), kiedy.time().toString(QStringLiteral("HH:mm:ss")));
}

void ZapisDziennika::dopiszOczyszczony(QString& tekst, const QDate& dzien, const QString& czas) {
    const QString data = dzien.toString(QStringLiteral("MM-dd-yyyy"));
    const Globalne& g = G();
    while (!tekst.isEmpty()) {
        // Prepared at the first piece and kept for later entries; the column flags are set only in
        // the constructor, so the statement keeps fitting them.
        if (!wstaw_) {
            QString kolumny = QStringLiteral("Operator, Data, Czas, Tresc");
            QString znaki = QStringLiteral("?, ?, ?, ?");
            // The binding below must follow this same order, under the same flags.
            for (const auto& [kolumna, jest] : {std::pair<QString, bool>{QStringLiteral("IP"), ip_},
                                                {QStringLiteral("Mac2"), mac2_},
                                                {QStringLiteral("Komputer"), komputer_}}) {
                if (!jest) continue;
                kolumny += QStringLiteral(", ") + kolumna;
                znaki += QStringLiteral(", ?");
            }
            wstaw_ = std::make_unique<db::Zapytanie>(
                p_.przygotuj(QStringLiteral("INSERT INTO Dziennik (") + kolumny + QStringLiteral(") VALUES (") + znaki + QLatin1Char(')')));
        }
        const qsizetype dl = dlugoscKawalka(tekst);
        const QString kawalek = tekst.left(dl);
        db::Zapytanie& q = *wstaw_;
        q.reset();
        int i = 1;
        q.bind(i++, static_cast<int>(g.NumerOperatora));
        q.bind(i++, dzien);
        q.bind(i++, czas);
        q.bind(i++, kawalek.leftJustified(DlugoscTresci, QLatin1Char(' ')));
        if (ip_) q.bind(i++, g.IPStanowiska);
        // The sum is taken over the piece as cut, without the blanks that pad the stored column to
        // 80.
        if (mac2_)
            q.bind(i++, QString::number(SumaKontrolna(g.NumerOperatora, data, czas, kawalek, g.IPStanowiska, g.KomputerStanowiska)));
        if (komputer_) q.bind(i++, g.KomputerStanowiska);
        q.krok();
        q.reset();
        // Shortened only after its row is written; trimming drops the blank at which the cut was
        // made.
        tekst = PrzytnijSpacje(tekst.mid(dl));
    }
}

namespace {

// Writes the pieces of the cleaned text; failures are thrown.
void zapiszKawalki(db::Polaczenie& p, QString& tekst, const QString& czas) {
    ZapisDziennika(p).dopiszOczyszczony(tekst, Dzis(), czas);
}

} // namespace

void Do_Dziennika(QString& tekst) {
    const QString czas = Czas().toString(QStringLiteral("HH:mm:ss"));
    tekst = oczyszczony(tekst);
    try {
        zapiszKawalki(db::Env().dbBaza(), tekst, czas);
    } catch (...) {
        // After a failed row `tekst` still holds that piece and what follows it.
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
    // The copy is a non-const variable, so the call picks the overload that reports errors;
    // passing `tekst` would call this function again without end.
    QString t = tekst;
    Do_Dziennika(t);
}

std::function<void(const QString&)> DoDziennikaFn() {
    return [](const QString& t) { Do_Dziennika(t); };
}

} // namespace klient
