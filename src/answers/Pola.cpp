/*
 * Turns raw file content and single fields of the bank's lines into typed values. The field
 * readers share one convention: text that gives no value throws WierszUszkodzony, which an
 * importer catches around one line, while a file that cannot be opened throws BladPliku and ends
 * the whole import.
 */
#include "answers/Pola.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "common/base/TekstBanku.h"

#include <QFile>

namespace klient::zwrotne {

QByteArray TrescPliku(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) throw BladPliku(53, QStringLiteral("Nie można otworzyć pliku ") + sciezka);
    return f.readAll();
}

QList<QByteArray> LiniePliku(const QString& sciezka) { return LinieTekstu(TrescPliku(sciezka)); }

Kwota KwotaPola(const QString& tekst, std::optional<Kwota> pusta) {
    if (tekst.isEmpty() && pusta) return *pusta;
    const auto k = Kwota::zTekstu(tekst);
    if (!k) throw WierszUszkodzony{};
    return *k;
}

qint64 LiczbaPola(const QString& tekst) {
    bool ok = false;
    const qint64 n = tekst.toLongLong(&ok);
    if (!ok) throw WierszUszkodzony{};
    return n;
}

double RzeczywistaPola(const QString& tekst) {
    if (tekst.isEmpty()) return 0;
    bool ok = false;
    const double d = QString(tekst).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) throw WierszUszkodzony{};
    return d;
}

QDate DataPola(const QString& osiem) {
    try {
        // "20240315" is read as "2024-03-15"; characters after the eighth are ignored. The catch
        // below turns a conversion error into a damaged line, and WierszUszkodzony passes it
        // untouched.
        const QDate d = TekstNaDate(osiem.mid(0, 4) + QLatin1Char('-') + osiem.mid(4, 2) + QLatin1Char('-') + osiem.mid(6, 2));
        if (!d.isValid()) throw WierszUszkodzony{};
        return d;
    } catch (const Blad&) {
        throw WierszUszkodzony{};
    }
}

QString Zredukuj(const QString& t) {
    QString w;
    w.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        w += t[i];
        // The second blank of a pair is stepped over, so four blanks become two, not one.
        if (t[i] == QLatin1Char(' ') && i + 1 < t.size() && t[i + 1] == QLatin1Char(' ')) ++i;
    }
    return w;
}

QList<QString> Linie35(const QList<QString>& pola) {
    QList<QString> w;
    w.reserve(pola.size());
    for (const QString& p : pola) w << p.left(35);
    return w;
}

} // namespace klient::zwrotne
