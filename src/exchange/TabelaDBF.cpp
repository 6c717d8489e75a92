/*
 * Parses a whole table held in memory: the constructor checks the header, works out where each
 * column lies and copies the records not marked as deleted. Record numbers therefore count only
 * the kept ones. indeks turns a name into the column number that bajty and wartosc take, and
 * wartosc types what bajty has trimmed.
 */
#include "exchange/TabelaDBF.h"

#include "common/base/Bledy.h"

namespace klient::wymiana {

namespace {
// Low byte first: 0x41 0x01 gives 65 + 256 = 321. The casts keep bytes above 127 from turning
// negative.
int slowo(const QByteArray& b, int i) { return static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8); }
quint32 dwa(const QByteArray& b, int i) { return static_cast<quint32>(slowo(b, i)) | (static_cast<quint32>(slowo(b, i + 2)) << 16); }
[[noreturn]] void zly(const QString& co) { throw BladFormatu(0, QStringLiteral("To nie jest plik dBase III: %1").arg(co)); }
} // namespace

TabelaDBF::TabelaDBF(const QByteArray& plik) {
    // 32 bytes of fixed header and at least one more for the mark that ends the column list.
    if (plik.size() < 33) zly(QStringLiteral("za krótki nagłówek"));
    const quint32 liczba = dwa(plik, 4);
    const int naglowek = slowo(plik, 8);
    const int dlugoscRekordu = slowo(plik, 10);
    if (naglowek < 33 || naglowek > plik.size() || dlugoscRekordu < 1) zly(QStringLiteral("zły nagłówek"));
    int przes = 1;   // the deletion mark comes first
    for (int i = 32; i + 32 <= naglowek && plik[i] != '\x0D'; i += 32) {
        KolumnaDBF k;
        const QByteArray nazwa = plik.mid(i, 11);
        // The name ends at its first zero byte; whatever fills the field after it is ignored.
        const int zero = nazwa.indexOf('\0');
        k.nazwa = QString::fromLatin1(zero < 0 ? nazwa : nazwa.left(zero)).trimmed();
        k.typ = plik[i + 11];
        k.dlugosc = static_cast<unsigned char>(plik[i + 16]);
        k.miejsca = static_cast<unsigned char>(plik[i + 17]);
        kolumny_.push_back(k);
        przesuniecia_.push_back(przes);
        przes += k.dlugosc;
    }
    // Columns wider in total than the record would make bajty read past its end.
    if (kolumny_.empty() || przes > dlugoscRekordu) zly(QStringLiteral("złe opisy kolumn"));
    for (quint32 r = 0; r < liczba; ++r) {
        const qint64 od = naglowek + static_cast<qint64>(r) * dlugoscRekordu;
        // Checked before the deletion mark, so a cut-off record refuses the file even if it is a
        // deleted one.
        if (od + dlugoscRekordu > plik.size()) zly(QStringLiteral("rekord %1 urwany").arg(r + 1));
        if (plik[od] == '*') continue;
        rekordy_.push_back(plik.mid(od, dlugoscRekordu));
    }
}

int TabelaDBF::indeks(const QString& nazwa) const {
    for (size_t i = 0; i < kolumny_.size(); ++i)
        if (kolumny_[i].nazwa.compare(nazwa, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QByteArray TabelaDBF::bajty(int rekord, int kolumna) const {
    const KolumnaDBF& k = kolumny_.at(static_cast<size_t>(kolumna));
    // at() throws std::out_of_range for a wrong index, -1 from indeks included.
    QByteArray b = rekordy_.at(static_cast<size_t>(rekord)).mid(przesuniecia_.at(static_cast<size_t>(kolumna)), k.dlugosc);
    if (k.typ == 'C') {
        while (b.endsWith(' ')) b.chop(1);
        return b;
    }
    return b.trimmed();
}

QVariant TabelaDBF::wartosc(int rekord, int kolumna) const {
    const QByteArray b = bajty(rekord, kolumna);
    // Also guarantees the first byte that case L reads.
    if (b.isEmpty()) return {};
    switch (kolumny_.at(static_cast<size_t>(kolumna)).typ) {
    case 'N':
    case 'F': return QString::fromLatin1(b);
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(b), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L': return QByteArray("YyTt").contains(b[0]);
    default: return b;
    }
}

} // namespace klient::wymiana
