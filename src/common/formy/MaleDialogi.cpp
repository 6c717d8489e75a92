#include "common/formy/MaleDialogi.h"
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
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace klient::formy {

QString DataJakoTekst(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString WarunekZakresuDat(const QDate& od, const QDate& do_) {
    return QStringLiteral("(Data_wyslania >= '%1' AND Data_wyslania <= '%2')").arg(DataJakoTekst(od), DataJakoTekst(do_));
}

void UstawOknoStale(QDialog& okno) {
    okno.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (okno.layout()) okno.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {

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
    G().TekstDialogu.clear();
    DTPicker1_ = pickerDaty(this, QStringLiteral("DTPicker1"), G().DataOd);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DTPicker1_);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);
}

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
    start_ = G().TekstDialogu;

    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives()) Drive1_->addItem(d.absoluteFilePath());

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QString());
    Dir1_ = new QTreeView(this);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) Dir1_->hideColumn(c);
    Dir1_->header()->hide();
    Dir1_->setMinimumSize(360, 260);

    txtKatalog_ = new QLineEdit(this);
    txtKatalog_->setObjectName(QStringLiteral("txtKatalog"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(Drive1_);
    l->addWidget(Dir1_);
    l->addWidget(txtKatalog_);
    l->addLayout(wierszOkAnuluj(this).wiersz);
    UstawOknoStale(*this);

    zaladuj();

    connect(Drive1_, &QComboBox::activated, this, [this](int i) {
        const QString dysk = Drive1_->itemText(i);
        if (QFileInfo(dysk).isDir()) { przejdzDo(dysk); return; }
        MsgBox(QStringLiteral("Błąd"));
        zaladuj();
    });
    connect(Dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        biezacy_ = model_->filePath(i);
        txtKatalog_->setText(QDir::toNativeSeparators(biezacy_));
    });
    connect(Dir1_, &QTreeView::activated, this, [this](const QModelIndex& i) { Dir1_->expand(i); });
    // The folders are read in the background: rows of the folders above the proposed one
    // (and folders made meanwhile by others) come in and are sorted after it is chosen, and
    // push it out of sight (the tree seemed to stand on "/"). Until the operator acts in the
    // tree, every such change brings it into view again, once the tree has laid it out.
    pokaz_ = new QTimer(this);
    pokaz_->setSingleShot(true);
    pokaz_->setInterval(0);
    connect(pokaz_, &QTimer::timeout, this, [this] {
        if (!proponowany_.isEmpty()) Dir1_->scrollTo(model_->index(proponowany_));
    });
    const auto pokazProponowany = [this] {
        if (!proponowany_.isEmpty()) pokaz_->start();
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, pokazProponowany);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, pokazProponowany);
    connect(model_, &QAbstractItemModel::layoutChanged, this, pokazProponowany);
    connect(model_, &QFileSystemModel::directoryLoaded, this, pokazProponowany);
    Dir1_->installEventFilter(this);
    Dir1_->viewport()->installEventFilter(this);
    connect(Dir1_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { proponowany_.clear(); });
    // The typed folder is taken as the box is left; Enter takes it too and, the box being the
    // last field, presses OK; a folder that is not there comes back to the list's one and
    // keeps the focus in the box.
    sprawdzPrzyEnter(txtKatalog_, [this] { return wpisanyKatalog(); });
    txtKatalog_->installEventFilter(this);
}

// The operator's key, click or wheel in the tree: from then on the tree stays where the
// operator puts it. The typed path leaving its box moves the folder list.
bool frmWybierzKatalog::eventFilter(QObject* o, QEvent* e) {
    if (o == Dir1_ || o == Dir1_->viewport()) {
        const auto t = e->type();
        if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::Wheel) proponowany_.clear();
        return QDialog::eventFilter(o, e);
    }
    if (o == txtKatalog_ && e->type() == QEvent::FocusOut) wpisanyKatalog();
    return QDialog::eventFilter(o, e);
}

void frmWybierzKatalog::zaladuj() {
    QString start = start_;
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();
    const QString korzen = QDir(start).rootPath();
    const int i = Drive1_->findText(korzen);
    if (i >= 0) Drive1_->setCurrentIndex(i);
    przejdzDo(start);
}

void frmWybierzKatalog::przejdzDo(const QString& katalog) {
    biezacy_ = QDir::cleanPath(QFileInfo(katalog).absoluteFilePath());
    txtKatalog_->setText(QDir::toNativeSeparators(biezacy_));
    const QModelIndex i = model_->index(biezacy_);
    proponowany_ = i.isValid() ? biezacy_ : QString();
    if (i.isValid()) {
        Dir1_->setCurrentIndex(i);
        Dir1_->scrollTo(i);
        Dir1_->expand(i);
    }
}

bool frmWybierzKatalog::wpisanyKatalog() {
    const QString wpisany = QDir::fromNativeSeparators(txtKatalog_->text().trimmed());
    if (!wpisany.isEmpty() && QFileInfo(wpisany).isDir()) {
        if (QDir::cleanPath(QFileInfo(wpisany).absoluteFilePath()) != biezacy_) przejdzDo(wpisany);
        return true;
    }
    txtKatalog_->setText(QDir::toNativeSeparators(biezacy_));
    txtKatalog_->setFocus();
    return false;
}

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
