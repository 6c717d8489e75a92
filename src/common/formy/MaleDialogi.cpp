/*
 * Builds small modal dialogs that talk to their callers through the values in G(). The
 * constructors read those values, so they must be set before the dialog object is made; accept()
 * writes the answer back before it closes the dialog. A cancel is marked either in reject() or by
 * a TekstDialogu that the constructor has already emptied. In the folder dialog the drive list,
 * the tree and the text box meet in biezacy_: przejdzDo and the tree's signal set it, and accept()
 * reads it.
 */
#include "common/formy/MaleDialogi.h"
#include "common/formy/DrzewoKatalogow.h"
#include "common/formy/PoleNastepne.h"

#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "common/formy/Uklad.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::formy {

// An invalid date gives an empty text.
QString DataJakoTekst(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// For 1 to 31 January 2024 this gives (Data_wyslania >= '2024-01-01' AND Data_wyslania <=
// '2024-01-31'). Comparing as text works because year, month and day stand in that order with
// leading zeros.
QString WarunekZakresuDat(const QDate& od, const QDate& do_) {
    return QStringLiteral("(Data_wyslania >= '%1' AND Data_wyslania <= '%2')").arg(DataJakoTekst(od), DataJakoTekst(do_));
}

// Call it once the layout is in place, since without one the size is not fixed, and before the
// dialog is shown, since setWindowFlags hides a visible window. SetFixedSize holds the dialog at
// the size its layout asks for.
void UstawOknoStale(QDialog& okno) {
    okno.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (okno.layout()) okno.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {

// Replaces an invalid date, such as a DataOd never set, with Dzis(), because wyborDaty needs a
// valid one.
QDateEdit* pickerDaty(QWidget* rodzic, const QString& nazwa, const QDate& d) {
    return wyborDaty(rodzic, nazwa, d.isValid() ? d : Dzis());
}

} // namespace

// --- frmPytanie -------------------------------------------------------------

frmPytanie::frmPytanie(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    setObjectName(QStringLiteral("frmPytanie"));
    setWindowTitle(G().TytulDialogu);
    auto* ramka = new QGroupBox(QStringLiteral("Podaj dane"), this);
    txtPytanie_ = new QLineEdit(G().TekstDialogu, ramka);
    txtPytanie_->setObjectName(QStringLiteral("txtPytanie"));
    txtPytanie_->setMinimumWidth(320);
    txtPytanie_->selectAll();
    auto* lr = new QVBoxLayout(ramka);
    lr->addWidget(txtPytanie_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ramka);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);
}

void frmPytanie::accept() {
    G().TekstDialogu = txtPytanie_->text();
    QDialog::accept();
}

// Escape ends here as well as the cancel button, so the text the caller put in TekstDialogu cannot
// be mistaken for an answer.
void frmPytanie::reject() {
    G().TekstDialogu.clear();
    QDialog::reject();
}

// --- frmDajTekst ------------------------------------------------------------

frmDajTekst::frmDajTekst(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    setObjectName(QStringLiteral("frmDajTekst"));
    setWindowTitle(QStringLiteral("Wprowadź dane"));
    auto* ramka = new QGroupBox(G().TytulDialogu, this);
    ramka->setObjectName(QStringLiteral("Frame1"));
    txtTekst_ = new QLineEdit(ramka);
    txtTekst_->setObjectName(QStringLiteral("txtTekst"));
    txtTekst_->setMinimumWidth(320);
    // The limit goes in before the text, so a longer TekstDialogu is cut to it: with TrybOkna 10,
    // a text of 14 characters shows its first 10.
    if (G().TrybOkna > 0) txtTekst_->setMaxLength(G().TrybOkna);
    txtTekst_->setText(G().TekstDialogu);
    auto* lr = new QVBoxLayout(ramka);
    lr->addWidget(txtTekst_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ramka);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);
}

void frmDajTekst::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    txtTekst_->setFocus();
}

void frmDajTekst::accept() {
    G().TekstDialogu = txtTekst_->text();
    QDialog::accept();
}

void frmDajTekst::reject() {
    G().TrybOkna = 0;
    QDialog::reject();
}

// --- frmPodajDate -----------------------------------------------------------

frmPodajDate::frmPodajDate(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    setObjectName(QStringLiteral("frmPodajDate"));
    setWindowTitle(G().TekstDialogu);
    // Emptied only after the caption is taken from it. This is also the cancel answer, which is
    // why the class needs no reject() of its own.
    G().TekstDialogu.clear();
    DTPicker1_ = pickerDaty(this, QStringLiteral("DTPicker1"), G().DataOd);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DTPicker1_);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);
}

// DataOd keeps the accepted date, so the next dialog that starts from DataOd opens on it unless
// the caller sets another.
void frmPodajDate::accept() {
    G().DataOd = DTPicker1_->date();
    G().TekstDialogu = DataJakoTekst(G().DataOd);
    QDialog::accept();
}

// --- frmPodajZakresDat ------------------------------------------------------

frmPodajZakresDat::frmPodajZakresDat(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    setObjectName(QStringLiteral("frmPodajZakresDat"));
    setWindowTitle(G().TytulDialogu);
    // As in frmPodajDate, the empty text stands as the cancel answer and no reject() is needed.
    G().TekstDialogu.clear();
    auto* ramka = new QGroupBox(QStringLiteral("Podaj zakres dat"), this);
    Data1_ = pickerDaty(ramka, QStringLiteral("Data1"), G().DataOd);
    Data2_ = pickerDaty(ramka, QStringLiteral("Data2"), G().DataDo);
    auto* f = new QFormLayout(ramka);
    f->addRow(QStringLiteral("Od daty:"), Data1_);
    f->addRow(QStringLiteral("Do daty:"), Data2_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ramka);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);
}

void frmPodajZakresDat::accept() {
    const QDate od = Data1_->date();
    const QDate do_ = Data2_->date();
    if (do_ < od) {
        MsgBox(QStringLiteral("Zły zakres dat\nData końcowa większa od daty początkowej"), Przyciski::OK, Ikona::Stop);
        return;
    }
    // Nothing in G() is written before this point, so a refused range leaves DataOd and DataDo as
    // they were and the dialog open. The same day in both pickers passes and gives a range of one
    // day.
    G().TekstDialogu = WarunekZakresuDat(od, do_);
    G().DataOd = od;
    G().DataDo = do_;
    QDialog::accept();
}

// --- frmWybierzKatalog ------------------------------------------------------

frmWybierzKatalog::frmWybierzKatalog(QWidget* rodzic) : QDialog(rodzic) {
    KursorNormalny();
    setObjectName(QStringLiteral("frmWybierzKatalog"));
    setWindowTitle(QStringLiteral("Wybierz katalog"));
    // Kept in a member because zaladuj() needs it again when a drive cannot be opened.
    start_ = G().TekstDialogu;

    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives()) Drive1_->addItem(d.absoluteFilePath());

    Dir1_ = new DrzewoKatalogow(this);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setMinimumSize(360, 260);

    txtKatalog_ = new QLineEdit(this);
    txtKatalog_->setObjectName(QStringLiteral("txtKatalog"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(Drive1_);
    l->addWidget(Dir1_);
    l->addWidget(txtKatalog_);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);

    // Runs before the connections below, so the tree's wybrany has no receiver yet; przejdzDo
    // fills biezacy_ and the text box itself.
    zaladuj();

    // activated comes only from the operator's choice, not from setCurrentIndex, so zaladuj() can
    // set the list without starting this again.
    connect(Drive1_, &QComboBox::activated, this, [this](int i) {
        const QString dysk = Drive1_->itemText(i);
        if (QFileInfo(dysk).isDir()) { przejdzDo(dysk); return; }
        MsgBox(QStringLiteral("Błąd"));
        // Goes back to the folder the dialog opened with, not to the one chosen last.
        zaladuj();
    });
    // Also runs inside przejdzDo, when pokaz changes the current row.
    connect(Dir1_, &DrzewoKatalogow::wybrany, this, [this](const QString& k) {
        biezacy_ = k;
        txtKatalog_->setText(QDir::toNativeSeparators(biezacy_));
    });
    connect(Dir1_, &QTreeView::activated, this, [this](const QModelIndex& i) { Dir1_->expand(i); });
    // The typed folder is taken as the box is left; Enter takes it too and, the box being the
    // last field, presses OK; a folder that is not there comes back to the list's one and
    // keeps the focus in the box.
    sprawdzPrzyEnter(txtKatalog_, [this] { return wpisanyKatalog(); });
    txtKatalog_->installEventFilter(this);
}

// The typed path leaving its box moves the folder list.
bool frmWybierzKatalog::eventFilter(QObject* o, QEvent* e) {
    // A click that moves the focus to OK passes here first, so the typed folder is in biezacy_
    // before accept() reads it. The event then goes on to the box as usual.
    if (o == txtKatalog_ && e->type() == QEvent::FocusOut) wpisanyKatalog();
    return QDialog::eventFilter(o, e);
}

void frmWybierzKatalog::zaladuj() {
    QString start = start_;
    // A starting folder that has since been removed is replaced by the home folder, just like an
    // empty one.
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();
    const QString korzen = QDir(start).rootPath();
    const int i = Drive1_->findText(korzen);
    if (i >= 0) Drive1_->setCurrentIndex(i);
    przejdzDo(start);
}

// Stores the path absolute, with "/" and without "." or ".." steps: "/home/a/../b/" becomes
// "/home/b". wpisanyKatalog compares against this form. If the tree cannot show the folder,
// biezacy_ and the text box still change and the tree stays where it was.
void frmWybierzKatalog::przejdzDo(const QString& katalog) {
    biezacy_ = QDir::cleanPath(QFileInfo(katalog).absoluteFilePath());
    txtKatalog_->setText(QDir::toNativeSeparators(biezacy_));
    if (Dir1_->pokaz(biezacy_)) Dir1_->expand(Dir1_->currentIndex());
}

bool frmWybierzKatalog::wpisanyKatalog() {
    const QString wpisany = QDir::fromNativeSeparators(txtKatalog_->text().trimmed());
    if (!wpisany.isEmpty() && QFileInfo(wpisany).isDir()) {
        // Only a different folder moves the tree; otherwise just passing through the box would
        // scroll it away from where the operator left it. A relative path is resolved against the
        // program's working directory.
        if (QDir::cleanPath(QFileInfo(wpisany).absoluteFilePath()) != biezacy_) przejdzDo(wpisany);
        return true;
    }
    // An empty box ends here too: the last good folder comes back and the focus stays.
    txtKatalog_->setText(QDir::toNativeSeparators(biezacy_));
    txtKatalog_->setFocus();
    return false;
}

// Takes biezacy_, not the text in the box, so typed text counts only once wpisanyKatalog has
// accepted it. "/home/b" becomes "/home/b/", while the root "/" already ends in a slash and is not
// doubled.
void frmWybierzKatalog::accept() {
    QString k = biezacy_;
    if (!k.endsWith(QLatin1Char('/'))) k += QLatin1Char('/');
    G().TekstDialogu = k;
    QDialog::accept();
}

void frmWybierzKatalog::reject() {
    G().TekstDialogu.clear();
    QDialog::reject();
}

} // namespace klient::formy
