/*
 * Counts the commissions of a date range and puts the result as text into an editable box that can
 * be printed. The range starts as the last 30 days and is counted once at the first showing, later
 * on request. Printing takes the text from the box, with the user's edits, and does not count
 * again.
 */
#include "orders/formy/frmPodsumowanieProwizji.h"

#include "common/base/Clock.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "db/EnvTQ.h"
#include "orders/PodsumowanieProwizji.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klient::zlecenia {

namespace {
const QString Tytul = QStringLiteral("Podsumowanie prowizji");
} // namespace

frmPodsumowanieProwizji::frmPodsumowanieProwizji(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmPodsumowanieProwizji"));
    setWindowTitle(Tytul);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DTPicker1_ = formy::wyborDaty(this, QStringLiteral("DTPicker1"), Dzis().addDays(-30));
    DTPicker2_ = formy::wyborDaty(this, QStringLiteral("DTPicker2"), Dzis());
    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    // Tab goes on to the next control instead of being typed into the text.
    Text1_->setTabChangesFocus(true);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    // If the named font is missing, the hint makes Qt look for another fixed-width one.
    f.setStyleHint(QFont::Monospace);
    Text1_->setFont(f);
    auto* Oblicz = formy::przycisk(this, QStringLiteral("Oblicz"), QStringLiteral("&Oblicz"));
    auto* OKButton = formy::przycisk(this, QStringLiteral("OKButton"), QStringLiteral("Drukuj"));

    auto* okres = new QHBoxLayout;
    okres->addWidget(new QLabel(QStringLiteral("Prowizja za okres:"), this));
    okres->addWidget(DTPicker1_);
    okres->addWidget(DTPicker2_);
    auto* lewa = new QVBoxLayout;
    lewa->addLayout(okres);
    lewa->addWidget(Text1_, 1);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(Oblicz);
    prawa->addWidget(OKButton);
    prawa->addStretch();
    auto* uklad = new QHBoxLayout(this);
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa);

    connect(Oblicz, &QPushButton::clicked, this, [this] { PodsumujProwizje(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    resize(460, 300);
}

void frmPodsumowanieProwizji::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window hidden and shown again gets this event again; without the flag a new count would
    // overwrite the user's edits.
    if (policzone_) return;
    policzone_ = true;
    PodsumujProwizje();
}

void frmPodsumowanieProwizji::PodsumujProwizje() {
    zObsluga(Tytul + QStringLiteral(" PodsumujProwizje "), [this] {
        const auto sumy = ProwizjeOkresu(db::Env().dbBaza(), DTPicker1_->date(), DTPicker2_->date());
        // A period without any transfer leaves the text as it was.
        if (!sumy) return;
        Text1_->setPlainText(TekstPodsumowania(*sumy).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
}

void frmPodsumowanieProwizji::OKButton_Click() {
    // The dialog closes only when zObsluga returns true; otherwise the text stays on screen for
    // another try.
    if (zObsluga(Tytul + QStringLiteral(" OKButton_Click "), [this] { DrukujTekst(Text1_->toPlainText()); }))
        accept();
}

} // namespace klient::zlecenia
