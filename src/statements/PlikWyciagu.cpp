#include "statements/PlikWyciagu.h"

#include "common/base/Bledy.h"
#include "common/base/Funkcje.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileDevice>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::wyciagi {

RachunekPliku RachunekPliku::z(db::Recordset& r) {
    RachunekPliku k;
    k.nrRach = r.liczba(QStringLiteral("NrRach"));
    k.rachunek = r.tekst(QStringLiteral("Rachunek"));
    k.waluta = r.tekst(QStringLiteral("Waluta"));
    k.nazwa = r.tekst(QStringLiteral("Nazwa"));
    k.nazwaNadawcy1 = r.tekst(QStringLiteral("Nazwa_nadawcy_1"));
    k.identyfikator = r.tekst(QStringLiteral("Identyfikator"));
    k.posiadacz = Polacz4(r.Fields(QStringLiteral("Nazwa_nadawcy_1")).Value(), r.Fields(QStringLiteral("Nazwa_nadawcy_2")).Value(),
                          r.Fields(QStringLiteral("Nazwa_nadawcy_3")).Value(), r.Fields(QStringLiteral("Nazwa_nadawcy_4")).Value());
    k.vat = r.tekst(QStringLiteral("VAT"));
    return k;
}

namespace {

constexpr qint64 PamiecZamianDomyslna = 32 * 1024 * 1024;
qint64 pamiecZamianTeraz = PamiecZamianDomyslna;

// The folder of the work files: the system's temporary folder, or the one TMPDIR names even
// when it is not there (an empty name would put the file at the root).
QString folderRoboczy() {
    const QString t = QDir::tempPath();
    return t.isEmpty() ? qEnvironmentVariable("TMPDIR") : t;
}

// The statement's own file named, and where its work file was to be.
[[noreturn]] void bladRoboczego(const QIODevice& plik, int kod) {
    QString nazwa;
    if (const auto* f = dynamic_cast<const ZapisPliku*>(&plik)) nazwa = f->sciezka();
    else if (const auto* f = dynamic_cast<const QFileDevice*>(&plik)) nazwa = f->fileName();
    throw BladPliku(75, QStringLiteral("Nie można zapisać pliku %1 (plik roboczy w folderze %2): %3")
                            .arg(QDir::toNativeSeparators(nazwa), QDir::toNativeSeparators(folderRoboczy()),
                                 PrzyczynaBleduZapisu(kod)));
}

// A file nobody else can open: no name at all where the system allows it, else a name
// removed the moment it is made. Its user's alone either way.
int plikRoboczyZamian(const QIODevice& plik) {
    const QByteArray katalog = QFile::encodeName(folderRoboczy());
    if (katalog.isEmpty()) bladRoboczego(plik, ENOENT);
#ifdef O_TMPFILE
    const int fd = ::open(katalog.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    QByteArray wzor = katalog + "/klient-zamiany-XXXXXX";
    const int t = ::mkostemp(wzor.data(), O_CLOEXEC);
    if (t < 0) bladRoboczego(plik, errno);
    ::unlink(wzor.constData());
    return t;
}

} // namespace

qint64 pamiecZamian() { return pamiecZamianTeraz; }
void ustawPamiecZamian(qint64 bajty) { pamiecZamianTeraz = bajty > 0 ? bajty : PamiecZamianDomyslna; }

WyjscieWyciagu::~WyjscieWyciagu() {
    if (roboczy_ >= 0) ::close(roboczy_);
}

// Calls `krok` (a pwrite or a pread of the bytes from the given offset on) until `n` bytes
// are moved; a call that moves nothing fails the statement's file with `brak`.
template <class Krok>
void WyjscieWyciagu::calosc(qint64 n, int brak, Krok krok) {
    for (qint64 zrobiono = 0; zrobiono < n;) {
        const ssize_t k = krok(zrobiono);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) bladRoboczego(plik_, k < 0 ? errno : brak);
        zrobiono += k;
    }
}

void WyjscieWyciagu::zapiszWRoboczym(const char* bajty, qint64 n, qint64 miejsce) {
    calosc(n, ENOSPC, [&](qint64 od) {
        return ::pwrite(roboczy_, bajty + od, static_cast<std::size_t>(n - od), static_cast<off_t>(miejsce + od));
    });
}

void WyjscieWyciagu::czytajZRoboczego(char* bajty, qint64 n, qint64 miejsce) {
    calosc(n, EIO, [&](qint64 od) {
        return ::pread(roboczy_, bajty + od, static_cast<std::size_t>(n - od), static_cast<off_t>(miejsce + od));
    });
}

void WyjscieWyciagu::odlozZamiany() {
    if (roboczy_ < 0) roboczy_ = plikRoboczyZamian(plik_);
    for (Zamiana& z : zamiany_) {
        if (z.miejsce >= 0) continue;
        const qint64 miejsce = miejsceNa(z.bajty.size());
        zapiszWRoboczym(z.bajty.constData(), z.bajty.size(), miejsce);
        z.miejsce = miejsce;
        z.dlugosc = z.bajty.size();
        zyweWRoboczym_ += z.dlugosc;
        z.bajty = QByteArray();
    }
    wPamieci_ = 0;
}

// The smallest place given back that holds it (the rest of it stays free), else the end.
qint64 WyjscieWyciagu::miejsceNa(qint64 dlugosc) {
    auto najlepsze = wolne_.end();
    for (auto i = wolne_.begin(); i != wolne_.end(); ++i)
        if (i->second >= dlugosc && (najlepsze == wolne_.end() || i->second < najlepsze->second)) najlepsze = i;
    if (najlepsze == wolne_.end()) return std::exchange(wRoboczym_, wRoboczym_ + dlugosc);
    const auto [miejsce, wolnych] = *najlepsze;
    wolne_.erase(najlepsze);
    if (wolnych > dlugosc) wolne_.emplace(miejsce + dlugosc, wolnych - dlugosc);
    return miejsce;
}

// Its place joins the free ones beside it; free places at the end shorten the file. When
// the free places inside grow past a quarter of what stands, the file is pressed together:
// it never holds more than a quarter over the replacements that stand, and each byte given
// back is moved at most four times.
void WyjscieWyciagu::oddajMiejsce(const Zamiana& z) {
    if (z.miejsce < 0) return;
    zyweWRoboczym_ -= z.dlugosc;
    qint64 od = z.miejsce, dlugosc = z.dlugosc;
    auto nast = wolne_.lower_bound(od);
    if (nast != wolne_.end() && nast->first == od + dlugosc) {
        dlugosc += nast->second;
        nast = wolne_.erase(nast);
    }
    if (nast != wolne_.begin()) {
        const auto pop = std::prev(nast);
        if (pop->first + pop->second == od) {
            od = pop->first;
            dlugosc += pop->second;
            wolne_.erase(pop);
        }
    }
    if (od + dlugosc == wRoboczym_) {
        wRoboczym_ = od;
        (void)::ftruncate(roboczy_, static_cast<off_t>(wRoboczym_));   // a file left longer only wastes room
    } else {
        wolne_.emplace(od, dlugosc);
    }
    if ((wRoboczym_ - zyweWRoboczym_) * 4 > zyweWRoboczym_) scisnijRoboczy();
}

// Each replacement kept there, in the order of its place, moves down to the end of those
// before it: a move never reaches bytes not yet moved.
void WyjscieWyciagu::scisnijRoboczy() {
    std::vector<Zamiana*> wRoboczym;
    for (Zamiana& z : zamiany_)
        if (z.miejsce >= 0) wRoboczym.push_back(&z);
    std::sort(wRoboczym.begin(), wRoboczym.end(), [](const Zamiana* a, const Zamiana* b) { return a->miejsce < b->miejsce; });
    QByteArray bufor;
    qint64 cel = 0;
    for (Zamiana* z : wRoboczym) {
        if (z->miejsce != cel) {
            for (qint64 przeniesiono = 0; przeniesiono < z->dlugosc;) {
                const qint64 n = std::min<qint64>(z->dlugosc - przeniesiono, 1 << 20);
                bufor.resize(n);
                czytajZRoboczego(bufor.data(), n, z->miejsce + przeniesiono);
                zapiszWRoboczym(bufor.constData(), n, cel + przeniesiono);
                przeniesiono += n;
            }
            z->miejsce = cel;
        }
        cel += z->dlugosc;
    }
    wolne_.clear();
    wRoboczym_ = cel;
    (void)::ftruncate(roboczy_, static_cast<off_t>(wRoboczym_));
}

qint64 WyjscieWyciagu::dlugoscRoboczego() const {
    struct stat s {};
    return roboczy_ >= 0 && ::fstat(roboczy_, &s) == 0 ? static_cast<qint64>(s.st_size) : 0;
}

QByteArray WyjscieWyciagu::bajtyZamiany(Zamiana& z) {
    if (z.miejsce < 0) return std::exchange(z.bajty, QByteArray());
    QByteArray b(z.dlugosc, Qt::Uninitialized);
    czytajZRoboczego(b.data(), z.dlugosc, z.miejsce);
    return b;
}

void WyjscieWyciagu::linia(const QString& t) {
    bajty_.dopiszWin1250(t);
    koniecLinii();
}

void WyjscieWyciagu::koniecLinii() {
    bajty_.append("\r\n", 2);
    if (bajty_.size() >= 65536 && !naBoku_) zakoncz();
}

void WyjscieWyciagu::zakoncz() {
    if (naBoku_) zBoku(false);
    if (bajty_.isEmpty()) return;
    if (plik_.write(bajty_.constData(), bajty_.size()) != bajty_.size()) odmowa();
    wydane_ += bajty_.size();
    bajty_.resize(0);   // the allocation kept for the next lines
}

// The file's own text names it and the reason (ZapisPliku's does).
void WyjscieWyciagu::odmowa() const {
    throw BladPliku(75, plik_.errorString().isEmpty() ? QStringLiteral("Nie można zapisać pliku") : plik_.errorString());
}

void WyjscieWyciagu::cofnijDo(qint64 m) {
    if (naBoku_) zBoku(false);
    while (!zamiany_.empty() && zamiany_.back().od >= m) {
        wPamieci_ -= zamiany_.back().bajty.size();
        const Zamiana z = std::move(zamiany_.back());
        zamiany_.pop_back();
        oddajMiejsce(z);
    }
    if (m >= wydane_) {
        bajty_.truncate(m - wydane_);
        return;
    }
    bajty_.resize(0);
    auto* f = dynamic_cast<ZapisPliku*>(&plik_);
    if (!f || !f->przytnij(m) || !f->seek(m)) odmowa();
    wydane_ = m;
}

void WyjscieWyciagu::miedzyKawalkami() {
    if (auto* z = dynamic_cast<ZapisPliku*>(&plik_)) z->poczekajNaDysk();
}

void WyjscieWyciagu::naBok(qint64 od, qint64 do_) {
    if (naBoku_) zBoku(false);
    std::swap(bajty_, glowne_);
    bajty_.resize(0);
    naBoku_ = true;
    bokOd_ = od;
    bokDo_ = do_;
}

void WyjscieWyciagu::zBoku(bool zachowaj) {
    if (!naBoku_) return;
    naBoku_ = false;
    // A range of no bytes (a piece that wrote no line) starts where the next piece's range
    // starts: a replacement is the one before it only for the same range, and no bytes for
    // no bytes change nothing.
    if (zachowaj && (bokDo_ > bokOd_ || !bajty_.isEmpty())) {
        Zamiana z{bokOd_, bokDo_, QByteArray(bajty_.constData(), bajty_.size())};
        wPamieci_ += z.bajty.size();
        const auto i = std::lower_bound(zamiany_.begin(), zamiany_.end(), z, [](const Zamiana& a, const Zamiana& b) {
            return std::pair(a.od, a.do_) < std::pair(b.od, b.do_);
        });
        if (i != zamiany_.end() && i->od == z.od && i->do_ == z.do_) {
            wPamieci_ -= i->bajty.size();
            const Zamiana dawna = std::exchange(*i, std::move(z));
            oddajMiejsce(dawna);
        } else {
            zamiany_.insert(i, std::move(z));
        }
        if (wPamieci_ > pamiecZamianTeraz) odlozZamiany();
    }
    std::swap(bajty_, glowne_);
    glowne_.resize(0);
}

// The replacements put in some pamiecZamian() bytes at a time: each portion's places moved
// by what the portions before it made longer or shorter.
void WyjscieWyciagu::domknij() {
    zakoncz();
    if (zamiany_.empty()) return;
    auto* f = dynamic_cast<ZapisPliku*>(&plik_);
    if (!f) odmowa();
    std::vector<ZamianaBajtow> porcja;
    qint64 wPorcji = 0, przesuniecie = 0;
    const auto wstaw = [&] {
        f->zastap(porcja);
        for (const ZamianaBajtow& z : porcja) przesuniecie += z.bajty.size() - (z.do_ - z.od);
        porcja.clear();
        wPorcji = 0;
    };
    for (Zamiana& z : zamiany_) {
        const qint64 dlugosc = z.miejsce >= 0 ? z.dlugosc : z.bajty.size();
        if (!porcja.empty() && wPorcji + dlugosc > pamiecZamianTeraz) wstaw();
        porcja.push_back({z.od + przesuniecie, z.do_ + przesuniecie, bajtyZamiany(z)});
        wPorcji += dlugosc;
    }
    wstaw();
    zamiany_.clear();
    wolne_.clear();
    wPamieci_ = 0;
    wRoboczym_ = zyweWRoboczym_ = 0;
    if (roboczy_ >= 0) (void)::ftruncate(roboczy_, 0);
    wydane_ = f->pos();
}

void WyjscieWyciagu::popraw(qsizetype miejsce, QByteArrayView v) {
    if (miejsce >= wydane_) {
        std::memcpy(bajty_.data() + (miejsce - wydane_), v.data(), static_cast<std::size_t>(v.size()));
        return;
    }
    zakoncz();
    const qint64 koniec = plik_.pos();
    if (!plik_.seek(miejsce) || plik_.write(v.data(), v.size()) != v.size() || !plik_.seek(koniec)) odmowa();
}

QString PlikWyciagu::proponowanaNazwa(int rok, int numer, qint64 nrRach) const {
    const QString n = numerTrzyCyfrowy() ? QStringLiteral("%1").arg(numer, 3, 10, QLatin1Char('0')) : QString::number(numer);
    return QStringLiteral("%1_%2_%3").arg(rok).arg(n).arg(nrRach);
}

const PlikWyciagu* plikWyciagu(const QString& nazwa) {
    return dynamic_cast<const PlikWyciagu*>(formatyWyciagow().znajdz(nazwa));
}

QString tekst(db::Recordset& rs, const char* kolumna) { return rs.tekst(QLatin1String(kolumna)); }

std::optional<Kwota> kwotaLubNull(db::Recordset& rs, const char* kolumna) {
    if (rs.Fields(QLatin1String(kolumna)).isNull()) return std::nullopt;
    return rs.kwota(QLatin1String(kolumna));
}

QDate dataWymagana(db::Recordset& rs, const char* kolumna) {
    const QDate d = rs.data(QLatin1String(kolumna));
    if (!d.isValid()) throw Blad(94, QStringLiteral("Brak daty %1 operacji").arg(QLatin1String(kolumna)));
    return d;
}

QString data(db::Recordset& rs, const char* kolumna, const QString& wzor) {
    const QDate d = rs.data(QLatin1String(kolumna));
    return d.isValid() ? d.toString(wzor) : QString();
}

QString NazwaBezpieczna(const QString& t) {
    QString n;
    n.reserve(t.size());
    for (const QChar c : t)
        n += (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c)) ? QLatin1Char('_') : c;
    bool kropki = true;
    for (const QChar c : n) kropki = kropki && c == QLatin1Char('.');
    return kropki ? QStringLiteral("_") : n;
}

QString LiczbaOgolna(Kwota k) {
    QString t = k.tekst(4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

QString KwotaWGroszach(Kwota k) {
    QString t;
    DopiszKwoteWGroszach(t, k);
    return t;
}

void DopiszKwoteWGroszach(QString& t, Kwota k) {
    const std::int64_t j = k.jednostki() < 0 ? -k.jednostki() : k.jednostki();
    if (j % 100 == 0) DopiszLiczbe(t, j / 100);   // whole grosze: the number alone
    else t += LiczbaOgolna(Kwota::zJednostek(j * 100));
}

void DopiszKwoteWGroszach(BajtyWyjscia& t, Kwota k) {
    const std::int64_t j = k.jednostki() < 0 ? -k.jednostki() : k.jednostki();
    if (j % 100 == 0) DopiszLiczbe(t, j / 100);
    else t.dopiszWin1250(LiczbaOgolna(Kwota::zJednostek(j * 100)));
}

QString KwotaWGroszachZeZnakiem(Kwota k) {
    const QString bez = KwotaWGroszach(k);
    return k < Kwota() && bez != QLatin1String("0") ? QLatin1Char('-') + bez : bez;
}

bool wWyciagu(const PrzebiegWyciagu& p) {
    const PolaWyciagu& w = p.wiersz();
    const auto n = w.liczba(K::NumerWyc);
    if (n && *n != p.numer) return false;
    return w.dataWymagana(K::DataKsiegowania).year() == p.rok;
}

bool naPoczatekWyciagu(PrzebiegWyciagu& p, bool zapamietuj) {
    p.rs.MoveFirst();
    p.rs.Find(QStringLiteral("numer_wyc = ?"), {p.numer});
    while (!p.rs.Eof()) {
        if (zapamietuj) p.zapamietaj();
        const auto n = p.wiersz().liczba(K::NumerWyc);
        if (n && *n == p.numer && p.wiersz().dataWymagana(K::DataKsiegowania).year() == p.rok) return true;
        p.rs.MoveNext();
    }
    return false;
}

} // namespace klient::wyciagi

namespace klient::wyciagi {

void ZatwierdzZapis(ZapisPliku& plik, WyjscieWyciagu& out) {
    out.domknij();
    plik.zatwierdz();
}

void ZapiszPlik(const QString& sciezka, const std::function<void(WyjscieWyciagu&)>& pisz) {
    ZapisPliku plik(sciezka);
    WyjscieWyciagu out(plik);
    pisz(out);
    ZatwierdzZapis(plik, out);
}

int ZapiszPlikWyciagu(const PlikWyciagu& f, const QString& sciezka, PrzebiegWyciagu& p) {
    ZapiszPlik(sciezka, [&](WyjscieWyciagu& out) { f.zapiszOperacje(out, p); });
    return p.licznik;
}

} // namespace klient::wyciagi
