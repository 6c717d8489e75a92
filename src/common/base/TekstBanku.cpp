/*
 * Cuts raw bytes into lines and walks a single line from left to right, leaving quotes and code
 * pages alone. Each cut searches from the shared position poz_ and moves it only when it succeeds,
 * so an importer can try one kind of cut and fall back on another. Cuts must follow the order of
 * the fields.
 */
#include "common/base/TekstBanku.h"

#include "common/base/StronyKodowe.h"

#include <utility>

namespace klient {

QList<QByteArray> LinieTekstu(const QByteArray& tresc) {
    QList<QByteArray> linie;
    qsizetype od = 0;
    while (od < tresc.size()) {
        qsizetype lf = tresc.indexOf('\n', od);
        const bool ostatnia = lf < 0;
        if (ostatnia) lf = tresc.size();
        qsizetype koniec = lf;
        // Without koniec > od, a text that begins with LF would read index -1.
        if (!ostatnia && koniec > od && tresc[koniec - 1] == '\r') --koniec;
        if (!ostatnia || koniec > od) linie.append(tresc.mid(od, koniec - od));
        od = lf + 1;
    }
    return linie;
}

CiecieLinii::CiecieLinii(QByteArray linia) : linia_(std::move(linia)) {}

std::optional<QByteArray> CiecieLinii::doPrzecinka() {
    const qsizetype p = linia_.indexOf(',', poz_);
    if (p < 0) return std::nullopt;
    QByteArray pole = linia_.mid(poz_, p - poz_);
    poz_ = p + 1;
    return pole;
}

std::optional<QByteArray> CiecieLinii::doCudzyslowuIPrzecinka() {
    const qsizetype p = linia_.indexOf("\",", poz_);
    if (p < 0) return std::nullopt;
    // From "A,B",5 this takes "A,B" with both quotes, and the position lands on the 5.
    QByteArray pole = linia_.mid(poz_, p + 1 - poz_);
    poz_ = p + 2;
    return pole;
}

std::optional<QByteArray> CiecieLinii::doZnacznika(QByteArrayView znacznik, qsizetype pominac) {
    const qsizetype p = linia_.indexOf(znacznik, poz_);
    if (p < 0) return std::nullopt;
    QByteArray pole = linia_.mid(poz_, p - poz_);
    poz_ = p + qBound<qsizetype>(0, pominac, znacznik.size());
    return pole;
}

QByteArray CiecieLinii::doPrzecinkaLubKonca() {
    if (auto pole = doPrzecinka()) return *pole;
    QByteArray pole = linia_.mid(poz_);
    // Later calls return an empty piece, so an empty last field looks the same as a used-up line.
    poz_ = linia_.size();
    return pole;
}

bool CiecieLinii::pominZnak(char znak) {
    if (poz_ >= linia_.size() || linia_[poz_] != znak) return false;
    ++poz_;
    return true;
}

// A negative count is taken as 0, so the position never moves back.
void CiecieLinii::pomin(qsizetype ile) { poz_ = qMin(linia_.size(), poz_ + qMax<qsizetype>(0, ile)); }

QByteArray CiecieLinii::reszta() const { return linia_.mid(poz_); }

qsizetype CiecieLinii::przecinkow() const { return linia_.count(','); }

QString PoleCSV(const QString& pole) { return CzystePole(pole); }

} // namespace klient
