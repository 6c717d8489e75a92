/*
 * Moves the current row of a borrowed recordset to the row that matches the typed text and shows
 * it between its two neighbours. Typing goes through szukaj, the Up and Down keys through przesun,
 * and both end in PokazSasiednie, which fills the three labels. OK, Anuluj and Esc all close
 * through done, which puts the recordset on zachowany_. The recordset belongs to the caller, so
 * the row it is left on is the result of the dialog.
 */
#include "counterparties/formy/frmSzukajKontrahenta.h"

#include "counterparties/Szukanie.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace klient::kontrahenci {
namespace {
const QString kKlucz = QStringLiteral("Settings/Szukaj kontrahenta od początku nazwy");
}

frmSzukajKontrahenta::frmSzukajKontrahenta(db::Recordset& rs, bool identyfikator, QWidget* rodzic)
    : QDialog(rodzic), rs_(rs), identyfikator_(identyfikator) {
    setObjectName(identyfikator ? QStringLiteral("frmSzukajIdentyfikatorKontrahenta") : QStringLiteral("frmSzukajKontrahenta"));
    setWindowTitle(identyfikator ? QStringLiteral("Szukaj identyfikator kontrahenta") : QStringLiteral("Szukaj kontrahenta"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* u = new QVBoxLayout(this);
    txtTekst_ = new QLineEdit(this);
    txtTekst_->setObjectName(QStringLiteral("txtTekst"));
    u->addWidget(txtTekst_);
    // Labels 0, 1 and 2 stand for the previous, the current and the next row; the middle one is
    // made bold below.
    for (int i = 0; i < 3; ++i) {
        lbl_[i] = new QLabel(this);
        lbl_[i]->setObjectName(QStringLiteral("lblTekst%1").arg(i + 1));
        u->addWidget(lbl_[i]);
    }
    QFont f = lbl_[1]->font();
    f.setBold(true);
    lbl_[1]->setFont(f);
    chkGwiazdka_ = new QCheckBox(identyfikator ? QStringLiteral("&Szukaj w dowolnej części identyfikatora")
                                               : QStringLiteral("&Szukaj w dowolnej części pierwszego lub drugiego wiersza nazwy"),
                                 this);
    chkGwiazdka_->setObjectName(QStringLiteral("chkGwiazdka"));
    auto* dol = new QHBoxLayout;
    dol->addWidget(chkGwiazdka_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("CancelButton"));
    anuluj->setAutoDefault(false);
    dol->addStretch();
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    u->addLayout(dol);
    connect(ok, &QPushButton::clicked, this, &frmSzukajKontrahenta::accept);
    connect(anuluj, &QPushButton::clicked, this, &frmSzukajKontrahenta::reject);
    connect(txtTekst_, &QLineEdit::textChanged, this, &frmSzukajKontrahenta::szukaj);
    // The filter is put on the children made so far, so the arrows work whichever of them has the
    // focus; a widget added after this line would not be covered.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    zachowany_ = rs_.Bookmark();
    // A missing value, or one other than "0", counts as ticked. The state is kept so that done
    // writes the setting only when it has changed.
    tickPrzyOtwarciu_ = QSettings(QStringLiteral("klient"), QStringLiteral("klient")).value(kKlucz, QStringLiteral("1")).toString()
                        != QLatin1String("0");
    chkGwiazdka_->setChecked(tickPrzyOtwarciu_);
}

QString frmSzukajKontrahenta::pole() const { return identyfikator_ ? QStringLiteral("Bank_2") : QStringLiteral("Nazwa_1"); }

QString frmSzukajKontrahenta::opis(const db::Recordset& r) const {
    return identyfikator_ ? r.tekst(QStringLiteral("Bank_2"))
                          : r.tekst(QStringLiteral("Nazwa_1")) + QStringLiteral(" ; ") + r.tekst(QStringLiteral("Nazwa_2"));
}

// The first show puts the current row's text in the box, which runs szukaj through textChanged and
// so fills the labels. The text is selected so that the first key typed replaces it.
void frmSzukajKontrahenta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (aktywowany_) return;
    aktywowany_ = true;
    if (!rs_.Bof() && !rs_.Eof()) txtTekst_->setText(rs_.tekst(pole()));
    txtTekst_->selectAll();
    txtTekst_->setFocus();
}

// Nazwa_2 is tried only when no row matches by Nazwa_1: if row 2 matches by its second line and
// row 5 by its first, row 5 is taken.
void frmSzukajKontrahenta::szukaj(const QString& tekst) {
    if (tekst.isEmpty() || rs_.RecordCount() == 0) return;
    const bool dowolnie = chkGwiazdka_->isChecked();
    const db::Zakladka byla = rs_.Bookmark();
    bool jest = ZnajdzOdPoczatku(rs_, [&](const db::Recordset& r) { return PasujeWzorzec(r.tekst(pole()), tekst, dowolnie); });
    if (!jest && !identyfikator_)
        jest = ZnajdzOdPoczatku(rs_, [&](const db::Recordset& r) {
            return PasujeWzorzec(r.tekst(QStringLiteral("Nazwa_2")), tekst, dowolnie);
        });
    // A failed search goes back to the row it started from, so the labels go on showing a real
    // row.
    if (!jest && byla.isValid()) rs_.setBookmark(byla);
    PokazSasiednie();
}

// Steps to both neighbours and comes back to z, so the current row is unchanged at the end. The
// return in the middle is needed: after MoveNext, MovePrevious alone would only reach the shown
// row again.
void frmSzukajKontrahenta::PokazSasiednie() {
    if (rs_.Bof() || rs_.Eof()) return;
    const db::Zakladka z = rs_.Bookmark();
    lbl_[1]->setText(opis(rs_));
    rs_.MoveNext();
    lbl_[2]->setText(rs_.Eof() ? QString() : opis(rs_));
    rs_.setBookmark(z);
    rs_.MovePrevious();
    lbl_[0]->setText(rs_.Bof() ? QString() : opis(rs_));
    rs_.setBookmark(z);
}

// A step past either end is undone. The signal is blocked below because szukaj would search afresh
// and could leave the row just reached, for example when two rows bear the same name.
void frmSzukajKontrahenta::przesun(bool wDol) {
    if (rs_.Bof() || rs_.Eof()) return;
    const db::Zakladka z = rs_.Bookmark();
    wDol ? rs_.MoveNext() : rs_.MovePrevious();
    if (rs_.Bof() || rs_.Eof()) {
        rs_.setBookmark(z);
        return;
    }
    const QString t = rs_.tekst(pole());
    if (t != txtTekst_->text()) {
        QSignalBlocker b(txtTekst_);   // the row is already the one shown
        txtTekst_->setText(t);
    }
    txtTekst_->selectAll();
    PokazSasiednie();
}

bool frmSzukajKontrahenta::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            przesun(k == Qt::Key_Down);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The row must be stored before the base call, because QDialog::accept calls done, which returns
// to zachowany_.
void frmSzukajKontrahenta::accept() {
    zachowany_ = rs_.Bookmark();
    QDialog::accept();
}

// The tick is saved on cancelling as well, since both ways of closing pass here.
void frmSzukajKontrahenta::done(int r) {
    if (chkGwiazdka_->isChecked() != tickPrzyOtwarciu_)
        QSettings(QStringLiteral("klient"), QStringLiteral("klient"))
            .setValue(kKlucz, chkGwiazdka_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (zachowany_.isValid() && rs_.Bookmark() != zachowany_) rs_.setBookmark(zachowany_);
    QDialog::done(r);
}

} // namespace klient::kontrahenci
