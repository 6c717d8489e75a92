#include "common/formy/DrzewoKatalogow.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace klient::formy {

DrzewoKatalogow::DrzewoKatalogow(QWidget* rodzic) : QTreeView(rodzic) {
    katalogi_ = new QFileSystemModel(this);
    katalogi_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    katalogi_->setRootPath(QString());
    // A folder removed or renamed on the disk takes its row away; the view then moves its
    // current row to a neighbour or to the folder above. That is no one's choice: the
    // folder chosen stays as it was, and no row is shown chosen in its place. (Connected
    // before the view's own handling, which moves the row.)
    connect(katalogi_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { samoistnie_ = true; });
    setModel(katalogi_);
    for (int c = 1; c < katalogi_->columnCount(); ++c) hideColumn(c);
    header()->hide();

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (samoistnie_) przeniesiony_ = true;
        else if (i.isValid()) emit wybrany(katalog(i));
    });
    connect(katalogi_, &QAbstractItemModel::rowsRemoved, this, [this] {
        samoistnie_ = false;
        if (std::exchange(przeniesiony_, false)) selectionModel()->clearSelection();
    });
    // Rows come in and are sorted after the folder was chosen; each change is followed
    // by a scroll on the next turn of events, once the tree has laid the rows out.
    przewin_ = new QTimer(this);
    przewin_->setSingleShot(true);
    przewin_->setInterval(0);
    connect(przewin_, &QTimer::timeout, this, [this] {
        if (!trzymany_.isEmpty()) scrollTo(katalogi_->index(trzymany_), QAbstractItemView::PositionAtCenter);
    });
    const auto poZmianie = [this] {
        if (!trzymany_.isEmpty()) przewin_->start();
    };
    connect(katalogi_, &QAbstractItemModel::rowsInserted, this, poZmianie);
    connect(katalogi_, &QAbstractItemModel::rowsRemoved, this, poZmianie);
    connect(katalogi_, &QAbstractItemModel::layoutChanged, this, poZmianie);
    connect(katalogi_, &QFileSystemModel::directoryLoaded, this, poZmianie);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { trzymany_.clear(); });
}

bool DrzewoKatalogow::pokaz(const QString& katalog) {
    const QString sciezka = QDir::cleanPath(QFileInfo(katalog).absoluteFilePath());
    const QModelIndex i = katalogi_->index(sciezka);
    if (!i.isValid()) return false;
    trzymany_ = sciezka;
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) expand(p);
    setCurrentIndex(i);
    scrollTo(i, QAbstractItemView::PositionAtCenter);
    przewin_->start();
    return true;
}

QString DrzewoKatalogow::katalog(const QModelIndex& i) const {
    return i.isValid() ? katalogi_->filePath(i) : QString();
}

bool DrzewoKatalogow::event(QEvent* e) {
    // Tab only passes through the tree on the way to another field.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab) trzymany_.clear();
    }
    return QTreeView::event(e);
}

void DrzewoKatalogow::keyPressEvent(QKeyEvent* e) {
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter) {
        QTreeView::keyPressEvent(e);
        return;
    }
    // The view would pass it on to the dialog, which would press its default button.
    if (currentIndex().isValid()) expand(currentIndex());
    e->accept();
}

// The view makes its first row the current one when it gets the focus without one (Tab
// passing through on the way to the next field): that chooses nothing.
void DrzewoKatalogow::focusInEvent(QFocusEvent* e) {
    samoistnie_ = true;
    QTreeView::focusInEvent(e);
    samoistnie_ = false;
    przeniesiony_ = false;
}

bool DrzewoKatalogow::viewportEvent(QEvent* e) {
    const auto t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::Wheel) trzymany_.clear();
    return QTreeView::viewportEvent(e);
}

} // namespace klient::formy
