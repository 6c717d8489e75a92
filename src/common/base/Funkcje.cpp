/*
 * Gathers helpers for files and folders, text, dates and the workstation's identity. Deleting one
 * file or a folder's files goes through usunBezWymuszania, so both keep read-only files.
 * TekstWartosci turns database values into text, and JestPuste and Polacz4 rest on it. TekstNaDate
 * reads its parts with czescDaty and throws BladFormatu on failure, whereas FormatData hands an
 * invalid date to the error handler. WartoscPoKluczu and WzorzecLike also change their callers'
 * variables.
 */
#include "common/base/Funkcje.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/Host.h"
#include "common/base/ObslugaBledu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace klient {
namespace {

bool tylkoOdczyt(const QFileInfo& fi) { return !(fi.permissions() & QFileDevice::WriteOwner); }

// The read-only test is needed because on Unix removal depends on the folder's permissions, not
// the file's: QFile::remove alone could delete a read-only file.
void usunBezWymuszania(const QString& sciezka) {
    const QFileInfo fi(sciezka);
    if (!fi.isFile() || tylkoOdczyt(fi)) return;
    QFile::remove(sciezka);
}

const QString dwieSpacje = QStringLiteral("  ");
const QString spacja = QStringLiteral(" ");

int czescDaty(const QString& t) {
    // So "2.5" gives 2 and "3.5" gives 4; a part without digits gives 0.
    const double v = std::nearbyint(Val(t));   // halves to the even number, like the old integer conversion
    // TekstNaDate passes at most four characters, so just an exponent can exceed this limit, as in
    // "1E5".
    if (std::fabs(v) > 32767)
        throw BladFormatu(6, QStringLiteral("Przepełnienie przy odczycie daty: ") + t, QStringLiteral("Funkcje TekstNaDate"));
    return static_cast<int>(v);
}

} // namespace

QString WielkieLitery(const QString& tekst) {
    QString s = tekst;
    for (QChar& c : s) c = c.toUpper();
    return s;
}

QString PrzytnijSpacje(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

QString TekstWartosci(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return DataISO(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.time() == QTime(0, 0) ? DataISO(t.date()) : DataCzasISO(t);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 shows as
        // "0,3".
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default: return v.toString();
    }
}

bool JestPuste(const QVariant& v) { return TekstWartosci(v).isEmpty(); }

bool JestPlik(const QString& sciezka, bool pokazKomunikat) {
    const bool jest = !sciezka.isEmpty() && QFileInfo(sciezka).isFile();
    if (!jest && pokazKomunikat) {
        Beep();
        MsgBox(QStringLiteral("Brak pliku ") + sciezka, Przyciski::OK, Ikona::Brak, QStringLiteral("Uwaga"));
    }
    return jest;
}

bool BrakPliku(const QString& sciezka, bool pokazKomunikat) { return !JestPlik(sciezka, pokazKomunikat); }

QString PlikProgramu(const QString& nazwa) {
    // applicationDirPath needs the Qt application object to exist already.
    const QString obok = QDir(QCoreApplication::applicationDirPath()).filePath(nazwa);
    QStringList miejsca;
    if (!G().KatalogPlikowProgramu.isEmpty()) miejsca << QDir(G().KatalogPlikowProgramu).filePath(nazwa);
    miejsca << obok << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/klient/") + nazwa);
    for (const QString& m : miejsca)
        if (QFileInfo(m).isFile()) return QDir::cleanPath(m);
    return obok;
}

void UsunPlik(const QString& sciezka) { usunBezWymuszania(sciezka); }

bool UtworzKatalogPrywatny(const QString& sciezka) {
    const QFileInfo fi(sciezka);
    if (fi.isDir()) return true;
    const QString rodzic = fi.absolutePath();
    // Missing parents are made first by recursion, each with the private mode; it ends at the
    // first folder that exists.
    if (!QFileInfo(rodzic).isDir() && !UtworzKatalogPrywatny(rodzic)) return false;
    // mkdir also fails when another process has just made the folder; that still counts as
    // success, and the mode is then left alone.
    if (!QDir().mkdir(sciezka)) return QFileInfo(sciezka).isDir();
    // Set explicitly because mkdir's own mode depends on the umask.
    QFile::setPermissions(sciezka, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void UstawPlikPrywatny(const QString& sciezka) {
    QFile::setPermissions(sciezka, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void UsunPliki(const QString& katalog) {
    const QDir dir(katalog);
    // The names are listed before anything is deleted. Event handlers may run between deletions,
    // and a file that has vanished meanwhile is passed over by the isFile test.
    const QStringList nazwy = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : nazwy) {
        usunBezWymuszania(dir.filePath(n));
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
}

QStringList ListaPlikow(const QString& wzorzec) {
    const qsizetype ukosnik = wzorzec.lastIndexOf(QLatin1Char('/'));
    // Without a "/" lastIndexOf gives -1, so the folder part is "" and the whole pattern is the
    // name; the current folder is searched and bare names are returned.
    const QString katalog = wzorzec.left(ukosnik + 1);
    QString nazwa = wzorzec.mid(ukosnik + 1);
    // Qt's filter would take "*.*" literally and miss names without a dot.
    if (nazwa == QLatin1String("*.*")) nazwa = QStringLiteral("*");
    const QDir dir(katalog.isEmpty() ? QStringLiteral(".") : katalog);
    QStringList wynik;
    if (nazwa.isEmpty()) return wynik;
    // Without QDir::CaseSensitive the name filter matches without regard to case.
    const QStringList nazwy = dir.entryList({nazwa}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& n : nazwy) wynik << katalog + n;
    return wynik;
}

bool UtworzKatalog(QString& sciezka, bool utworz) {
    if (sciezka.isEmpty()) return false;
    sciezka = QDir::cleanPath(sciezka);
    if (!QFileInfo::exists(sciezka) && utworz) QDir().mkdir(sciezka);
    return QFileInfo::exists(sciezka);
}

QString UzupelnijZerami(qint64 liczba, int dlugosc) {
    QString s = QString::number(liczba);
    if (s.size() < dlugosc) s.prepend(QString(dlugosc - s.size(), QLatin1Char('0')));
    return s;
}

QString Powtorz(const QString& tekst, int ile) { return ile > 0 ? tekst.repeated(ile) : QString(); }

QString FormatData(const QDate& d) {
    if (!d.isValid()) {
        ObslugaBledu(QStringLiteral("Funkcje FormatData "),
                     BiezacyBlad{13, QStringLiteral("klient"), QStringLiteral("Niezgodność typów: brak daty")});
        return {};
    }
    return DataISO(d);
}

QDate TekstNaDate(const QString& tekst) {
    // The year takes four characters, so a two-digit one must be padded: "0024-05-31" is 2024.
    // Text without digits does not throw: "" reads as year 2000, month 0, day 0 and carries back
    // to 30 November 1999.
    int rok = czescDaty(tekst.mid(0, 4));
    const int miesiac = czescDaty(tekst.mid(5, 2));
    const int dzien = czescDaty(tekst.mid(8, 4));
    if (rok >= 0 && rok <= 29) rok += 2000;
    else if (rok >= 30 && rok <= 99) rok += 1900;
    // Month and day outside their range carry over into the year and month.
    const long long miesiace = static_cast<long long>(rok) * 12 + (miesiac - 1);
    // Months are counted from zero: 2024 with month 13 is 24300, or 2025 and m = 0 (January);
    // month 0 is 24287, or 2023 and m = 11 (December).
    long long r = miesiace / 12, m = miesiace % 12;
    // C++ division truncates towards zero, so a negative total needs this step to bring m back to
    // 0-11.
    if (m < 0) { m += 12; --r; }
    QDate d;
    // Starting from the 1st and adding days lets the day carry: 2024-03-00 becomes 29 February,
    // 2024-06-31 becomes 1 July.
    if (r >= 100 && r <= 9999) d = QDate(static_cast<int>(r), static_cast<int>(m) + 1, 1).addDays(dzien - 1);
    // The year is tested again because the day may carry past the limit: 9999-12-32 would land in
    // year 10000.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        throw BladFormatu(5, QStringLiteral("Nieprawidłowa data: ") + tekst, QStringLiteral("Funkcje TekstNaDate"));
    return d;
}

QString PoleNr(int n, const QString& tekst, const QString& separator) {
    qsizetype poz = 0;
    for (int nr = 1;; ++nr) {
        const qsizetype p = tekst.indexOf(separator, poz);
        // The tail after the last separator is field `nr`. For n of 0 or less no earlier field
        // matches, so the loop always reaches this tail.
        if (p < 0) return (nr == n || n <= 0) ? tekst.mid(poz) : QString();
        if (nr == n) return tekst.mid(poz, p - poz);
        poz = p + 1;   // past the separator's first character
    }
}

// With "/VAT/23,00/IDC/123", key "/VAT/" and list "/VAT/,/IDC/", `tekst` becomes "23,00/IDC/123"
// and "23,00" is returned. The list must have no empty entry, such as a trailing comma makes: it
// would be found at 0 and end the value at once.
QString WartoscPoKluczu(const QString& klucz, QString& tekst, QString& listaKluczy) {
    const QStringList klucze = listaKluczy.split(QLatin1Char(','));
    // Done before the early returns, so the list is shortened even when the key is absent.
    listaKluczy = klucze.last();

    const qsizetype p = tekst.indexOf(klucz);
    if (tekst.isEmpty() || p < 0) return {};
    tekst = tekst.mid(p + klucz.size());
    if (tekst.isEmpty()) return {};

    qsizetype koniec = -1;
    for (const QString& k : klucze) {
        const qsizetype q = tekst.indexOf(k);
        // The nearest key wins, whatever its place in the list.
        if (q >= 0 && q + 1 < 1000 && (koniec < 0 || q < koniec)) koniec = q;
    }
    return koniec < 0 ? tekst : tekst.left(koniec);
}

QString WzorzecLike(QString& wartosc) {
    // After this, "A'B'C'D" is "A*B*C*D" and the part between the outer stars, "B*C", keeps its
    // inner one.
    wartosc.replace(QLatin1Char('\''), QLatin1Char('*'));
    const qsizetype a = wartosc.indexOf(QLatin1Char('*'));
    const qsizetype b = wartosc.lastIndexOf(QLatin1Char('*'));
    QString czesc;
    if (a < 0) czesc = wartosc;
    else if (a == b) czesc = wartosc.mid(a + 1);
    else czesc = wartosc.mid(a + 1, b - a - 1);
    return QLatin1Char('*') + czesc + QLatin1Char('*');
}

QString Polacz4(const QVariant& l1, const QVariant& l2, const QVariant& l3, const QVariant& l4) {
    QString linie[4] = {TekstWartosci(l1), TekstWartosci(l2), TekstWartosci(l3), TekstWartosci(l4)};
    for (QString& l : linie) l = PrzytnijSpacje(l).replace(dwieSpacje, spacja);
    // The length is measured after trimming and squeezing. Empty lines add no blank, and the
    // fourth needs none.
    for (int i = 0; i < 3; ++i)
        if (!linie[i].isEmpty() && linie[i].size() != 35) linie[i] += spacja;
    QString s = linie[0] + linie[1] + linie[2] + linie[3];
    // One replace halves a run of blanks rather than reducing it to one. With the pass above there
    // are three, enough for runs of up to eight: 8, 4, 2, 1.
    s.replace(dwieSpacje, spacja).replace(dwieSpacje, spacja);
    return PrzytnijSpacje(s);
}

// Called at 12:00:00.300 with 2, it waits 2000 - 300 = 1700 ms, until 12:00:02.000.
void CzekajSekund(int sekundy) {
    if (sekundy <= 0) return;
    // The first change of second comes when the current one ends.
    clock().czekaj(sekundy * 1000 - Czas().msec());
}

QString AdresIP() { return host().adresIP(); }
QString NazwaKomputera() { return host().nazwaKomputera(); }

} // namespace klient
