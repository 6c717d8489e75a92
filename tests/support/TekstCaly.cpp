/*
 * Measures texts in pixels with the widget's own font and compares them with the room a line edit
 * or a table column gives them. The grid functions that look for cut cells walk the model column
 * by column and share one test of a cell, so they agree on what is cut. They return headers or
 * "header: text" lines and leave the verdict to the calling test. The tooltip check also scrolls
 * the grid and sends it events, which is why it takes the grid as non-const.
 */
#include "TekstCaly.h"

#include "db/RecordsetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>

namespace klient::test {

bool TekstCaly(const QLineEdit& pole) {
    // The room the box paints its text in: its contents rectangle as the style gives it,
    // less its text margins and the two pixels a side the box keeps clear.
    QStyleOptionFrame opcje;
    opcje.initFrom(&pole);
    opcje.rect = pole.rect();
    // A box without a frame must give 0 here, or the style would take off a border that is not
    // drawn.
    opcje.lineWidth = pole.hasFrame() ? pole.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcje, &pole) : 0;
    const QRect r = pole.style()->subElementRect(QStyle::SE_LineEditContents, &opcje, &pole);
    const QMargins m = pole.textMargins();
    // The last term is two pixels for each side: a contents rectangle 100 wide without text
    // margins holds a text of up to 96.
    return pole.fontMetrics().horizontalAdvance(pole.text()) <= r.width() - m.left() - m.right() - 2 * 2;
}

namespace {

// A cell's text has the style's focus margin and one pixel on either side.
int marginesKomorki(const QTableView& siatka) {
    // With a focus margin of 2 this gives 2 * (2 + 1) = 6 pixels for both sides together.
    return 2 * (siatka.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &siatka) + 1);
}

// A model of another class has no columns that give way, so its cells are checked strictly.
bool ustepuje(const QTableView& siatka, int kolumna) {
    const auto* model = qobject_cast<const db::RecordsetModel*>(siatka.model());
    return model && model->ustepuje(kolumna);
}

// An exact fit is not cut: with a margin of 6 a column of 100 holds a text of 94, and 95 is too
// wide.
bool skrocona(const QTableView& siatka, const QString& tekst, int kolumna) {
    return siatka.fontMetrics().horizontalAdvance(tekst) + marginesKomorki(siatka) > siatka.horizontalHeader()->sectionSize(kolumna);
}

} // namespace

QStringList UcieteKomorki(const QTableView& siatka) {
    QStringList uciete;
    const QAbstractItemModel* model = siatka.model();
    const QHeaderView* h = siatka.horizontalHeader();
    const int margines = marginesKomorki(siatka);
    for (int k = 0; k < model->columnCount(); ++k) {
        const int szerokosc = h->sectionSize(k);
        const QString naglowek = model->headerData(k, Qt::Horizontal).toString();
        // The header has a font of its own, so it is measured with that one and not with the
        // grid's.
        if (h->fontMetrics().horizontalAdvance(naglowek) + margines > szerokosc) uciete << naglowek + QStringLiteral(": ") + naglowek;
        // The skip comes after the header check: a column that gives way may shorten its cells but
        // not its header.
        if (ustepuje(siatka, k)) continue;
        for (int w = 0; w < model->rowCount(); ++w) {
            const QString t = model->index(w, k).data().toString();
            if (skrocona(siatka, t, k)) uciete << naglowek + QStringLiteral(": ") + t;
        }
    }
    return uciete;
}

QStringList SkroconeBezPodpowiedzi(QTableView& siatka) {
    QStringList bez;
    const QAbstractItemModel* model = siatka.model();
    for (int k = 0; k < model->columnCount(); ++k) {
        for (int w = 0; w < model->rowCount(); ++w) {
            const QModelIndex i = model->index(w, k);
            const QString t = i.data().toString();
            if (!skrocona(siatka, t, k)) continue;
            // The cell must be in view first, since the tooltip is asked for at a point of the
            // viewport.
            siatka.scrollTo(i);
            const QPoint p = siatka.visualRect(i).center();
            QHelpEvent pytanie(QEvent::ToolTip, p, siatka.viewport()->mapToGlobal(p));
            // sendEvent returns after the event is handled, so the tooltip can be read on the next
            // line.
            QApplication::sendEvent(siatka.viewport(), &pytanie);
            if (!QToolTip::isVisible() || QToolTip::text() != t)
                bez << model->headerData(k, Qt::Horizontal).toString() + QStringLiteral(": ") + t;
            QToolTip::hideText();
        }
    }
    return bez;
}

QStringList KolumnySkrocone(const QTableView& siatka) {
    QStringList skrocone;
    const QAbstractItemModel* model = siatka.model();
    for (int k = 0; k < model->columnCount(); ++k)
        for (int w = 0; w < model->rowCount(); ++w)
            if (skrocona(siatka, model->index(w, k).data().toString(), k)) {
                skrocone << model->headerData(k, Qt::Horizontal).toString();
                // One cut cell is enough, so a column is listed once however many of its cells are
                // cut.
                break;
            }
    return skrocone;
}

QStringList KolumnyWidoczne(const QTableView& siatka) {
    QStringList widoczne;
    const QHeaderView* h = siatka.horizontalHeader();
    for (int k = 0; k < h->count(); ++k) {
        // The position is negative for a column scrolled partly off to the left. In a viewport of
        // 300 a column at 250 with a width of 60 ends at 310 and is left out.
        const int x = h->sectionViewportPosition(k);
        if (!h->isSectionHidden(k) && x >= 0 && x + h->sectionSize(k) <= siatka.viewport()->width())
            widoczne << siatka.model()->headerData(k, Qt::Horizontal).toString();
    }
    return widoczne;
}

} // namespace klient::test
