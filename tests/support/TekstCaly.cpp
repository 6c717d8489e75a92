#include "TekstCaly.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace klient::test {

bool TekstCaly(const QLineEdit& pole) {
    // The room the box paints its text in: its contents rectangle as the style gives it,
    // less its text margins and the two pixels a side the box keeps clear.
    QStyleOptionFrame opcje;
    opcje.initFrom(&pole);
    opcje.rect = pole.rect();
    opcje.lineWidth = pole.hasFrame() ? pole.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcje, &pole) : 0;
    const QRect r = pole.style()->subElementRect(QStyle::SE_LineEditContents, &opcje, &pole);
    const QMargins m = pole.textMargins();
    return pole.fontMetrics().horizontalAdvance(pole.text()) <= r.width() - m.left() - m.right() - 2 * 2;
}

QStringList UcieteKomorki(const QTableView& siatka) {
    QStringList uciete;
    const QAbstractItemModel* model = siatka.model();
    const QHeaderView* h = siatka.horizontalHeader();
    // A cell's text has the style's focus margin and one pixel on either side.
    const int margines = 2 * (siatka.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &siatka) + 1);
    for (int k = 0; k < model->columnCount(); ++k) {
        const int szerokosc = h->sectionSize(k);
        const QString naglowek = model->headerData(k, Qt::Horizontal).toString();
        if (h->fontMetrics().horizontalAdvance(naglowek) + margines > szerokosc) uciete << naglowek + QStringLiteral(": ") + naglowek;
        for (int w = 0; w < model->rowCount(); ++w) {
            const QString t = model->index(w, k).data().toString();
            if (siatka.fontMetrics().horizontalAdvance(t) + margines > szerokosc) uciete << naglowek + QStringLiteral(": ") + t;
        }
    }
    return uciete;
}

} // namespace klient::test
