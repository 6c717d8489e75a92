#pragma once
// The bytes a statement file is written from, in the file's code page: appended at the
// end, the allocation kept when they are handed over. It does what a QByteArray does for
// the writers, with the appends inline: a line of a file is some thirty of them, and
// QByteArray's out-of-line insert behind each cost more than the bytes themselves.
#include "common/base/StronyKodowe.h"

#include <QByteArrayView>
#include <QStringView>

#include <cstring>
#include <memory>

namespace klient::wyciagi {

class BajtyWyjscia {
public:
    qsizetype size() const { return n_; }
    bool isEmpty() const { return n_ == 0; }
    const char* constData() const { return p_.get(); }
    char* data() { return p_.get(); }
    QByteArrayView widok() const { return {p_.get(), n_}; }

    void resize(qsizetype n) {
        if (n > pojemnosc_) rosnij(n);
        n_ = n;
    }
    void truncate(qsizetype n) {
        if (n < n_) n_ = n;
    }
    void chop(qsizetype k) { truncate(n_ - k); }
    bool endsWith(char c) const { return n_ > 0 && p_[n_ - 1] == c; }
    // The byte at `i` taken out, those after it moved up.
    void usun(qsizetype i) {
        std::memmove(p_.get() + i, p_.get() + i + 1, static_cast<std::size_t>(n_ - i - 1));
        --n_;
    }

    void append(char c) {
        if (n_ == pojemnosc_) rosnij(n_ + 1);
        p_[n_++] = c;
    }
    void append(const char* s, qsizetype k) {
        if (k <= 0) return;   // an empty view may have no data at all
        const qsizetype n = n_;
        resize(n + k);
        std::memcpy(p_.get() + n, s, static_cast<std::size_t>(k));
    }
    void append(QByteArrayView v) { append(v.data(), v.size()); }
    // Text in Windows-1250, as dopiszWin1250 writes it.
    void dopiszWin1250(QStringView t) {
        const qsizetype n = n_;
        resize(n + t.size());
        n_ = piszWin1250(p_.get() + n, t) - p_.get();
    }

private:
    void rosnij(qsizetype n) {
        qsizetype nowa = pojemnosc_ < 4096 ? 4096 : pojemnosc_ * 2;
        while (nowa < n) nowa *= 2;
        auto p = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(nowa));
        if (n_ > 0) std::memcpy(p.get(), p_.get(), static_cast<std::size_t>(n_));
        p_ = std::move(p);
        pojemnosc_ = nowa;
    }
    std::unique_ptr<char[]> p_;
    qsizetype n_ = 0;
    qsizetype pojemnosc_ = 0;
};

} // namespace klient::wyciagi
