/*
 * Shows the progress of one session with the bank and controls when its window may close. The
 * session reports through callbacks that the constructor ties to the widgets; the first show
 * queues aktywuj, which numbers the transmission, prepares the data and starts the session, and
 * koniecSesji turns the outcome into closing or staying open. A cancel goes through reject, which
 * closes at once or, while the answer is being processed, leaves a request that
 * przedKrokiemObrobki takes up between steps. Closing after a session passes through done, which
 * stops the session and tells the operator what remains unsettled.
 */
#include "transmission/formy/frmTransmisja.h"

#include "answers/ObrobDaneZwrotne.h"
#include "common/Dziennik.h"
#include "common/NumerTransmisji.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "transmission/StanWysylki.h"
#include "transmission/Wyswietlanie.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace klient::transmisja {

frmTransmisja::frmTransmisja(UstawieniaSesji ustawienia, UslugiTransmisji uslugi, PrzebiegTransmisji& przebieg,
                             QWidget* rodzic)
    : QDialog(rodzic), ustawienia_(std::move(ustawienia)), uslugi_(std::move(uslugi)), przebieg_(przebieg) {
    setObjectName(QStringLiteral("frmTransmisja"));
    setWindowTitle(QStringLiteral("Transmisja danych"));
    // The widgets must exist before the session is wired, because the callbacks below write to
    // them.
    zbuduj();
    G().ListaDoWyslania = true;
    sesja_ = new Sesja(ustawienia_, uslugi_, przebieg_, this);
    sesja_->oknoObrobki = this;
    WidokSesji& w = sesja_->widok;
    w.status = [this](const QString& t) { panelStatus_->setText(t); };
    w.naglowek = [this](const QString& t) { Label3_->setText(t); };
    w.rozkaz = [this](const QString& t) { lblRozkaz_->setText(t); };
    w.odpowiedz = [this](const QString& t) { lblOdpowiedz_->setText(t); };
    // The first pair of callbacks drives the row for data sent to the bank, the second the row for
    // data received.
    w.postep1 = [this](int v, int m) { postep(ProgressBar1_, lblProcentWY_, lblUp_, v, m); };
    w.postep2 = [this](int v, int m) { postep(ProgressBar2_, lblProcentWE_, lblDown_, v, m); };
    w.postep3 = [this](int v) { ProgressBar3_->setValue(v); };
    w.ponowienie = [this](bool b) { cmdRetry_->setEnabled(b); };
    // Once processing of the answer begins, a new attempt makes no sense, so the button is both
    // disabled and hidden.
    w.obrobka = [this] {
        cmdRetry_->setEnabled(false);
        cmdRetry_->hide();
    };
    w.oczekiwanie = [this](bool b) { Animation1_->setVisible(b); };
    // A negative time means there is nothing to show and blanks the clock.
    w.zegar = [this](qint64 ms) { panelConnectTime_->setText(ms < 0 ? QString() : TekstZegara(ms)); };
    // Called before each processing step; it may throw to stop the processing.
    sesja_->przedKrokiemObrobki = [this](int krok) { przedKrokiemObrobki(krok); };
    connect(sesja_, &Sesja::zakonczona, this, &frmTransmisja::koniecSesji);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmTransmisja::reject);
    connect(cmdRetry_, &QPushButton::clicked, sesja_, &Sesja::ponow);
    // Access keys reach a button as Shortcut events, which eventFilter can catch only if it is
    // installed on the buttons themselves.
    cmdCancel_->installEventFilter(this);
    cmdRetry_->installEventFilter(this);
}

bool frmTransmisja::eventFilter(QObject* o, QEvent* e) {
    // Once the whole answer is here the buttons' access keys act at once: a button's own key
    // presses it a moment later, on a timer, which the processing would outrun. "&Anuluj"
    // asks as Escape and a click do; "&Kolejna próba" starts nothing any more.
    if (e->type() == QEvent::Shortcut && (o == cmdCancel_ || o == cmdRetry_) && sesja_->odpowiedzOdebrana()) {
        if (o == cmdCancel_) reject();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// The early exits in aktywuj call QDialog::done directly and so skip the reset in this class's
// done; the flag is cleared here for them.
frmTransmisja::~frmTransmisja() { G().ListaDoWyslania = false; }

void frmTransmisja::zbuduj() {
    using namespace formy;
    auto* uklad = new QVBoxLayout(this);
    Label3_ = etykieta(this, QStringLiteral("Label3"), QStringLiteral("Transmisja"));
    uklad->addWidget(Label3_);
    auto* siatka = new QGridLayout;
    const auto pasek = [this](const char* nazwa) {
        auto* p = new QProgressBar(this);
        p->setObjectName(QLatin1String(nazwa));
        // The percentage has its own label beside the bar, so the bar's text is switched off.
        p->setTextVisible(false);
        return p;
    };
    ProgressBar1_ = pasek("ProgressBar1");
    lblProcentWY_ = etykieta(this, QStringLiteral("lblProcentWY"), QString());
    lblUp_ = etykieta(this, QStringLiteral("lblUp"), QString());
    ProgressBar2_ = pasek("ProgressBar2");
    lblProcentWE_ = etykieta(this, QStringLiteral("lblProcentWE"), QString());
    lblDown_ = etykieta(this, QStringLiteral("lblDown"), QString());
    ProgressBar3_ = pasek("ProgressBar3");
    // The range is fixed because the processing callback passes only a value; the other two bars
    // get their maximum with each report.
    ProgressBar3_->setRange(0, 100);
    lblObrobka_ = etykieta(this, QStringLiteral("lblObrobka"), QString());
    siatka->addWidget(etykieta(this, QStringLiteral("Label1"), QStringLiteral("Transmisja do banku:")), 0, 0);
    siatka->addWidget(ProgressBar1_, 0, 1);
    siatka->addWidget(lblProcentWY_, 0, 2);
    siatka->addWidget(lblUp_, 0, 3);
    siatka->addWidget(etykieta(this, QStringLiteral("Label2"), QStringLiteral("Transmisja z banku:")), 1, 0);
    siatka->addWidget(ProgressBar2_, 1, 1);
    siatka->addWidget(lblProcentWE_, 1, 2);
    siatka->addWidget(lblDown_, 1, 3);
    siatka->addWidget(etykieta(this, QStringLiteral("lblZIP"), QStringLiteral("Obróbka danych:")), 2, 0);
    siatka->addWidget(ProgressBar3_, 2, 1);
    siatka->addWidget(lblObrobka_, 2, 2, 1, 2);
    uklad->addLayout(siatka);
    lblRozkaz_ = etykieta(this, QStringLiteral("lblRozkaz"), QString());
    lblOdpowiedz_ = etykieta(this, QStringLiteral("lblOdpowiedz"), QString());
    Animation1_ = etykieta(this, QStringLiteral("Animation1"), QStringLiteral("Oczekiwanie na bank ..."));
    Animation1_->setVisible(false);
    uklad->addWidget(lblRozkaz_);
    uklad->addWidget(lblOdpowiedz_);
    uklad->addWidget(Animation1_);
    lblKoniec_ = etykieta(this, QStringLiteral("lblKoniec"), QString());
    lblKoniec_->setWordWrap(true);
    lblKoniec_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stays hidden until sesjaZakonczona has a text for it, so it takes no room in the layout
    // during the session.
    lblKoniec_->setVisible(false);
    uklad->addWidget(lblKoniec_);
    cmdRetry_ = przycisk(this, QStringLiteral("cmdRetry"), QStringLiteral("&Kolejna próba"));
    cmdCancel_ = przycisk(this, QStringLiteral("cmdCancel"), QStringLiteral("&Anuluj"));
    uklad->addLayout(rzadPrzyciskow({cmdRetry_, cmdCancel_}));
    auto* sbrStatus = new QStatusBar(this);
    sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
    sbrStatus->setSizeGripEnabled(false);
    panelStatus_ = etykieta(sbrStatus, QStringLiteral("Status"), QStringLiteral("Status:"));
    panelStatus_->setToolTip(QStringLiteral("Aktualny stan transmisji"));
    panelSettings_ = etykieta(sbrStatus, QStringLiteral("Settings"), QStringLiteral("Ustawienia:"));
    panelSettings_->setToolTip(QStringLiteral("Ustawnienia portu"));
    panelConnectTime_ = etykieta(sbrStatus, QStringLiteral("ConnectTime"), QString());
    panelConnectTime_->setToolTip(QStringLiteral("Czas połączenia"));
    sbrStatus->addWidget(panelStatus_, 3);
    sbrStatus->addWidget(panelSettings_, 1);
    sbrStatus->addWidget(panelConnectTime_, 1);
    uklad->addWidget(sbrStatus);
    cmdCancel_->setDefault(true);
    cmdCancel_->setFocus();
}

// Updates one row: bar, percentage and counter. A report outside the range leaves the bar where it
// was, but the labels still show it.
void frmTransmisja::postep(QProgressBar* pasek, QLabel* procent, QLabel* licznik, int wartosc, int maks) {
    // The maximum goes first because QProgressBar ignores a value outside its range: with the bar
    // still at 100, a report of 500 out of 2000 would not move it.
    if (pasek->maximum() != maks) pasek->setMaximum(maks);
    if (wartosc >= pasek->minimum() && wartosc <= maks) pasek->setValue(wartosc);
    procent->setText(TekstProcentu(wartosc, maks));
    licznik->setText(TekstLicznika(wartosc, maks));
}

void frmTransmisja::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can be shown more than once, but the session may be started only once.
    if (aktywowano_) return;
    aktywowano_ = true;
    // The zero timer lets the show event finish first; aktywuj may open message boxes or close the
    // window, which should not happen inside the event.
    QTimer::singleShot(0, this, &frmTransmisja::aktywuj);
}

// Runs the preparations in order and starts the session. Each failure closes the window with
// Rejected, and exceptions are caught here because they must not escape into Qt's event loop.
void frmTransmisja::aktywuj() {
    const QString etykietaBledu = windowTitle() + QStringLiteral(" Form_Activate ");
    try {
        // Only a modem connection needs telephone numbers and has port settings to show; over TCP
        // this block is skipped.
        if (!ustawienia_.medium.tcp) {
            QString blad;
            if (LiczbaTelefonow(ustawienia_.telefony, blad) == 0) {
                Beep();
                panelStatus_->setText(QStringLiteral("Błąd"));
                MsgBox(blad, Przyciski::OK, Ikona::Stop);
                zamykane_ = true;
                // The base class is called on purpose of the flow: no session has started, so the
                // stopping and the messages in this class's done have nothing to act on.
                QDialog::done(Rejected);
                return;
            }
            panelSettings_->setText(ustawienia_.portModemu + QStringLiteral(": ") +
                                    QString::number(ustawienia_.szybkoscModemu) + QStringLiteral(",N,8,1"));
        }
        auto& baza = db::Env().dbBaza();
        // Zero means no number has been given yet; a number already present is kept, so no second
        // one is used up for the same transmission.
        if (przebieg_.numer == 0) przebieg_.numer = NowyNumerTransmisji(baza);
        G().NumerBiezacejTransmisji = static_cast<double>(przebieg_.numer);
        panelStatus_->setText(QStringLiteral("Przygotowanie danych"));
        // Data already prepared is not prepared again; the flag is set only after the preparation
        // succeeded.
        if (!przebieg_.danePrzygotowane) {
            if (!uslugi_.PrzygotowanieDanych()) {
                // A failed preparation also removes the key's PIN from the globals before the
                // window closes.
                G().PinKlucza.clear();
                zamykane_ = true;
                QDialog::done(Rejected);
                return;
            }
            przebieg_.danePrzygotowane = true;
            PoliczWysylane(baza, przebieg_);
        }
        if (!sesja_->start()) return;   // koniecSesji closes the window
    } catch (const std::exception& e) {
        ObslugaBledu(etykietaBledu, e);
        zamykane_ = true;
        QDialog::done(Rejected);
    }
}

// Success closes with Accepted; failures of packing, files, port, modem or bank close with
// Rejected. Failed processing normally keeps the window open to explain what happens to the
// answer, and a failed or cancelled session only disables the retry button.
void frmTransmisja::koniecSesji(Sesja::Koniec k) {
    switch (k) {
    case Sesja::Koniec::Obrobiono:
        zamykane_ = true;
        done(Accepted);
        break;
    case Sesja::Koniec::BladPakowania:
    case Sesja::Koniec::BrakZapisuWyjscia:
    case Sesja::Koniec::ModemNieOdpowiada:
    case Sesja::Koniec::BankMilczy:
    case Sesja::Koniec::BrakPortu:
    case Sesja::Koniec::BrakZapisuOdpowiedzi:
    case Sesja::Koniec::OdpowiedzPrzerwana:
        zamykane_ = true;
        done(Rejected);
        break;
    case Sesja::Koniec::ObrobkaNieudana:
        // Set when the operator confirmed breaking off the processing. The reason is then already
        // known, so the window closes instead of staying open with the closing text.
        if (zamknijPoObrobce_) {
            zamykane_ = true;
            done(Rejected);
            break;
        }
        cmdRetry_->setEnabled(false);
        sesjaZakonczona();
        break;
    case Sesja::Koniec::Nieudana:
    case Sesja::Koniec::Anulowana:
        cmdRetry_->setEnabled(false);
        break;
    }
}

// Tells whether a bank answer is stored for this transmission while it is still in progress. With
// number 0 neither lookup runs. An error is reported and counts as no, so done can call this
// without handling exceptions.
bool frmTransmisja::odpowiedzCzeka() {
    try {
        return przebieg_.numer > 0 && JestOdpowiedz(przebieg_.numer) && JestWToku(db::Env().dbBaza(), przebieg_.numer);
    } catch (const std::exception& e) {
        ObslugaBledu(windowTitle() + QStringLiteral(" odpowiedzCzeka "), e);
        return false;
    }
}

// Turns the window into a final notice after failed processing. Without a waiting answer only the
// status says so; with one the long text explains how it can still be applied.
void frmTransmisja::sesjaZakonczona() {
    Animation1_->setVisible(false);
    Label3_->setText(QStringLiteral("Sesja zakończona"));
    cmdCancel_->setText(QStringLiteral("&Zamknij"));
    if (!odpowiedzCzeka()) {
        panelStatus_->setText(QStringLiteral("Sesja zakończona: odpowiedź banku nie została obrobiona"));
        return;
    }
    // Makes done skip both of its message boxes, since the operator reads the same advice in this
    // window.
    odpowiedzZachowana_ = true;
    panelStatus_->setText(QStringLiteral("Sesja zakończona: odpowiedź banku jest zachowana"));
    lblKoniec_->setText(QStringLiteral("Połączenie z bankiem jest zakończone, a jego odpowiedź na transmisję nr %1 "
                                       "jest zachowana i czeka na obróbkę. Usuń przyczynę podaną w komunikacie; "
                                       "program zaproponuje dokończenie obróbki przy następnym uruchomieniu i przed "
                                       "następną transmisją, można ją też dokończyć w archiwum transmisji "
                                       "(\"Obróbka ponowna\"). Zamknij to okno.")
                            .arg(przebieg_.numer));
    lblKoniec_->setVisible(true);
    // Must follow setVisible, because a layout does not count hidden widgets in its height.
    pokazCalyTekst();
}

void frmTransmisja::pokazCalyTekst() {
    // A wrapped text needs a height that depends on its width, which a shown window does
    // not grow to by itself: the window takes the height its content needs at its width,
    // never more than the screen gives.
    layout()->activate();
    int potrzebna = layout()->totalHeightForWidth(width());
    // If the content needs 620 and the screen offers 1040, a window 480 high grows to 620; on a
    // screen offering 600 it stops at 600. A window already 700 high stays as it is, for it is
    // never shrunk.
    if (const QScreen* ekran = screen()) potrzebna = qMin(potrzebna, ekran->availableGeometry().height());
    if (potrzebna > height()) resize(width(), potrzebna);
}

void frmTransmisja::reject() {
    // While the answer is processed a step may hold a transaction open: the question
    // waits for the boundary of the next step.
    if (!zamykane_ && !sesja_->mozeZamknac()) {
        // Repeated presses during one step still leave a single request.
        przerwacObrobke_ = true;
        return;
    }
    // Reached when the session allows closing or when a close is already under way; in the second
    // case no question is asked again.
    zamykane_ = true;
    done(Rejected);
}

void frmTransmisja::przedKrokiemObrobki(int krok) {
    // Between the steps no transaction is open: the window's events run here, so that
    // "&Anuluj" or Escape pressed during a step is read and asked about now, except before
    // the step that finishes the one before it: then at the next boundary.
    if (db::Env().dbBaza().poziomTransakcji() == 0) QCoreApplication::processEvents();
    if (!przerwacObrobke_ || krok == zwrotne::KrokPrzeniesieniaHistorii) return;
    // Cleared before asking, so a refusal is not followed by the same question at the next step.
    // The return above leaves the request pending instead.
    przerwacObrobke_ = false;
    const Odpowiedz o = MsgBox(QStringLiteral("Uwaga trwa obróbka danych.\rJeżeli przerwiesz obróbkę w tej chwili to "
                                              "możesz mieć\rprzelew już w banku a w swojej bazie danych zaznaczony "
                                              "jako niewysłany"),
                               Przyciski::OKAnuluj, Ikona::Stop, QString(), 1);
    // Anything but OK lets the processing go on to the next step.
    if (o != Odpowiedz::OK) return;
    // Set before the throw, so that koniecSesji can tell this break from a step that failed by
    // itself.
    zamknijPoObrobce_ = true;
    // A plain return would let the step run; the exception is what stops the processing.
    throw Blad(0, QStringLiteral("Obróbka danych przerwana przez operatora"), QStringLiteral("Transmisja"));
}

void frmTransmisja::done(int wynik) {
    // A processing that ends after the operator closed the window closes nothing more.
    if (zamkniete_) return;
    // Set before the message boxes below, which run their own event loop: a second close arriving
    // meanwhile finds the flag and returns.
    zamkniete_ = true;
    // The session is stopped before any box opens, so it does not carry on behind the message.
    sesja_->anuluj();
    Beep();
    // A session whose answer was cut short is said once, when the launch settles its package;
    // one whose answer is kept has said in the window how that answer will be applied.
    // Stopped before its processing or during it, the answer is kept all the same: the
    // box says so and how it will be applied.
    if (!sesja_->bazaZgodna() && !odpowiedzZachowana_ && odpowiedzCzeka()) {
        // Shown only when the database is not yet in line with the bank and an answer is waiting.
        // The check for that answer comes last in the condition, so its lookups run only when the
        // other tests pass.
        MsgBox(QStringLiteral("Bank otrzymał paczkę transmisji nr %1, a jego odpowiedź jest zachowana, ale nie została "
                              "jeszcze obrobiona.\r\n"
                              "Program zaproponuje dokończenie obróbki przy następnym uruchomieniu i przed następną "
                              "transmisją, można ją też dokończyć w archiwum transmisji (\"Obróbka ponowna\"); "
                              "nowe połączenie z bankiem nie jest do tego potrzebne.")
                   .arg(przebieg_.numer),
               Przyciski::OK, Ikona::Informacja);
    } else if (!sesja_->bazaZgodna() && przebieg_.przelewow > 0 && przebieg_.odpowiedzPrzerwana.isEmpty() &&
               !odpowiedzZachowana_) {
        // No waiting answer was found, but transfers were sent and may have reached the bank: with
        // 3 of them the number is logged and the warning shown, with 0 neither happens. An answer
        // cut short is excluded as well.
        Do_Dziennika(QStringLiteral("Kominikat - przelewy mogą być już w banku: ") + QString::number(przebieg_.przelewow));
        MsgBox(QStringLiteral("Pamiętaj, że przelewy, które wysyłałeś mogą być już w banku\r\n"
                              "Połącz się jeszcze raz by zsynchornizować dane z bankiem, nie modyfikuj przelewów"),
               Przyciski::OK, Ikona::Informacja);
    }
    G().ListaDoWyslania = false;
    // Comes last because it hides the window and ends its modal loop; the boxes above appear while
    // the window is still open.
    QDialog::done(wynik);
}

} // namespace klient::transmisja
