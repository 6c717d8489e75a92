#include "common/formy/Siatka.h"

#include "db/RecordsetModel.h"

#include <QAction>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QToolTip>

#include <stdexcept>
#include <vector>

namespace klient::formy {

namespace {

// Sizes the grid's columns and keeps the widths the operator gives them. Every column is
// at least as wide as its header and its widest value (or the width the operator gave it);
// the last one also takes the room left in the grid, so that a long last column (a path)
// uses the window's width, but never gets narrower than that: where the columns are wider
// than the grid, the grid scrolls instead of cutting the last one. Only the columns of long
// free texts (names, titles: RecordsetModel::ustepuje) give way first, down to a dozen
// characters, so that what identifies and values a row (accounts, amounts, dates, states)
// stays in sight; their cells are then shortened, whole in the cell's tooltip. A column the
// operator gave a width to keeps it and no longer gives way. It lives as
// a child of the grid for one binding to a model; binding again replaces it.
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
        if (o == widok_ && e->type() == QEvent::Resize) rozloz();
        return false;
    }

    // The width that shows every column whole: the columns, the row header, the frame and
    // the vertical scroll bar.
    int szerokoscCalosci() const {
        const QHeaderView* h = siatka_.horizontalHeader();
        int w = 0;
        for (int k = 0; k < h->count() && k < static_cast<int>(wlasne_.size()); ++k)
            if (!h->isSectionHidden(k)) w += wlasne_[static_cast<std::size_t>(k)];
        if (siatka_.verticalHeader()->isVisible()) w += siatka_.verticalHeader()->sizeHint().width();
        return w + 2 * siatka_.frameWidth() + siatka_.verticalScrollBar()->sizeHint().width();
    }

    // The columns at their own widths again: the widths the operator gave are forgotten.
    void przywroc() {
        if (!model_) return;
        QSettings s = ustawienia();
        for (int k = 0; k < model_->columnCount(); ++k)
            if (!model_->poleKolumny(k).isEmpty()) s.remove(klucz(k));
        ustaw();
    }

    static constexpr const char* Nazwa = "klient_szerokosci_kolumn";
    static constexpr int Margines = 16;   // a cell's text and the room round it

private:
    QString klucz(int kolumna) const {
        const QString okno = siatka_.window() ? siatka_.window()->objectName() : QString();
        return QStringLiteral("Siatki/%1/%2/%3").arg(okno, siatka_.objectName(), model_->poleKolumny(kolumna));
    }
    static QSettings ustawienia() { return QSettings(QStringLiteral("klient"), QStringLiteral("klient")); }

    int naglowek(int kolumna) const {
        return siatka_.horizontalHeader()->fontMetrics().horizontalAdvance(model_->headerData(kolumna, Qt::Horizontal).toString());
    }

    // The width that shows the header and the column's widest value whole: the widest the
    // column's type holds (an account in its mask, a name line), or the widest value of the
    // rows read where one is wider (a description), up to half the screen.
    int naturalna(int kolumna) const {
        const QFontMetrics tekst = siatka_.fontMetrics();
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
        return qMax(wartosc, naglowek(kolumna)) + Margines;
    }

    // The width the operator gave the column (0: none).
    int zapamietana(int kolumna) const { return qMax(0, ustawienia().value(klucz(kolumna)).toInt()); }

    // Whether the column gives up its room where the columns are wider than the grid: a
    // column of long free text, unless the operator gave it its width, which it then keeps.
    bool ustepuje(int kolumna) const {
        return model_->ustepuje(kolumna) && !danaPrzezOperatora_[static_cast<std::size_t>(kolumna)];
    }

    // The least a column that gives way is narrowed to: a dozen characters and its header.
    int ustapiona(int kolumna) const {
        constexpr int Znaki = 12;
        const int w = wlasne_[static_cast<std::size_t>(kolumna)];
        return qMin(w, qMax(siatka_.fontMetrics().averageCharWidth() * Znaki, naglowek(kolumna)) + Margines);
    }

    void ustaw() {
        if (!model_) return;
        const auto n = static_cast<std::size_t>(model_->columnCount());
        wlasne_.assign(n, 0);
        danaPrzezOperatora_.assign(n, false);
        // The header makes no section narrower than its least.
        const int najwezsza = siatka_.horizontalHeader()->minimumSectionSize();
        for (std::size_t k = 0; k < n; ++k) {
            const int dana = zapamietana(static_cast<int>(k));
            danaPrzezOperatora_[k] = dana > 0;
            wlasne_[k] = qMax(dana > 0 ? dana : naturalna(static_cast<int>(k)), najwezsza);
        }
        rozloz();
        siatka_.updateGeometry();
    }

    // Every column at its own width; where they are wider than the grid, the columns that
    // give way give up their room first (each in proportion to what it can give), down to
    // their least; the last column takes the room the others leave.
    void rozloz() {
        QHeaderView* h = siatka_.horizontalHeader();
        if (!model_ || siatka_.model() != model_ || h->count() == 0 || h->count() != static_cast<int>(wlasne_.size())) return;
        const int n = h->count();
        std::vector<int> w(wlasne_);
        int suma = 0, mozliwe = 0;
        for (int k = 0; k < n; ++k) {
            if (h->isSectionHidden(k)) continue;
            suma += w[static_cast<std::size_t>(k)];
            if (ustepuje(k)) mozliwe += w[static_cast<std::size_t>(k)] - ustapiona(k);
        }
        const int widok = siatka_.viewport()->width();
        if (suma > widok && mozliwe > 0) {
            const int oddac = qMin(suma - widok, mozliwe);
            int oddane = 0;
            for (int k = 0; k < n; ++k) {
                if (h->isSectionHidden(k) || !ustepuje(k)) continue;
                const int moze = w[static_cast<std::size_t>(k)] - ustapiona(k);
                const int ile = qMin(moze, static_cast<int>((static_cast<qint64>(oddac) * moze + mozliwe - 1) / mozliwe));
                const int naprawde = qMin(ile, oddac - oddane);
                w[static_cast<std::size_t>(k)] -= naprawde;
                oddane += naprawde;
            }
        }
        // A window that has the toolkit stretch its last column keeps that.
        const int ostatnia = n - 1;
        if (!h->stretchLastSection()) {
            int pozostale = widok;
            for (int k = 0; k < ostatnia; ++k)
                if (!h->isSectionHidden(k)) pozostale -= w[static_cast<std::size_t>(k)];
            w[static_cast<std::size_t>(ostatnia)] = qMax(w[static_cast<std::size_t>(ostatnia)], pozostale);
        }
        ustawiam_ = true;
        for (int k = 0; k < n; ++k)
            if (k != ostatnia || !h->stretchLastSection()) h->resizeSection(k, w[static_cast<std::size_t>(k)]);
        ustawiam_ = false;
    }

    void zapamietaj(int kolumna, int, int nowa) {
        if (ustawiam_ || !model_ || siatka_.model() != model_ || nowa <= 0) return;
        if (model_->poleKolumny(kolumna).isEmpty()) return;
        const QHeaderView* h = siatka_.horizontalHeader();
        if (kolumna == h->count() - 1) return;   // follows the grid's width
        QSettings s = ustawienia();
        s.setValue(klucz(kolumna), nowa);
        // The column keeps the width the operator gave it; the room comes from the other
        // columns that give way, else the grid scrolls.
        if (kolumna < static_cast<int>(wlasne_.size())) {
            wlasne_[static_cast<std::size_t>(kolumna)] = nowa;
            danaPrzezOperatora_[static_cast<std::size_t>(kolumna)] = true;
        }
        rozloz();
    }

    QTableView& siatka_;
    QPointer<QWidget> widok_;   // the grid's viewport, whose width the last column follows
    QPointer<db::RecordsetModel> model_;
    std::vector<int> wlasne_;   // each column's own width (given by the operator, else natural)
    std::vector<bool> danaPrzezOperatora_;   // the columns whose width the operator gave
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
    // A window that cannot give its grid the height it asks keeps it high enough for a few
    // rows, rather than one row at a time.
    QSize minimumSizeHint() const override {
        constexpr int Wiersze = 5;
        QSize s = QTableView::minimumSizeHint();
        s.setWidth(qMax(s.width(), szerokoscKolumn()));
        const int naglowek = horizontalHeader()->isVisible() ? horizontalHeader()->sizeHint().height() : 0;
        s.setHeight(qMax(s.height(), naglowek + Wiersze * verticalHeader()->defaultSectionSize() + 2 * frameWidth() +
                                         horizontalScrollBar()->sizeHint().height()));
        return s;
    }

protected:
    // A cell that its column shows shortened (a name that gave way) shows its whole text
    // as its tooltip; a cell shown whole shows none.
    bool viewportEvent(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QTableView::viewportEvent(e);
        const auto* pomoc = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(pomoc->pos());
        const QString tekst = i.isValid() ? i.data().toString() : QString();
        if (!tekst.isEmpty() && skrocona(i, tekst)) QToolTip::showText(pomoc->globalPos(), tekst, viewport(), visualRect(i));
        else QToolTip::hideText();
        return true;
    }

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
    // Whether the cell's text is wider than the room its column gives it.
    bool skrocona(const QModelIndex& i, const QString& tekst) const {
        const int margines = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        return fontMetrics().horizontalAdvance(tekst) + margines > columnWidth(i.column());
    }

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
    // A column widened by the mouse may push what values a row out of sight: Ctrl+0 on the
    // grid, or the header's own menu, gives every column its own width again.
    auto* przywroc = new QAction(QStringLiteral("Przywróć szerokości kolumn"), s);
    przywroc->setObjectName(QStringLiteral("mnuSzerokosciKolumn"));
    przywroc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    przywroc->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(przywroc, &QAction::triggered, s, [s] {
        if (auto* k = s->findChild<SzerokosciKolumn*>(QLatin1String(SzerokosciKolumn::Nazwa), Qt::FindDirectChildrenOnly))
            k->przywroc();
    });
    s->addAction(przywroc);
    s->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    s->horizontalHeader()->addAction(przywroc);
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
