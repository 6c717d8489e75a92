#pragma once
// The busy pointer and the status line of the start-up window, as the logic sees
// them. The shell installs the real ones (an override cursor and the splash window);
// until then, and in tests, they do nothing.
#include <QString>
#include <memory>

namespace klient {

class Wskaznik {
public:
    virtual ~Wskaznik() = default;
    virtual void klepsydra() {}                            // the hourglass
    virtual void normalny() {}                             // back to the arrow
    virtual void pokazKomunikat(const QString& tekst) {}   // start-up window, modeless, with this status text
    virtual void ukryjKomunikat() {}
};

Wskaznik& wskaznik();
void installWskaznik(std::unique_ptr<Wskaznik> w);   // nullptr restores the silent one

inline void Klepsydra() { wskaznik().klepsydra(); }
inline void KursorNormalny() { wskaznik().normalny(); }
// The hourglass for the life of a scope: the arrow comes back however the scope ends.
struct KlepsydraWZakresie {
    KlepsydraWZakresie() { Klepsydra(); }
    ~KlepsydraWZakresie() { KursorNormalny(); }
    KlepsydraWZakresie(const KlepsydraWZakresie&) = delete;
    KlepsydraWZakresie& operator=(const KlepsydraWZakresie&) = delete;
};
// Lets pending window messages run, so that what was just shown gets painted.
void PrzetworzZdarzenia();

} // namespace klient
