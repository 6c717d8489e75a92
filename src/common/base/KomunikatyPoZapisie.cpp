#include "common/base/KomunikatyPoZapisie.h"

#include <utility>

namespace klient {

void KomunikatyPoZapisie::dodaj(const QString& tekst, Przyciski p, Ikona i, const QString& tytul) {
    czekajace_.append({Komunikat{tekst, p, i, tytul}, QString()});
}

void KomunikatyPoZapisie::dodajWSerii(const QString& seria, const QString& tekst, Przyciski p, Ikona i,
                                      const QString& tytul) {
    czekajace_.append({Komunikat{tekst, p, i, tytul}, seria});
}

void KomunikatyPoZapisie::pokaz() {
    // Taken out first: a box lets events run, and what they gather waits for its own turn.
    const QList<Czekajacy> doPokazania = std::exchange(czekajace_, {});
    QSet<QString> wyciszone;
    for (const Czekajacy& c : doPokazania) {
        if (!c.seria.isEmpty() && wyciszone.contains(c.seria)) continue;
        const Odpowiedz o = MsgBox(c.k.tekst, c.k.przyciski, c.k.ikona, c.k.tytul);
        if (!c.seria.isEmpty() && o != Odpowiedz::Tak) wyciszone.insert(c.seria);
    }
}

} // namespace klient
