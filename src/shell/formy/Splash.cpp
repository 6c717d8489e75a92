/*
 * Builds the start-up window and, behind the Wskaznik interface, drives it together with the busy
 * pointer. pokazKomunikat stores the text in G().KomunikatStartu and then either rewrites the
 * label of the open window or makes a new frmSplash, whose constructor reads that same global. The
 * window deletes itself on closing, whether by a key, a click or ukryjKomunikat, and the next
 * message then opens a fresh one. zainstalujWskaznik hands over the object that does all this.
 */
#include "shell/formy/Splash.h"

#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "shell/formy/Wersja.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace klient::shell {

frmSplash::frmSplash(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmSplash"));
    // Not kept on top: the questions and messages of the start (a new database, its
    // version steps, the bank data) must show above it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // close() frees the window, so it has to be created with new; a frmSplash on the stack would
    // be deleted twice.
    setAttribute(Qt::WA_DeleteOnClose);

    const InformacjaOWersji& w = Informacja();
    auto* ramka = new QFrame(this);
    ramka->setObjectName(QStringLiteral("fraMainFrame"));
    ramka->setFrameShape(QFrame::Box);
    ramka->setLineWidth(2);

    auto* imgLogo = formy::etykieta(ramka, QStringLiteral("imgLogo"), QString());
    QPixmap logo = LogoProgramu(96);
    const QString reka = QDir(G().KatalogProgramu).filePath(QStringLiteral("reka.ico"));
    // An empty program directory must be ruled out, because QDir("") means the current directory
    // and a file lying there by chance would be taken. Main shows its first message before it sets
    // that directory.
    if (!G().TerminalKlienta && !G().KatalogProgramu.isEmpty() && QFileInfo::exists(reka)) {
        QPixmap z(reka);
        // A file that exists but cannot be read as a picture gives a null pixmap, and the built-in
        // logo stays. The proportions are kept: 64 x 32 becomes 96 x 48.
        if (!z.isNull()) logo = z.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    imgLogo->setPixmap(logo);

    auto* lblLicenseTo = formy::etykieta(ramka, QStringLiteral("lblLicenseTo"), G().NazwaBanku1);
    lblLicenseTo->setAlignment(Qt::AlignRight);
    auto* lblProductName = formy::etykieta(ramka, QStringLiteral("lblProductName"), w.tytul);
    QFont duza = lblProductName->font();
    // A 9-point label font becomes 22 points.
    duza.setPointSize(duza.pointSize() * 2 + 4);
    duza.setBold(true);
    lblProductName->setFont(duza);
    auto* lblVersion = formy::etykieta(ramka, QStringLiteral("lblVersion"), TekstWersji());
    lblVersion->setAlignment(Qt::AlignRight);
    auto* lblCompany = formy::etykieta(ramka, QStringLiteral("lblCompany"),
                                QStringLiteral(" Wytwórca\n") + w.firma + QLatin1Char(' '));
    auto* lblKomunikat = formy::etykieta(ramka, QStringLiteral("lblKomunikat"), G().KomunikatStartu);
    QFont pogrubiona = lblKomunikat->font();
    pogrubiona.setBold(true);
    lblKomunikat->setFont(pogrubiona);

    auto* g = new QGridLayout(ramka);
    g->setContentsMargins(18, 12, 18, 12);
    g->setHorizontalSpacing(18);
    g->addWidget(lblLicenseTo, 0, 0, 1, 2);
    g->addWidget(imgLogo, 1, 0, 3, 1, Qt::AlignTop);
    g->addWidget(lblProductName, 1, 1);
    g->addWidget(lblVersion, 2, 1);
    g->addWidget(lblCompany, 3, 1);
    g->addWidget(lblKomunikat, 4, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(ramka);
    // expandedTo takes the greater value of each dimension, so a hint of 400 x 200 gives 480 x
    // 200. The layout must be filled before this, or the hint would be too small.
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));
    // Half the window's own size is taken from the centre of the screen to get the top left
    // corner, so the size has to be fixed first.
    if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent*) { close(); }
void frmSplash::mousePressEvent(QMouseEvent*) { close(); }

namespace {

class WskaznikQt final : public Wskaznik {
public:
    void klepsydra() override {
        // Qt keeps override cursors on a stack. Emptying it first leaves one entry however often
        // klepsydra is called.
        normalny();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void normalny() override {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    // A window already shown takes the new text in place: a long work's progress is one
    // window, not a new one at each step.
    void pokazKomunikat(const QString& tekst) override {
        // Stored before a window is made, since the frmSplash constructor takes its text from
        // here.
        G().KomunikatStartu = tekst;
        QLabel* napis = splash_ ? splash_->findChild<QLabel*>(QStringLiteral("lblKomunikat")) : nullptr;
        if (napis) {
            napis->setText(tekst);
            // A longer text (a count grown by a digit) widens the fixed window, which stays in
            // the middle of the screen; it never shrinks.
            if (const int brak = napis->sizeHint().width() - napis->width(); brak > 0) {
                splash_->setFixedSize(splash_->size() + QSize(brak, 0));
                if (QScreen* s = QApplication::primaryScreen())
                    splash_->move(s->availableGeometry().center() - splash_->rect().center());
            }
        } else {
            ukryjKomunikat();
            splash_ = new frmSplash;
            splash_->show();
        }
        PrzetworzZdarzenia();
    }
    void ukryjKomunikat() override {
        // The window may be destroyed a little later than close() returns, so the pointer is
        // cleared at once and a new message cannot find the old window.
        if (splash_) splash_->close();
        splash_ = nullptr;
    }
private:
    // A QPointer, because a key or a click can delete the window without this class being told.
    QPointer<frmSplash> splash_;
};

} // namespace

void zainstalujWskaznik() { installWskaznik(std::make_unique<WskaznikQt>()); }

} // namespace klient::shell
