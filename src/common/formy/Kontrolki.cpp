/*
 * Makes single controls under the object name by which kontrolka() later finds them, and measures
 * the width a text box needs. The given parent owns the new control. Only ramka also places its
 * control in a layout; the rest wait for the caller to do it.
 */
#include "common/formy/Kontrolki.h"

#include "common/base/MaskaRachunku.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace klient::formy {

// An example of the text: "frmPytanie has no QLineEdit named txtTekst".
BrakKontrolki::BrakKontrolki(const QObject& okno, const QString& nazwa, const char* typ)
    : std::logic_error(QStringLiteral("%1 has no %2 named %3")
                           .arg(okno.objectName(), QString::fromLatin1(typ), nazwa)
                           .toStdString()) {}

int szerokoscTekstu(const QLineEdit& pole, const QString& tekst) {
    // What the box puts round its text: its text margins, the two pixels a side the box
    // keeps clear, the cursor, and the frame the style draws.
    constexpr int MarginesPola = 2 * 2 + 1;
    const QMargins m = pole.textMargins();
    // A text 100 pixels wide in a box without text margins gives 105 here; the style adds the
    // frame below.
    const int wnetrze = pole.fontMetrics().horizontalAdvance(tekst) + MarginesPola + m.left() + m.right();
    QStyleOptionFrame opcje;
    opcje.initFrom(&pole);
    opcje.lineWidth = pole.hasFrame() ? pole.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcje, &pole) : 0;
    return pole.style()->sizeFromContents(QStyle::CT_LineEdit, &opcje, QSize(wnetrze, pole.fontMetrics().height()), &pole).width();
}

void szerokoscRachunku(QLineEdit& pole) {
    // The number as the program shows it, in groups of four ("00 0000 0000 ...").
    pole.setMinimumWidth(szerokoscTekstu(pole, MaskaRachunku(QString(26, QLatin1Char('0')))));
}

QLineEdit* pole(QWidget* rodzic, const QString& nazwa, int maks, const QString& tekst) {
    auto* p = new QLineEdit(tekst, rodzic);
    p->setObjectName(nazwa);
    // Set after the text, so a longer `tekst` is cut to `maks`; 0 leaves Qt's own limit.
    if (maks > 0) p->setMaxLength(maks);
    return p;
}

QPushButton* przycisk(QWidget* rodzic, const QString& nazwa, const QString& tekst) {
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    // Qt makes buttons inside a dialog auto-default; left so, Enter in a text box could press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* etykieta(QWidget* rodzic, const QString& nazwa, const QString& tekst) {
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(nazwa);
    return l;
}

QCheckBox* znacznik(QWidget* rodzic, const QString& nazwa, const QString& tekst) {
    auto* c = new QCheckBox(tekst, rodzic);
    c->setObjectName(nazwa);
    return c;
}

QDateEdit* wyborDaty(QWidget* rodzic, const QString& nazwa, const QDate& data) {
    auto* d = new QDateEdit(rodzic);
    d->setObjectName(nazwa);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // QDateEdit ignores an invalid date and would keep its initial one, so the caller passes a
    // valid date.
    d->setDate(data);
    return d;
}

QGroupBox* ramka(QWidget* rodzic, const QString& tytul, const QString& nazwa) {
    auto* g = new QGroupBox(tytul, rodzic);
    if (!nazwa.isEmpty()) g->setObjectName(nazwa);
    new QVBoxLayout(g);
    // Without a box layout in the parent the frame is left unplaced, and the caller must add it.
    if (rodzic)
        if (auto* l = qobject_cast<QBoxLayout*>(rodzic->layout())) l->addWidget(g);
    return g;
}

} // namespace klient::formy
