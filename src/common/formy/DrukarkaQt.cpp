#include "common/formy/DrukarkaQt.h"

#include "common/base/Bledy.h"
#include "common/base/ZapisPliku.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <utility>

namespace klient::formy {

namespace {

// Fixed-pitch fonts of the old program's printouts and the families that stand in for them.
const char* const CzcionkiWindows[] = {"Lucida Console", "Courier New", "Courier", "Consolas", "Fixedsys", "Terminal"};
const char* const CzcionkiZastepcze[] = {"DejaVu Sans Mono", "Liberation Mono"};

} // namespace

QString DrukarkaQt::rodzinaCzcionki(const QString& nazwa) {
    bool windowsowa = false;
    for (const char* w : CzcionkiWindows)
        if (nazwa.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) windowsowa = true;
    if (!windowsowa) return nazwa;
    const QStringList rodziny = QFontDatabase::families();
    for (const char* z : CzcionkiZastepcze)
        if (rodziny.contains(QLatin1String(z), Qt::CaseInsensitive)) return QLatin1String(z);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

namespace {
const char* const WzorFolderuWydruku = "klient-wydruk-";
const char* const PlikWydruku = "wydruk.pdf";
} // namespace

// The engine's work folder: a fresh folder of the user's own among the system's temporary
// files, locked for as long as its printout lasts (a start's clean-up takes only the folders
// of printouts a kill ended), removed with what is in it when the printout ends.
class FolderWydruku {
public:
    FolderWydruku() : folder_(QDir(QDir::tempPath()).filePath(QLatin1String(WzorFolderuWydruku) + QStringLiteral("XXXXXX"))) {
        if (!folder_.isValid()) return;
        blokada_ = ::open(QFile::encodeName(folder_.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Waits out a clean-up that holds the fresh, still empty folder for a moment.
        if (blokada_ >= 0) (void)::flock(blokada_, LOCK_EX);
    }
    ~FolderWydruku() {
        if (blokada_ >= 0) ::close(blokada_);
    }
    FolderWydruku(const FolderWydruku&) = delete;
    FolderWydruku& operator=(const FolderWydruku&) = delete;
    bool isValid() const { return folder_.isValid(); }
    QString errorString() const { return folder_.errorString(); }
    QString plik() const { return folder_.filePath(QLatin1String(PlikWydruku)); }

private:
    QTemporaryDir folder_;
    int blokada_ = -1;
};

int UsunPorzuconeFolderyWydrukow() {
    const QString tymczasowe = QDir::tempPath();
    const int katalog = ::open(QFile::encodeName(tymczasowe).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (katalog < 0) return 0;
    int usuniete = 0;
    const QStringList nazwy = QDir(tymczasowe).entryList({QLatin1String(WzorFolderuWydruku) + QLatin1Char('*')},
                                                         QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : nazwy) {
        const QByteArray nazwa = QFile::encodeName(n);
        const int folder = ::openat(katalog, nazwa.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        struct stat s {};
        // The user's own, no printout holding it, and a printout's file in it (a folder just
        // made and not yet locked is empty, and stays).
        if (::fstat(folder, &s) == 0 && s.st_uid == ::geteuid() && ::flock(folder, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(folder, PlikWydruku, 0) == 0 && ::unlinkat(katalog, nazwa.constData(), AT_REMOVEDIR) == 0)
            ++usuniete;
        ::close(folder);
    }
    ::close(katalog);
    return usuniete;
}

DrukarkaQt::DrukarkaQt() { czcionka_.setStyleHint(QFont::TypeWriter); }

DrukarkaQt::DrukarkaQt(const QString& plikPdf) : plikPdf_(plikPdf) { czcionka_.setStyleHint(QFont::TypeWriter); }

DrukarkaQt::~DrukarkaQt() {
    if (malarz_) przerwij();
}

void DrukarkaQt::ustawWybor(const WyborDrukarki& wybor) { wybor_ = wybor; }

QPainter& DrukarkaQt::rozpocznij() {
    if (malarz_) return *malarz_;
    // The choice holds for this document only.
    const std::optional<WyborDrukarki> wybor = std::exchange(wybor_, std::nullopt);
    const QString nazwa = wybor ? wybor->drukarka : QString();
    plikDokumentu_ = wybor && !wybor->plik.isEmpty() ? wybor->plik : plikPdf_;
    if (plikDokumentu_.isEmpty()) {
        const QPrinterInfo info = nazwa.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nazwa);
        if (info.isNull())
            throw Blad(BladBrakDrukarki, QStringLiteral("Brak zainstalowanej drukarki"), QStringLiteral("Drukarka"));
        drukarka_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        drukarka_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        drukarka_->setOutputFormat(QPrinter::PdfFormat);
        // The document goes in place through the checked writer, made now: a folder the
        // printout cannot be put in (a read-only disk, no rights) is said before anything is
        // printed. The engine opens its output by name, so it writes to a file in a folder of
        // the user's own that nobody else may change (never a name in the document's folder,
        // which others may write).
        zapis_ = std::make_unique<ZapisPliku>(plikDokumentu_);
        roboczy_ = std::make_unique<FolderWydruku>();
        if (!roboczy_->isValid()) {
            const QString przyczyna = roboczy_->errorString();
            roboczy_.reset();
            zapis_.reset();
            drukarka_.reset();
            throw BladPliku(75, QStringLiteral("Nie można utworzyć folderu roboczego wydruku w %1: %2").arg(QDir::toNativeSeparators(QDir::tempPath()), przyczyna),
                            QStringLiteral("Drukarka"));
        }
        drukarka_->setOutputFileName(roboczy_->plik());
    }
    if (wybor) {
        drukarka_->setCopyCount(qMax(1, wybor->kopie));
        drukarka_->setCollateCopies(wybor->sortuj);
        drukarka_->setDuplex(static_cast<QPrinter::DuplexMode>(wybor->dwustronnie));
    }
    drukarka_->setDocName(QStringLiteral("klient"));
    auto m = std::make_unique<QPainter>();
    if (!m->begin(drukarka_.get())) {
        drukarka_.reset();
        roboczy_.reset();
        zapis_.reset();
        throw Blad(BladBrakDrukarki, QStringLiteral("Nie można rozpocząć wydruku"), QStringLiteral("Drukarka"));
    }
    malarz_ = std::move(m);
    QPen pioro(Qt::black);
    pioro.setWidthF(naUrzadzenie(0.2));
    malarz_->setPen(pioro);
    malarz_->setBrush(Qt::NoBrush);
    x_ = y_ = 0;
    zastosujCzcionke();
    return *malarz_;
}

double DrukarkaQt::naUrzadzenie(double mm) const {
    const int dpi = drukarka_ ? drukarka_->resolution() : 1200;
    return mm * dpi / 25.4;
}

void DrukarkaQt::zastosujCzcionke() {
    if (malarz_) malarz_->setFont(QFont(czcionka_, drukarka_.get()));
}

void DrukarkaQt::ustawCzcionke(const QString& nazwa) {
    czcionka_.setFamily(rodzinaCzcionki(nazwa));
    zastosujCzcionke();
}

void DrukarkaQt::ustawRozmiar(double punkty) {
    if (punkty > 0) czcionka_.setPointSizeF(punkty);
    zastosujCzcionke();
}

void DrukarkaQt::ustawPogrubienie(bool pogrubiona) {
    czcionka_.setBold(pogrubiona);
    zastosujCzcionke();
}

void DrukarkaQt::drukuj(const QString& linia) {
    QPainter& m = rozpocznij();
    const QFontMetricsF fm(m.font(), drukarka_.get());
    const double wysokosc = drukarka_->pageLayout().paintRectPixels(drukarka_->resolution()).height();
    if (y_ > 0 && y_ + fm.lineSpacing() > wysokosc) nowaStrona();
    if (!linia.isEmpty()) m.drawText(QPointF(x_, y_ + fm.ascent()), linia);
    x_ = 0;
    y_ += fm.lineSpacing();
}

void DrukarkaQt::ustawPozycje(double xMm, double yMm) {
    rozpocznij();
    x_ = naUrzadzenie(xMm);
    y_ = naUrzadzenie(yMm);
}

void DrukarkaQt::linia(double x1, double y1, double x2, double y2, bool ramka) {
    QPainter& m = rozpocznij();
    const QPointF a(naUrzadzenie(x1), naUrzadzenie(y1)), b(naUrzadzenie(x2), naUrzadzenie(y2));
    if (ramka) m.drawRect(QRectF(a, b).normalized());
    else m.drawLine(a, b);
}

void DrukarkaQt::okrag(double xSrodka, double ySrodka, double promien) {
    QPainter& m = rozpocznij();
    const double r = naUrzadzenie(promien);
    m.drawEllipse(QPointF(naUrzadzenie(xSrodka), naUrzadzenie(ySrodka)), r, r);
}

void DrukarkaQt::nowaStrona() {
    rozpocznij();
    drukarka_->newPage();
    x_ = y_ = 0;
}

void DrukarkaQt::zakonczDokument() {
    if (!malarz_) return;
    const bool zakonczony = malarz_->end();
    malarz_.reset();
    drukarka_.reset();
    if (plikDokumentu_.isEmpty()) return;
    // The engine says little of a failed write: a document is whole when it ends as
    // every PDF file does.
    const std::unique_ptr<FolderWydruku> roboczy = std::move(roboczy_);   // removed on leaving
    const std::unique_ptr<ZapisPliku> zapis = std::move(zapis_);
    QFile f(roboczy->plik());
    const QByteArray dokument = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (!zakonczony || !dokument.trimmed().endsWith("%%EOF")) {
        // The engine's own file is in the system's folder for temporary files: a full disk
        // there is said as one.
        struct statvfs v {};
        const bool pelny = ::statvfs(QFile::encodeName(QDir::tempPath()).constData(), &v) == 0 && v.f_bavail == 0;
        throw BladPliku(75,
                        pelny ? QStringLiteral("Nie można zapisać pliku %1: brak miejsca na dysku w folderze plików tymczasowych %2")
                                    .arg(QDir::toNativeSeparators(plikDokumentu_), QDir::toNativeSeparators(QDir::tempPath()))
                              : QStringLiteral("Nie można zapisać pliku %1: wydruk nie został zapisany w całości")
                                    .arg(QDir::toNativeSeparators(plikDokumentu_)),
                        QStringLiteral("Drukarka"));
    }
    zapis->zapisz(dokument);
    zapis->zatwierdz();
}

void DrukarkaQt::przerwij() {
    wybor_.reset();
    if (!malarz_) return;
    drukarka_->abort();
    malarz_->end();
    malarz_.reset();
    drukarka_.reset();
    // What was written goes away; the file that was there stays.
    roboczy_.reset();
    zapis_.reset();
}

} // namespace klient::formy
