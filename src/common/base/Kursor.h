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
// Lets pending window messages run, so that what was just shown gets painted.
void PrzetworzZdarzenia();

} // namespace klient
