#include "common/formy/PolaKolejne.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace klient::formy {

namespace {

class PolaKolejne final : public QObject {
public:
    explicit PolaKolejne(const QList<QLineEdit*>& pola) : QObject(pola.first()) {
        int reszta = 0;
        for (QLineEdit* p : pola) {
            pola_ << p;
            dlugosci_ << p->maxLength();
        }
        // A box takes, for a moment, all that the boxes from it onwards hold together.
        for (int i = pola.size() - 1; i >= 0; --i) {
            reszta = qMin(reszta + dlugosci_[i], 32767);
            if (i < pola.size() - 1) {
                pola[i]->setMaxLength(reszta);
                connect(pola[i], &QLineEdit::textEdited, this, [this, i] { rozlej(i); });
            }
            pola[i]->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) return false;
        const int i = pola_.indexOf(qobject_cast<QLineEdit*>(o));
        if (i < 0 || !pola_[i] || pola_[i]->isReadOnly()) return false;
        QString t = QApplication::clipboard()->text();
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        pola_[i]->insert(t);
        rozlej(i);
        return true;
    }

private:
    // Box i holds more than its length: the rest replaces what the next boxes held.
    void rozlej(int i) {
        if (!pola_[i] || pola_[i]->text().size() <= dlugosci_[i]) return;
        QString t = pola_[i]->text();
        int ostatnie = i;
        for (int j = i; j < pola_.size() && !t.isEmpty(); ++j) {
            if (!pola_[j]) return;
            const int ile = j == pola_.size() - 1 ? t.size() : dlugosci_[j];
            pola_[j]->setText(t.left(ile));
            t = t.mid(ile);
            ostatnie = j;
        }
        // Through each box in turn, so that its leaving rules run; a rule that keeps the
        // focus in its box stops the walk there.
        for (int j = i + 1; j <= ostatnie; ++j) {
            pola_[j]->setFocus(Qt::OtherFocusReason);
            if (QApplication::focusWidget() != pola_[j] && pola_[i]->window()->isActiveWindow()) return;
        }
        pola_[ostatnie]->end(false);
    }

    QList<QPointer<QLineEdit>> pola_;
    QList<int> dlugosci_;
};

} // namespace

void polaczPolaKolejno(const QList<QLineEdit*>& pola) {
    if (pola.size() > 1) new PolaKolejne(pola);
}

} // namespace klient::formy
