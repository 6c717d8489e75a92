/*
 * Shows the About box and, behind its icon, the emergency console that runs an SQL statement. Keys
 * pressed on the icon pass through eventFilter and ZnakKlawisza into bufor_, and a click on the
 * icon compares that buffer with the day code. When the code and right 1 agree, frmAdmin opens
 * modally over the box. There a recognised access code proposes a statement, which OK executes on
 * the shared connection after a question.
 */
#include "shell/formy/OProgramie.h"

#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Processes.h"
#include "db/EnvTQ.h"
#include "shell/UstawieniaInstalacji.h"
#include "shell/formy/Wersja.h"
#include "common/formy/Modalne.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace klient::shell {

QString KodDnia(const QDate& dzien) {
    // A missing or non-numeric divisor gives 0 from toInt, and qMax raises it to 1 to avoid a
    // division by zero; the number is then just the month. With a divisor of 7, 17 May gives 5 +
    // 17 % 7 = 8, so the code is the word followed by 8.
    const int dzielnik = qMax(1, Instalacja::wartosc(QLatin1String(DzielnikKoduDnia)).toInt());
    return Instalacja::wartosc(QLatin1String(SlowoKoduDnia)) + QString::number(dzien.month() + dzien.day() % dzielnik);
}

QString PolecenieDlaKodu(const QString& kod) {
    // The empty text is turned away first, so an access code left unset in the installation cannot
    // match an empty box. Callers read an empty result as "code not recognised".
    if (kod.isEmpty()) return {};
    if (kod == Instalacja::wartosc(QLatin1String(KodKonsoliPrzelewy)))
        return QStringLiteral("delete from przelewy where  Numer_transmisji < 0 ");
    if (kod == Instalacja::wartosc(QLatin1String(KodKonsoliKontrahenci)))
        return QStringLiteral("update KONTRAHENCI set [Typ] = 2 where kraj <> 'POLAND' and kraj <> 'Poland' and "
                              "kraj <> 'Polska' and kraj <> 'POLSKA' ");
    return {};
}

QChar ZnakKlawisza(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    // A digit from the main keys stays a digit, but one from the keypad is shifted: keypad 5 gives
    // 0x60 + 5 = 0x65, the letter e. It therefore does not match the digit 5 of a day code.
    if (klawisz >= Qt::Key_0 && klawisz <= Qt::Key_9)
        return (modyfikatory & Qt::KeypadModifier) ? QChar(0x60 + (klawisz - Qt::Key_0)) : QChar(klawisz);
    if (klawisz >= Qt::Key_A && klawisz <= Qt::Key_Z) return QChar(klawisz);
    // Modifier keys add a character of their own. Holding Shift for a letter puts character 16
    // into the buffer and spoils the match, and Shift is not needed because Qt reports letter keys
    // in upper case anyway.
    switch (klawisz) {
    case Qt::Key_Shift: return QChar(16);
    case Qt::Key_Control: return QChar(17);
    case Qt::Key_Alt: return QChar(18);
    case Qt::Key_CapsLock: return QChar(20);
    case Qt::Key_Space: return QChar(32);
    default: break;
    }
    // Qt numbers its special keys, such as arrows and function keys, far above 0x80. They all
    // become the one filler 0x01, so they still take a place in the buffer.
    return klawisz > 0 && klawisz < 0x80 ? QChar(klawisz) : QChar(0x01);
}

// --- frmAbout ---------------------------------------------------------------------

frmAbout::frmAbout(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    const InformacjaOWersji& w = Informacja();
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programie ") + w.tytul);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->setPixmap(LogoProgramu(48));
    // A label takes no keyboard focus by default. Without this policy the key presses would not
    // reach the icon, and the filter installed below would have nothing to collect.
    picIcon_->setFocusPolicy(Qt::StrongFocus);
    picIcon_->installEventFilter(this);

    auto* lblTitle = new QLabel(w.tytul, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTitle->setFont(f);
    auto* lblVersion = new QLabel(TekstWersji(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    const QString opis = (G().UproszczonePrzelewy && !G().TerminalKlienta)
                             ? QStringLiteral("Program służy do tworzenia plików z przelewami w formacie ELIXIR-O")
                             : w.opis;
    auto* lblDescription = new QLabel(w.firma + QStringLiteral("\n\n") + opis, this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    auto* lblDisclaimer = new QLabel(QStringLiteral("Uwaga:\n") + w.prawa, this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("O &systemie ..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Push buttons in a dialog are auto-default, so with the focus here Enter would press this
    // button. Switching that off leaves Enter to OK.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    auto* g = new QGridLayout(this);
    g->setHorizontalSpacing(16);
    g->addWidget(picIcon_, 0, 0, 3, 1, Qt::AlignTop);
    g->addWidget(lblTitle, 0, 1);
    g->addWidget(lblVersion, 1, 1);
    g->addWidget(lblDescription, 2, 1);
    auto* kreska = new QFrame(this);
    kreska->setFrameShape(QFrame::HLine);
    kreska->setFrameShadow(QFrame::Sunken);
    g->addWidget(kreska, 3, 0, 1, 2);
    auto* dol = new QHBoxLayout;
    dol->addWidget(lblDisclaimer, 1);
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(cmdOK);
    przyciski->addWidget(cmdSysInfo);
    przyciski->addStretch();
    dol->addLayout(przyciski);
    g->addLayout(dol, 4, 0, 1, 2);
    setFixedWidth(480);
}

// Returning true ends the handling of an event, false lets the icon and then the dialog have it.
// The key is recorded before that choice, so even Enter or Tab leaves a filler character in the
// buffer.
bool frmAbout::eventFilter(QObject* o, QEvent* e) {
    if (o == picIcon_) {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            picIcon_KeyDown(k->key(), k->modifiers());
            // The icon collects the keys, but the window's own keys still work: Enter
            // presses OK, Esc closes, Tab moves on.
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return false;
            default:
                return true;
            }
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            picIcon_Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmAbout::picIcon_KeyDown(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    bufor_ += ZnakKlawisza(klawisz, modyfikatory);
    // Only the newest 7 characters are kept: after ABCDEFG the key H leaves BCDEFGH.
    if (bufor_.size() > 7) bufor_ = bufor_.right(7);
}

void frmAbout::picIcon_Click() {
    const QString kod = KodDnia(Dzis());
    // The buffer must be at least as long as the code and also be contained in it, so the two
    // tests together demand equality, with the buffer raised to upper case. The word of the
    // installation must therefore be in upper case, and word and number together may not exceed
    // the 7 characters of the buffer. A mismatch ends silently, before the right is checked.
    if (bufor_.size() < kod.size() || !kod.contains(bufor_.toUpper())) return;
    if (!Mamprawo(1, true)) return;
    frmAdmin konsola(this);
    formy::PokazModalnie(konsola);
}

void frmAbout::cmdSysInfo_Click() {
    // The desktop's system-information tool, the first one installed.
    for (const char* nazwa : {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(nazwa));
        // A tool that is installed but does not start is passed over for the next one. The message
        // below appears only when none of them could be started.
        if (!program.isEmpty() && processes().uruchom(program, {})) return;
    }
    MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Przyciski::OK, Ikona::Brak);
}

// --- frmAdmin ---------------------------------------------------------------------

frmAdmin::frmAdmin(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Awaryjna administracja danymi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtHaslo_ = new QLineEdit(this);
    txtHaslo_->setObjectName(QStringLiteral("txtHaslo"));
    txtPolecenie_ = new QPlainTextEdit(this);
    txtPolecenie_->setObjectName(QStringLiteral("txtPolecenie"));
    txtPolecenie_->setMinimumSize(460, 120);
    // editingFinished comes on Enter as well as on leaving the box, so either one brings up the
    // proposed statement.
    connect(txtHaslo_, &QLineEdit::editingFinished, this, &frmAdmin::txtHaslo_LostFocus);

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Neither button is a default one, so Enter in the code box only fills in the proposal and
    // does not press OK.
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmAdmin::cmdOK_Click);
    auto* cmdAnuluj = new QPushButton(QStringLiteral("&Zamknij"), this);
    cmdAnuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    cmdAnuluj->setAutoDefault(false);
    connect(cmdAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Hasło:"), txtHaslo_);
    f->addRow(QStringLiteral("Polecenie:"), txtPolecenie_);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdOK);
    przyciski->addWidget(cmdAnuluj);
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(przyciski);
}

void frmAdmin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    txtHaslo_->setFocus();
}

void frmAdmin::txtHaslo_LostFocus() {
    const QString polecenie = PolecenieDlaKodu(txtHaslo_->text());
    // A recognised code replaces whatever stands in the statement box; an unknown one leaves it
    // untouched.
    if (!polecenie.isEmpty()) txtPolecenie_->setPlainText(polecenie);
}

void frmAdmin::cmdOK_Click() {
    const QString polecenie = txtPolecenie_->toPlainText();
    // The code is tested again at the moment of the click, since the box may have changed after
    // the proposal. Either access code is enough for whatever statement now stands in the box.
    // With no statement or no valid code, OK simply closes the console.
    if (polecenie.isEmpty() || PolecenieDlaKodu(txtHaslo_->text()).isEmpty()) {
        accept();
        return;
    }
    if (MsgBox(polecenie + QStringLiteral("\r\nWykonać polecenie SQL"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    const bool wykonane = zObsluga(windowTitle() + QStringLiteral(" cmdOK_Click"), [&] {
        db::Env().dbBaza().wykonaj(polecenie, QVariantList{});
    });
    // After a failure the statement and the code both stay in place, so the statement can be
    // corrected and run again.
    if (!wykonane) return;
    MsgBox(QStringLiteral("Polecenie wykonano"), Przyciski::OK, Ikona::Informacja);
    // Clearing the code makes each successful statement need it anew: another OK without it closes
    // the console. The statement text itself remains.
    txtHaslo_->clear();
}

} // namespace klient::shell
