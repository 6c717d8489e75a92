/*
 * Prints text lines, lines, frames and circles either to an installed printer or to a PDF
 * document. A document starts by itself: every drawing call goes through rozpocznij(), which makes
 * the printer and painter on first use and afterwards returns the open painter, so malarz_ being
 * set is what marks a document as open. Font settings may come before a document and are applied
 * when it starts. It ends in zakonczDokument(), which for a PDF checks the work file and puts it
 * in place, or in przerwij(), which drops it.
 */
#include "common/formy/DrukarkaQt.h"

#include "common/base/Bledy.h"
#include "common/base/ZapisPliku.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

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
    // A name outside the list is returned unchanged, whether or not it is installed. "courier new"
    // is matched regardless of case and becomes "DejaVu Sans Mono" if installed, else "Liberation
    // Mono", else the system's fixed font.
    if (!windowsowa) return nazwa;
    const QStringList rodziny = QFontDatabase::families();
    for (const char* z : CzcionkiZastepcze)
        if (rodziny.contains(QLatin1String(z), Qt::CaseInsensitive)) return QLatin1String(z);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

DrukarkaQt::DrukarkaQt() { czcionka_.setStyleHint(QFont::TypeWriter); }

DrukarkaQt::DrukarkaQt(const QString& plikPdf) : plikPdf_(plikPdf) { czcionka_.setStyleHint(QFont::TypeWriter); }

DrukarkaQt::~DrukarkaQt() {
    // A document still open here is discarded, so callers must call zakonczDokument() to keep it.
    if (malarz_) przerwij();
}

void DrukarkaQt::ustawWybor(const WyborDrukarki& wybor) { wybor_ = wybor; }

QPainter& DrukarkaQt::rozpocznij() {
    if (malarz_) return *malarz_;
    // The choice holds for this document only.
    const std::optional<WyborDrukarki> wybor = std::exchange(wybor_, std::nullopt);
    const QString nazwa = wybor ? wybor->drukarka : QString();
    // A file chosen for this document goes before the one given to the constructor; when both are
    // empty the document goes to a printer.
    plikDokumentu_ = wybor && !wybor->plik.isEmpty() ? wybor->plik : plikPdf_;
    if (plikDokumentu_.isEmpty()) {
        const QPrinterInfo info = nazwa.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nazwa);
        if (info.isNull())
            throw Blad(BladBrakDrukarki, QStringLiteral("Brak zainstalowanej drukarki"), QStringLiteral("Drukarka"));
        drukarka_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        drukarka_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        drukarka_->setOutputFormat(QPrinter::PdfFormat);
        // The engine's work file is made anew beside the document, a name nobody else has
        // (nothing already standing there is written through or removed), the user's alone.
        roboczy_ = std::make_unique<QTemporaryFile>(NazwaObok(plikDokumentu_, QStringLiteral(".~wydrukXXXXXX")));
        if (!roboczy_->open()) {
            const QString przyczyna = roboczy_->errorString();
            roboczy_.reset();
            drukarka_.reset();
            throw BladPliku(75, QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(plikDokumentu_), przyczyna),
                            QStringLiteral("Drukarka"));
        }
        drukarka_->setOutputFileName(roboczy_->fileName());
    }
    if (wybor) {
        // Zero or negative copies become one.
        drukarka_->setCopyCount(qMax(1, wybor->kopie));
        drukarka_->setCollateCopies(wybor->sortuj);
        drukarka_->setDuplex(static_cast<QPrinter::DuplexMode>(wybor->dwustronnie));
    }
    drukarka_->setDocName(QStringLiteral("klient"));
    auto m = std::make_unique<QPainter>();
    // The painter stays local until begin() succeeds, so after a failure malarz_ is still null and
    // the next call starts afresh.
    if (!m->begin(drukarka_.get())) {
        drukarka_.reset();
        roboczy_.reset();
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
    // Converts millimetres by the open printer's resolution: at 1200 dpi, 25.4 mm gives 1200 units
    // and 0.2 mm about 9.4.
    const int dpi = drukarka_ ? drukarka_->resolution() : 1200;
    return mm * dpi / 25.4;
}

void DrukarkaQt::zastosujCzcionke() {
    // Binding the font to the printer makes its point size resolve at the printer's resolution,
    // not the screen's.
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
    // With a printable height of 1000 and a spacing of 60, a line at 940 still fits and one at 960
    // goes to a new page. The y_ > 0 test keeps a line taller than the page from leaving an empty
    // page before it.
    if (y_ > 0 && y_ + fm.lineSpacing() > wysokosc) nowaStrona();
    // drawText() takes the baseline, while y_ is the top of the line, hence the ascent. An empty
    // line draws nothing but still moves down.
    if (!linia.isEmpty()) m.drawText(QPointF(x_, y_ + fm.ascent()), linia);
    x_ = 0;
    y_ += fm.lineSpacing();
}

void DrukarkaQt::ustawPozycje(double xMm, double yMm) {
    // Must come first: starting a document zeroes the position and provides the resolution used
    // for the conversion.
    rozpocznij();
    x_ = naUrzadzenie(xMm);
    y_ = naUrzadzenie(yMm);
}

void DrukarkaQt::linia(double x1, double y1, double x2, double y2, bool ramka) {
    QPainter& m = rozpocznij();
    const QPointF a(naUrzadzenie(x1), naUrzadzenie(y1)), b(naUrzadzenie(x2), naUrzadzenie(y2));
    // Normalizing lets the two corners of a frame come in either order.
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
    // The painter goes before the printer it draws on, and the printer before its output is read
    // back.
    malarz_.reset();
    drukarka_.reset();
    if (plikDokumentu_.isEmpty()) return;
    // The engine says little of a failed write: a document is whole when it ends as
    // every PDF file does.
    const std::unique_ptr<QTemporaryFile> roboczy = std::move(roboczy_);   // removed on leaving
    const QByteArray dokument = roboczy->seek(0) ? roboczy->readAll() : QByteArray();
    // Trimming allows a line end after the marker; an empty or unreadable work file fails this
    // test too.
    if (!zakonczony || !dokument.trimmed().endsWith("%%EOF"))
        throw BladPliku(75, QStringLiteral("Nie można zapisać pliku %1: wydruk nie został zapisany w całości")
                                .arg(QDir::toNativeSeparators(plikDokumentu_)),
                        QStringLiteral("Drukarka"));
    ZapiszCalyPlik(plikDokumentu_, dokument);
}

void DrukarkaQt::przerwij() {
    // Dropped even when no document is open, so a cancelled choice does not pass to the next
    // printout.
    wybor_.reset();
    if (!malarz_) return;
    drukarka_->abort();
    malarz_->end();
    malarz_.reset();
    drukarka_.reset();
    // What was written goes away; the file that was there stays.
    roboczy_.reset();
}

} // namespace klient::formy
