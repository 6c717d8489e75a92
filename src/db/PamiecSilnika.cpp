#include "db/PamiecSilnika.h"

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace klient::db {

namespace {

// The largest block kept in the heap (above it the allocator maps it alone), and the free
// top kept before the heap is trimmed: far above a connection's cache and a batch's buffers.
constexpr int BlokWStercie = 32 * 1024 * 1024;
constexpr int TrzymanaGora = 64 * 1024 * 1024;
// The page cache taken in one block by each connection: its default cache (2,000 KiB).
constexpr int StronyWBloku = -2000;

} // namespace

bool UstawPamiecSilnika(const PamiecSilnika& p) {
    bool ustawione = true;
#if defined(__GLIBC__)
    if (p.sterta) ustawione = mallopt(M_MMAP_THRESHOLD, BlokWStercie) == 1 && mallopt(M_TRIM_THRESHOLD, TrzymanaGora) == 1;
#endif
    // With no buffer of its own, the engine makes each connection's first block of cache
    // lines this size; the pages in it are reused, never freed, while the connection lives.
    if (p.strony) ustawione = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, StronyWBloku) == SQLITE_OK && ustawione;
    return ustawione;
}

} // namespace klient::db
