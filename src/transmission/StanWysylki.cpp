/*
 * Records in Parametry which transmissions are in progress and moves the rows of Przelewy and
 * Zlecenia from the queue into realization or back. PaczkaWychodzi writes the record and ties the
 * rows in one transaction; the record is removed once the answer is applied, the transmission is
 * settled without one, or the package turns out never to have left whole. rekordy reads the
 * records back and usunRekord deletes them, so both depend on the key format that klucz builds.
 * The functions that change several things open their own transaction, while RozliczWyslane relies
 * on its caller's.
 */
#include "transmission/StanWysylki.h"

#include "answers/SkryptWE.h"
#include "common/ArchiwumPakietow.h"
#include "common/base/Dialogs.h"
#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "transfers/WlascicielPaczki.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/PrzygotowanieDanych.h"
#include "transmission/SkryptWyslany.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace klient::transmisja {

namespace {

// A NULL result counts as 0. The value passes through double, which keeps whole numbers exact up
// to 2^53, far above a row count.
qint64 liczba(db::Polaczenie& p, const QString& sql, const QList<QVariant>& parametry = {}) {
    const QVariant v = p.wartosc(sql, parametry);
    return v.isNull() ? 0 : static_cast<qint64>(v.toDouble());
}

const QString KluczWToku = QStringLiteral("Transmisja w toku");
const QString ZPoczta = QStringLiteral("P");
// With "P": the request row kept a mail saved after the package was prepared, so the
// package's own mail was never taken out of it.
const QString PocztaZostala = QStringLiteral("Z");

// Number 12 gives "Transmisja w toku 12". rekordy finds the setting by the same prefix and cuts
// the number off again, so the two must change together.
QString klucz(qint64 numer) { return KluczWToku + QLatin1Char(' ') + QString::number(numer); }
// The key file of a transmission in progress: a setting of its own beside the record.
QString kluczPliku(qint64 numer) { return QStringLiteral("Plik klucza transmisji ") + QString::number(numer); }

// Transmission number → the record's value. A record written by an older version
// ("Transmisja w toku" = n) counts as one without the mail.
std::map<qint64, QString> rekordy(db::Polaczenie& p) {
    std::map<qint64, QString> r;
    // The key-file settings begin with other words, so this pattern leaves them out.
    auto z = p.przygotuj(QStringLiteral("SELECT Parametr, Wartosc FROM Parametry WHERE Parametr LIKE 'Transmisja w toku%'"));
    while (z.krok()) {
        const QString nazwa = z.wartosc(0).toString().trimmed();
        const QString wartosc = z.wartosc(1).toString().trimmed();
        if (nazwa.compare(KluczWToku, Qt::CaseInsensitive) == 0) {
            // emplace keeps an entry already there, while the assignment for numbered records
            // replaces it, so the numbered record wins in whatever order the rows come.
            if (const qint64 n = wartosc.toLongLong(); n > 0) r.emplace(n, QString());
            continue;
        }
        // From "Transmisja w toku 12" mid leaves " 12", which trims and converts to 12. A name
        // whose rest is not a number converts to 0 and is skipped.
        if (const qint64 n = nazwa.mid(KluczWToku.size()).trimmed().toLongLong(); n > 0) r[n] = wartosc;
    }
    return r;
}

void usunRekord(db::Polaczenie& p, qint64 numer) {
    p.wykonaj(QStringLiteral("DELETE FROM Parametry WHERE Parametr = ? OR Parametr = ?"), {klucz(numer), kluczPliku(numer)});
    // The old form has one name for whatever number it holds, so the value must match too;
    // otherwise another transmission's record would go with it.
    p.wykonaj(QStringLiteral("DELETE FROM Parametry WHERE Parametr = ? AND TRIM(Wartosc) = ?"),
              {KluczWToku, QString::number(numer)});
}

} // namespace

// The map runs through its keys in ascending order, and TransmisjaWToku relies on that when it
// takes the first number as the oldest.
QList<qint64> TransmisjeWToku(db::Polaczenie& p) {
    QList<qint64> n;
    for (const auto& [numer, wartosc] : rekordy(p)) n << numer;
    return n;
}

qint64 TransmisjaWToku(db::Polaczenie& p) {
    const QList<qint64> n = TransmisjeWToku(p);
    return n.isEmpty() ? 0 : n.first();
}

bool JestWToku(db::Polaczenie& p, qint64 numer) { return rekordy(p).count(numer) > 0; }

bool PocztaTransmisji(db::Polaczenie& p, qint64 numer) {
    const auto r = rekordy(p);
    const auto it = r.find(numer);
    // Matches both "P" and "PZ". A number without a record answers false, the same as a package
    // that carried no mail.
    return it != r.end() && it->second.contains(ZPoczta);
}

bool PocztaWToku(db::Polaczenie& p) {
    const auto r = rekordy(p);
    return std::any_of(r.begin(), r.end(), [](const auto& x) { return x.second.contains(ZPoczta); });
}

int RozliczWyslane(db::Polaczenie& p, qint64 numer, const QDateTime& chwila) {
    // Another terminal's package gives 0, the same as an empty one, so PaczkaWychodzi makes this
    // check itself beforehand and throws instead.
    if (!przelewy::PaczkaTegoTerminala(p)) return 0;
    // Statut 1 with Numer_transmisji_2 still 0 is what ZakonczBezOdpowiedzi later counts as
    // unanswered.
    int n = p.wykonaj(QStringLiteral("UPDATE Przelewy SET Numer_transmisji = ?, Statut = 1 WHERE Numer_transmisji = -1 AND Wyslij = 1"),
                      {numer});
    n += p.wykonaj(QStringLiteral("UPDATE Zlecenia SET Numer_transmisji = ?, Statut = 1, Data_wyslania = ?, Czas = ? "
                                  "WHERE Numer_transmisji = -1 AND Wyslij = 1"),
                   {numer, chwila.date(), chwila.time().toString(QStringLiteral("HH:mm:ss"))});
    przelewy::PaczkaRozliczona(p);
    return n;
}

void PaczkaWychodzi(db::Polaczenie& p, qint64 numer, const QByteArray& poczta, const QDateTime& chwila,
                    const QString& plikKlucza) {
    // Opened before the ownership check, so that the check and the writes resting on it belong to
    // one unit; the exception leaves without reaching zatwierdz.
    db::Transakcja t(p);
    // A package whose rows this terminal cannot tie to its transmission does not leave.
    if (!przelewy::PaczkaTegoTerminala(p))
        throw BladBazy(-1, QStringLiteral("Paczkę przygotowała transmisja innego komputera"), QStringLiteral("Transmisja"));
    // Clears what an earlier departure under the same number recorded. Without this the inserts
    // below would meet the old record, and an old key file would stay on when plikKlucza is empty.
    usunRekord(p, numer);
    RozliczWyslane(p, numer, chwila);
    const bool wyjeta = SkryptWychodzi(p, numer, poczta);
    // The value is empty without mail, "P" when SkryptWychodzi reports the mail taken out of the
    // request row, and "PZ" when it does not. ZakonczWysylke reads the Z again if the package
    // comes back.
    p.wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"),
              {klucz(numer), poczta.isEmpty() ? QString() : wyjeta ? ZPoczta : ZPoczta + PocztaZostala});
    // Kept as an absolute path, so that it does not depend on the working directory of whoever
    // reads it later.
    if (!plikKlucza.isEmpty())
        p.wykonaj(QStringLiteral("INSERT INTO Parametry (Parametr, Wartosc) VALUES (?, ?)"),
                  {kluczPliku(numer), QFileInfo(plikKlucza).absoluteFilePath()});
    db::punktPrzerwania("PaczkaWychodzi zapis");
    t.zatwierdz();
}

QString PlikKluczaTransmisji(db::Polaczenie& p, qint64 numer) {
    return p.wartosc(QStringLiteral("SELECT Wartosc FROM Parametry WHERE Parametr = ?"), {kluczPliku(numer)}).toString();
}

bool MojaTransmisja(qint64 numer) { return QFile::exists(PlikArchiwum(QLatin1Char('k'), static_cast<double>(numer))); }

bool JestOdpowiedz(qint64 numer) {
    return JestOdszyfrowana(numer) || QFile::exists(WKatalogu(OdebranaOdpowiedz(numer))) ||
           QFile::exists(WKatalogu(OdebranaOdpowiedzZapasowa(numer)));
}

bool JestOdszyfrowana(qint64 numer) { return QFile::exists(PlikArchiwum(QLatin1Char('b'), static_cast<double>(numer))); }

// Both steps commit together, so a stop between them cannot leave the record gone while the work
// of SkryptRozliczony is missing.
void ZakonczWToku(db::Polaczenie& p, qint64 numer) {
    db::Transakcja t(p);
    usunRekord(p, numer);
    SkryptRozliczony(p, numer);
    t.zatwierdz();
}

BezOdpowiedzi ZakonczBezOdpowiedzi(db::Polaczenie& p, qint64 numer) {
    db::Transakcja t(p);
    usunRekord(p, numer);
    BezOdpowiedzi b;
    // Sums over both tables: 3 transfers and 2 orders still without an answer give 5.
    int& n = b.wRealizacji;
    for (const char* tabela : {"Przelewy", "Zlecenia"})
        n += static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Numer_transmisji = ? AND Numer_transmisji_2 = 0 "
                                                       "AND Statut = 1").arg(QLatin1String(tabela)),
                                     {numer}));
    // The bank's statuses a stopped processing had applied (realized 0, rejected above 1).
    const auto statusy = [&](const char* tabela, const char* warunek) {
        // Selects by Numer_transmisji_2 alone, so a row whose Numer_transmisji is a different
        // number counts as well. Table and condition are pasted in as text and come from the
        // literals below; the number is bound.
        return static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Numer_transmisji_2 = ? AND %2")
                                              .arg(QLatin1String(tabela), QLatin1String(warunek)),
                                       {numer}));
    };
    b.przelewyZrealizowane = statusy("Przelewy", "Statut = 0");
    b.przelewyOdrzucone = statusy("Przelewy", "Statut > 1");
    b.zleceniaZrealizowane = statusy("Zlecenia", "Statut = 0");
    b.zleceniaOdrzucone = statusy("Zlecenia", "Statut > 1");
    // Read before SkryptBezOdpowiedzi is given a new description for this transmission, because
    // the old one shows how far the processing had come.
    const QString opis = p.wartosc(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {numer}).toString();
    // Either text makes czescOdpowiedzi true even when all four status counts are 0.
    b.wierszUzupelniony = opis == QLatin1String("OK") || opis == zwrotne::OpisNiepelnejObrobki();
    // czescOdpowiedzi looks at the four counts and wierszUzupelniony, so this call has to come
    // after all of them are set.
    b.poczta = SkryptBezOdpowiedzi(p, numer, b.czescOdpowiedzi() ? OpisCzesciOdpowiedzi() : OpisBezOdpowiedzi());
    // Writes the counts only where all four are still 0, so figures already stored in the row are
    // kept.
    if (b.czescOdpowiedzi())
        p.wykonaj(QStringLiteral("UPDATE Transmisje SET Przelewy_zrealizowane = ?, Przelewy_odrzucone = ?, "
                                 "Zlecenia_zrealizowane = ?, Zlecenia_odrzucone = ? WHERE Numer_transmisji = ? "
                                 "AND Przelewy_zrealizowane = 0 AND Przelewy_odrzucone = 0 AND Zlecenia_zrealizowane = 0 "
                                 "AND Zlecenia_odrzucone = 0"),
                  {b.przelewyZrealizowane, b.przelewyOdrzucone, b.zleceniaZrealizowane, b.zleceniaOdrzucone, numer});
    t.zatwierdz();
    return b;
}

int WycofajNiewyslane(db::Polaczenie& p) { return przelewy::WycofajPaczke(p); }

void PaczkaBezOdpowiedzi(qint64 numer, const BezOdpowiedzi& b, const QString& przyczyna) {
    // A stopped processing that had applied part of the answer: the bank had the package.
    const bool czesc = b.czescOdpowiedzi();
    // A reason alone is enough to open the box; the text then adds only that the package may have
    // reached the bank.
    if (!czesc && b.wRealizacji <= 0 && !b.poczta && przyczyna.isEmpty()) return;
    QString t = przyczyna.isEmpty() ? QString() : przyczyna + QStringLiteral("\r\n");
    // Each arg call fills the lowest marker left, so the calls must keep the order of %1 to %5.
    if (czesc)
        t += QStringLiteral("Paczka transmisji nr %1 dotarła do banku, ale jego odpowiedź została zapisana tylko w części: "
                            "jej obróbka została przerwana, a zachowanej odpowiedzi nie można odczytać.\r\n"
                            "Zapisane statusy banku: przelewy zrealizowane %2, przelewy odrzucone %3, zlecenia "
                            "zrealizowane %4, zlecenia odrzucone %5; pozostają one zapisane.\r\n"
                            "Pozostała część odpowiedzi, do której przerwana obróbka nie doszła, nie została zapisana "
                            "i nie zostanie już zapisana.")
                 .arg(numer)
                 .arg(b.przelewyZrealizowane)
                 .arg(b.przelewyOdrzucone)
                 .arg(b.zleceniaZrealizowane)
                 .arg(b.zleceniaOdrzucone);
    else
        t += QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.").arg(numer);
    // After a partly applied answer the count covers just the rows left without a status, hence
    // the two openings; the ending is common to both.
    if (b.wRealizacji > 0)
        t += (czesc ? QStringLiteral("\r\nPrzelewy i zlecenia tej paczki bez statusu banku (%1) pozostają w realizacji; ")
                    : QStringLiteral("\r\nWysłane w niej przelewy i zlecenia (%1) pozostają w realizacji; "))
                 .arg(b.wRealizacji) +
             QStringLiteral("następna transmisja potwierdzi je albo zwróci do kolejki.");
    if (b.poczta)
        t += (czesc ? QStringLiteral("\r\nWysłana w niej poczta do banku nie zostanie wysłana ponownie, ")
                    : QStringLiteral("\r\nWysłana w niej poczta do banku także mogła do niego dotrzeć: nie zostanie "
                                     "wysłana ponownie, ")) +
             QStringLiteral("jest w archiwum transmisji (\"Transmisje archiwalne\", transmisja nr %1).").arg(numer);
    MsgBox(t, Przyciski::OK, Ikona::Informacja);
}

// Has to run before PaczkaWychodzi: the rows tied there no longer stand at -1 and would be missing
// from the counts.
void PoliczWysylane(db::Polaczenie& p, PrzebiegTransmisji& przebieg) {
    przebieg.przelewow = static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")));
    przebieg.zlecen = static_cast<int>(liczba(p, QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE Numer_transmisji = -1")));
}

// The flags choose the path. A package that went out whole without a processed answer has its rows
// at -1 tied to the number; one that never did gives its tied rows back and loses its record. With
// the answer processed, or with no number given, neither branch runs and only the withdrawal at
// the end remains.
WynikWysylki ZakonczWysylke(db::Polaczenie& p, const PrzebiegTransmisji& przebieg) {
    WynikWysylki w;
    db::Transakcja t(p);
    // No departure was recorded for these rows, so the present moment serves as the sending date
    // and time of the orders.
    if (przebieg.pakietMogDotrzec && !przebieg.odpowiedzObrobiona && przebieg.numer > 0)
        w.wRealizacji = RozliczWyslane(p, przebieg.numer, Teraz());
    if (!przebieg.pakietMogDotrzec && przebieg.numer > 0) {
        // Rows that already have a Numer_transmisji_2 are left as they are.
        for (const char* tabela : {"Przelewy", "Zlecenia"})
            w.doKolejki += p.wykonaj(QStringLiteral("UPDATE %1 SET Numer_transmisji = 0 WHERE Numer_transmisji = ? "
                                                    "AND Numer_transmisji_2 = 0").arg(QLatin1String(tabela)),
                                     {przebieg.numer});
        // Read before usunRekord deletes the value.
        const auto r = rekordy(p);
        const auto it = r.find(przebieg.numer);
        // With "PZ" the request row holds a mail saved later, so SkryptWraca is told false; with
        // "P", an empty value or no record it is told true.
        const bool doWiersza = it == r.end() || !it->second.contains(PocztaZostala);
        usunRekord(p, przebieg.numer);
        SkryptWraca(p, przebieg.numer, doWiersza);
    }
    // Comes after the tying above: run first, it would queue rows that may have reached the bank,
    // and they could be sent twice.
    w.doKolejki += WycofajNiewyslane(p);
    t.zatwierdz();
    return w;
}

} // namespace klient::transmisja
