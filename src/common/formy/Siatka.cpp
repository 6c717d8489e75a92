#include "common/formy/Siatka.h"

#include "db/RecordsetModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QSettings>

#include <stdexcept>

namespace klient::formy {

namespace {

// Sizes the grid's columns and keeps the widths the operator gives them. It lives as a
// child of the grid for one binding to a model; binding again replaces it.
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
        ustaw();
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &siatka_ && e->type() == QEvent::Show) ustaw();
        return false;
    }

    static constexpr const char* Nazwa = "klient_szerokosci_kolumn";

private:
    QString klucz(int kolumna) const {
        const QString okno = siatka_.window() ? siatka_.window()->objectName() : QString();
        return QStringLiteral("Siatki/%1/%2/%3").arg(okno, siatka_.objectName(), model_->poleKolumny(kolumna));
    }
    static QSettings ustawienia() { return QSettings(QStringLiteral("klient"), QStringLiteral("klient")); }

    // The width that shows the header and the column's widest value whole.
    int naturalna(int kolumna) const {
        const QFontMetrics tekst = siatka_.fontMetrics();
        const QFontMetrics naglowek = siatka_.horizontalHeader()->fontMetrics();
        constexpr int Margines = 16;
        const int wartosc = tekst.horizontalAdvance(model_->najszerszyTekst(kolumna));
        const int tytul = naglowek.horizontalAdvance(model_->headerData(kolumna, Qt::Horizontal).toString());
        return qMax(wartosc, tytul) + Margines;
    }

    void ustaw() {
        if (!model_) return;
        const QSettings s = ustawienia();
        ustawiam_ = true;
        for (int k = 0; k < model_->columnCount(); ++k) {
            const int zapamietana = s.value(klucz(k)).toInt();
            siatka_.horizontalHeader()->resizeSection(k, zapamietana > 0 ? zapamietana : naturalna(k));
        }
        ustawiam_ = false;
    }

    void zapamietaj(int kolumna, int, int nowa) {
        if (ustawiam_ || !model_ || siatka_.model() != model_ || nowa <= 0) return;
        if (model_->poleKolumny(kolumna).isEmpty()) return;
        const QHeaderView* h = siatka_.horizontalHeader();
        if (h->stretchLastSection() && kolumna == h->count() - 1) return;   // follows the window's width
        QSettings s = ustawienia();
        s.setValue(klucz(kolumna), nowa);
    }

    QTableView& siatka_;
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
    s->horizontalHeader()->setStretchLastSection(true);   // a long last column (a path) takes the room left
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
