/*
 * Makes and checks the codes that sign mail. AutoryzujCos computes one person's code from the
 * text, NaglowekPoczty places two codes before the mail, and SprawdzAutoryzacjePoczty cuts them
 * out, computes them again and then asks whether these persons may sign together. The layout is
 * shared: 3 mark characters, two codes of 11 and 4 blanks, so the text begins at position 29.
 */
#include "authorization/KodyPoczty.h"

#include "authorization/KodujTekst.h"
#include "authorization/WzorceAutoryzacji.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"

namespace klient::autoryzacja {

namespace {

const QString Znaki = QStringLiteral("\x03\x07\x05");

int numerZKodu(const QString& kod) {
    const QString n = kod.left(2).trimmed();
    // Blanks, as in the field of an absent code, give 0, which stands for no person.
    return n.isEmpty() ? 0 : n.toInt();
}

} // namespace

QString AutoryzujCos(db::Polaczenie& p, const QString& tekst, int numer) {
    try {
        const ZestawWzorcow ogolny = CzytajZestaw(p, 0);
        const OsobaAutoryzujaca* o = ZnajdzOsobe(ogolny, numer);
        if (!o || o->Typx.isEmpty()) return QString();
        QString lancuch = TekstPoczatkowy;
        // A text of 20 characters is taken as pieces of 9, 9 and 2, with "1", "10" and "19" put
        // before the running text. The leading digit hides the marker of the previous round, so
        // every round transforms forward.
        for (int i = 0; i < tekst.size(); i += 9)
            lancuch = KodujTekst(QString::number(i + 1) + lancuch, tekst.mid(i, 9));
        // After at least one round the running text begins with the marker, so this call
        // transforms back and the next one forward again.
        lancuch = KodujTekst(lancuch, QString::number(static_cast<qint64>(G().NumerKlienta)) + G().NumerBanku);
        lancuch = KodujTekst(lancuch, o->sol());
        // The cut at 11 fits the code's field in the header, and numerZKodu reads the person's
        // number from the first two characters.
        return (UzupelnijZerami(o->Numer, 2) + lancuch).left(11);
    } catch (const std::exception& e) {
        // The empty result cannot equal a code that carries a person's number, so a failure here
        // makes the check of the mail refuse.
        ObslugaBledu(QStringLiteral("Przelewy AutoryzujCos"), e);
        return QString();
    }
}

QString NaglowekPoczty(const QString& kod1, const QString& kod2) {
    return Znaki + kod1.leftJustified(11, QLatin1Char(' '), true) + kod2.leftJustified(11, QLatin1Char(' '), true) +
           QStringLiteral("    ");
}

bool SprawdzAutoryzacjePoczty(db::Polaczenie& p, const QString& poczta, bool& bezOsob) {
    if (!poczta.startsWith(Znaki)) return true;
    const QString kod1 = poczta.mid(3, 11), kod2 = poczta.mid(14, 11), tekst = poczta.mid(29);
    const int n1 = numerZKodu(kod1);
    int n2 = numerZKodu(kod2);
    if (n1 > 0 && kod1 != AutoryzujCos(p, tekst, n1)) {
        MsgBox(QStringLiteral("Autoryzacja poczty osoba pierwsza zła autoryzacja"));
        return false;
    }
    if (n2 > 0 && kod2 != AutoryzujCos(p, tekst, n2)) {
        MsgBox(QStringLiteral("Autoryzacja poczty osoba druga zła autoryzacja"));
        return false;
    }
    if (n1 == 0 && n2 == 0) {
        bezOsob = true;
        return true;
    }
    const ZestawWzorcow ogolny = CzytajZestaw(p, 0);
    if (ogolny.empty()) {
        MsgBox(QStringLiteral("Brak osób autoryzujących pocztę"));
        return false;
    }
    // One person signing twice counts as a single signature.
    if (n1 == n2) n2 = 0;
    // A person who is absent keeps a mask of zeros. The last loop reads LiczbaKombinacji places of
    // both masks, so that count must not exceed 30.
    QString maska1(30, QLatin1Char('0')), maska2(30, QLatin1Char('0'));
    for (auto [n, maska] : {std::pair{n1, &maska1}, std::pair{n2, &maska2}}) {
        if (n == 0) continue;
        const OsobaAutoryzujaca* o = ZnajdzOsobe(ogolny, n);
        if (!o) {
            MsgBox(QStringLiteral("Brak osóby autoryzującej pocztę: ") + QString::number(n));
            return false;
        }
        *maska = QString();
        for (int k = 1; k <= LiczbaKombinacji; ++k) *maska += o->wKombinacji(k) ? QLatin1Char('1') : QLatin1Char('0');
    }
    // A combination with a single member lets that person sign alone. If combination 3 holds only
    // person 5 and n1 is 5, the second mask becomes a copy of the first, and the loop below finds
    // place 3 in both.
    for (int k = 1; k <= LiczbaKombinacji; ++k) {
        int ile = 0, ostatni = 0;
        for (const auto& o : ogolny)
            if (o.wKombinacji(k)) {
                ++ile;
                ostatni = o.Numer;
            }
        if (ile != 1) continue;
        if (ostatni == n1) { maska2 = maska1; break; }
        if (ostatni == n2) { maska1 = maska2; break; }
    }
    // Two persons need one combination in common: masks beginning 0110 and 0011 meet at the third
    // place.
    for (int i = 0; i < LiczbaKombinacji; ++i)
        if (maska1.at(i) == QLatin1Char('1') && maska2.at(i) == QLatin1Char('1')) return true;
    MsgBox(QStringLiteral("Zła autoryzacja poczty"));
    return false;
}

} // namespace klient::autoryzacja
