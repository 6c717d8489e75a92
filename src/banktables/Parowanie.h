#pragma once
// Pairs the stored rows of a table with the entries of the bank's file, each entry
// taken by one row at most: a row takes the first free entry of its key (in file order)
// that `pasuje` accepts. What stays free afterwards is what the file adds.
#include <QHash>

#include <vector>

namespace klient::tabele {

template <class Klucz>
class Parowanie {
public:
    explicit Parowanie(int ileWpisow) : wolny_(static_cast<std::size_t>(ileWpisow), false) {}

    // Entry `indeks` (0-based, in file order) under its key.
    void dodaj(const Klucz& klucz, int indeks) {
        wpisy_[klucz].push_back(indeks);
        wolny_[static_cast<std::size_t>(indeks)] = true;
    }

    // The first free entry of the key that `pasuje(indeks)` accepts, now taken; -1 when none.
    template <class Pasuje>
    int wez(const Klucz& klucz, Pasuje&& pasuje) {
        const auto it = wpisy_.constFind(klucz);
        if (it == wpisy_.constEnd()) return -1;
        for (int i : *it) {
            if (wolny_[static_cast<std::size_t>(i)] && pasuje(i)) {
                wolny_[static_cast<std::size_t>(i)] = false;
                return i;
            }
        }
        return -1;
    }
    int wez(const Klucz& klucz) {
        return wez(klucz, [](int) { return true; });
    }

    bool wolny(int indeks) const { return wolny_[static_cast<std::size_t>(indeks)]; }
    bool maKlucz(const Klucz& klucz) const { return wpisy_.contains(klucz); }

private:
    QHash<Klucz, std::vector<int>> wpisy_;
    std::vector<bool> wolny_;
};

} // namespace klient::tabele
