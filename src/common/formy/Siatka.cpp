#include "common/formy/Siatka.h"

#include "db/RecordsetModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>

#include <stdexcept>

namespace klient::formy {

namespace {

// Sizes the grid's columns and keeps the widths the operator gives them. Every column is
// at least as wide as its header and its widest value (or the width the operator gave it);
// the last one also takes the room left in the grid, so that a long last column (a path)
// uses the window's width, but never gets narrower than that: where the columns are wider
// than the grid, the grid scrolls instead of cutting the last one. It lives as a child of
// the grid for one binding to a model; binding again replaces it.
class SzerokosciKolumn final : public QObject {
public:
    SzerokosciKolumn(QTableView& siatka, db::RecordsetModel& model) : QObject(&siatka), siatka_(siatka), model_(&model) {
        setObjectName(QLatin1String(Nazwa));
        // A reset of the model gives the header its default sizes again.
        connect(&model, &QAbstractItemModel::modelReset, this, &SzerokosciKolumn::ustaw);
        connect(siatka.horizontalHeader(), &QHeaderView::sectionResized, this, &SzerokosciKolumn::zapamietaj);
        // The window's and the grid's names, which the remembered widths go under, are
        // often given after the grid is made: the widths are set again when it is shown.
        siatka.installEventFilter(this);
        widok_ = siatka.viewport();
        widok_->installEventFilter(this);
        ustaw();
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &siatka_ && e->type() == QEvent::Show) ustaw();
        if (o == widok_ && e->type() == QEvent::Resize) rozciagnijOstatnia();
        return false;
    }

    // The width that shows every column whole: the columns, the row header, the frame and
    // the vertical scroll bar.
    int szerokoscCalosci() const {
        const QHeaderView* h = siatka_.horizontalHeader();
        int w = 0;
        for (int k = 0; k < h->count(); ++k)
            if (!h->isSectionHidden(k)) w += k == h->count() - 1 ? najmniejsza(k) : h->sectionSize(k);
        if (siatka_.verticalHeader()->isVisible()) w += siatka_.verticalHeader()->sizeHint().width();
        return w + 2 * siatka_.frameWidth() + siatka_.verticalScrollBar()->sizeHint().width();
    }

    static constexpr const char* Nazwa = "klient_szerokosci_kolumn";

private:
    QString klucz(int kolumna) const {
        const QString okno = siatka_.window() ? siatka_.window()->objectName() : QString();
        return QStringLiteral("Siatki/%1/%2/%3").arg(okno, siatka_.objectName(), model_->poleKolumny(kolumna));
    }
    static QSettings ustawienia() { return QSettings(QStringLiteral("klient"), QStringLiteral("klient")); }

    // The width that shows the header and the column's widest value whole: the widest the
    // column's type holds (an account in its mask, a name line), or the widest value of the
    // rows read where one is wider (a description), up to half the screen.
    int naturalna(int kolumna) const {
        const QFontMetrics tekst = siatka_.fontMetrics();
        const QFontMetrics naglowek = siatka_.horizontalHeader()->fontMetrics();
        constexpr int Margines = 16;
        constexpr int WierszeMierzone = 500;
        int wartosc = tekst.horizontalAdvance(model_->najszerszyTekst(kolumna));
        int najszersza = 0;
        const int wiersze = qMin(model_->rowCount(), WierszeMierzone);
        for (int w = 0; w < wiersze; ++w)
            najszersza = qMax(najszersza, tekst.horizontalAdvance(model_->index(w, kolumna).data().toString()));
        if (najszersza > wartosc) {
            const QScreen* ekran = siatka_.screen() ? siatka_.screen() : QGuiApplication::primaryScreen();
            wartosc = ekran ? qMin(najszersza, qMax(wartosc, ekran->availableGeometry().width() / 2)) : najszersza;
        }
        const int tytul = naglowek.horizontalAdvance(model_->headerData(kolumna, Qt::Horizontal).toString());
        return qMax(wartosc, tytul) + Margines;
    }

    // The column's own width: the one the operator gave it, else the natural one.
    int najmniejsza(int kolumna) const {
        const int zapamietana = ustawienia().value(klucz(kolumna)).toInt();
        return zapamietana > 0 ? zapamietana : naturalna(kolumna);
    }

    void ustaw() {
        if (!model_) return;
        ustawiam_ = true;
        for (int k = 0; k < model_->columnCount(); ++k) siatka_.horizontalHeader()->resizeSection(k, najmniejsza(k));
        ustawiam_ = false;
        rozciagnijOstatnia();
        siatka_.updateGeometry();
    }

    // The last column takes the room the others leave, down to its own width.
    void rozciagnijOstatnia() {
        QHeaderView* h = siatka_.horizontalHeader();
        // A window that has the toolkit stretch its last column keeps that.
        if (!model_ || siatka_.model() != model_ || h->count() == 0 || h->stretchLastSection()) return;
        const int ostatnia = h->count() - 1;
        int pozostale = siatka_.viewport()->width();
        for (int k = 0; k < ostatnia; ++k)
            if (!h->isSectionHidden(k)) pozostale -= h->sectionSize(k);
        ustawiam_ = true;
        h->resizeSection(ostatnia, qMax(najmniejsza(ostatnia), pozostale));
        ustawiam_ = false;
    }

    void zapamietaj(int kolumna, int, int nowa) {
        if (ustawiam_ || !model_ || siatka_.model() != model_ || nowa <= 0) return;
        if (model_->poleKolumny(kolumna).isEmpty()) return;
        const QHeaderView* h = siatka_.horizontalHeader();
        if (kolumna == h->count() - 1) return;   // follows the grid's width
        QSettings s = ustawienia();
        s.setValue(klucz(kolumna), nowa);
        rozciagnijOstatnia();
    }

    QTableView& siatka_;
    QPointer<QWidget> widok_;   // the grid's viewport, whose width the last column follows
    QPointer<db::RecordsetModel> model_;
    bool ustawiam_ = false;
};

bool klawiszDzialania(const QKeyEvent& k) {
    const bool klawisz = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter || k.key() == Qt::Key_Space;
    return klawisz && (k.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The grid of the list windows. Its cell's action comes after the window's own handling of
// the keys (a window that watches its grid's keys sees them first, and may give Space or
// Enter a meaning of its own), and before the window's default button.
class Siatka final : public QTableView {
public:
    using QTableView::QTableView;

    void ustawDzialanie(std::function<void(const QModelIndex&)> dzialanie) {
        if (!dzialanie_) connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            const auto dzialanie = dzialanie_;
            dzialanie(i);
        });
        dzialanie_ = std::move(dzialanie);
    }

    // The column of the last current cell: a grid bound again or refreshed shows its row
    // with the cell of the same column current, where the arrows left it.
    int kolumna() const { return kolumna_; }

    // Wide enough for every column whole, as far as the screen allows: a window laid out
    // round its grid opens showing all of it. (The toolkit opens a window at no more than
    // two thirds of the screen by its size hint, so the grid asks it of its minimum too.)
    QSize sizeHint() const override {
        QSize s = QTableView::sizeHint();
        s.setWidth(qMax(s.width(), szerokoscKolumn()));
        return s;
    }
    QSize minimumSizeHint() const override {
        QSize s = QTableView::minimumSizeHint();
        s.setWidth(qMax(s.width(), szerokoscKolumn()));
        return s;
    }

protected:
    void currentChanged(const QModelIndex& biezacy, const QModelIndex& poprzedni) override {
        if (biezacy.isValid()) kolumna_ = biezacy.column();
        QTableView::currentChanged(biezacy, poprzedni);
    }

    void keyPressEvent(QKeyEvent* e) override {
        const QModelIndex i = currentIndex();
        // No cell (an empty grid): Enter goes on to the window.
        if (dzialanie_ && klawiszDzialania(*e) && i.isValid()) {
            e->accept();
            const auto dzialanie = dzialanie_;   // the action may close the window or rebind the grid
            dzialanie(i);
            return;
        }
        QTableView::keyPressEvent(e);
    }

private:
    // The width of all the columns, up to nine tenths of the screen.
    int szerokoscKolumn() const {
        const auto* k = findChild<SzerokosciKolumn*>(QLatin1String(SzerokosciKolumn::Nazwa), Qt::FindDirectChildrenOnly);
        if (!k) return 0;
        const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
        return ekran ? qMin(k->szerokoscCalosci(), ekran->availableGeometry().width() * 9 / 10) : k->szerokoscCalosci();
    }

    std::function<void(const QModelIndex&)> dzialanie_;
    int kolumna_ = 0;
};

} // namespace

void KlawiszeSiatki(QAbstractItemView& siatka) { siatka.setTabKeyNavigation(false); }

void DzialanieSiatki(QTableView& siatka, std::function<void(const QModelIndex&)> dzialanie, Zaznaczenie zaznaczenie) {
    auto* s = dynamic_cast<Siatka*>(&siatka);
    if (!s) throw std::logic_error("DzialanieSiatki: the grid is not made by UtworzSiatke");
    if (zaznaczenie == Zaznaczenie::Komorka) s->setSelectionBehavior(QAbstractItemView::SelectItems);
    s->ustawDzialanie(std::move(dzialanie));
}

void DzialanieSiatki(QTableView& siatka, std::function<void()> dzialanie) {
    DzialanieSiatki(siatka, [d = std::move(dzialanie)](const QModelIndex&) { d(); });
}

QTableView* UtworzSiatke(QWidget* rodzic, db::RecordsetModel& model) {
    auto* s = new Siatka(rodzic);
    s->setObjectName(QStringLiteral("grdDataGrid"));
    s->setSelectionBehavior(QAbstractItemView::SelectRows);
    s->setSelectionMode(QAbstractItemView::SingleSelection);
    s->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KlawiszeSiatki(*s);
    s->verticalHeader()->setDefaultSectionSize(s->fontMetrics().height() + 6);
    PowiazSiatke(*s, model);
    return s;
}

void PowiazSiatke(QTableView& siatka, db::RecordsetModel& model) {
    siatka.setModel(&model);
    QObject::connect(siatka.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [&model](const QModelIndex& i) {
                         if (i.isValid() && i.row() != model.biezacyWiersz()) model.ustawBiezacyWiersz(i.row());
                     });
    delete siatka.findChild<QObject*>(QLatin1String(SzerokosciKolumn::Nazwa), Qt::FindDirectChildrenOnly);
    new SzerokosciKolumn(siatka, model);
}

void PokazBiezacyWiersz(QTableView& siatka, db::RecordsetModel& model) {
    model.odswiez();
    const int w = model.biezacyWiersz();
    if (w < 0) return;
    const auto* s = dynamic_cast<const Siatka*>(&siatka);
    const QModelIndex i = model.index(w, s ? qBound(0, s->kolumna(), model.columnCount() - 1) : 0);
    siatka.setCurrentIndex(i);
    siatka.scrollTo(i);
}

} // namespace klient::formy
