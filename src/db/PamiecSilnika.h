#pragma once
// How the process keeps the memory the database engine reads its pages into. A connection
// drops its cached pages whenever another terminal commits, and reads them again at its next
// statement: with the allocator's defaults the freed pages went back to the system and every
// reading again grew the heap anew (fresh pages faulted in, the allocator's slow path), which
// made a long walk beside a busy writer cost twice its quiet time in the CPU alone.
//
// Called once at the start of the process, before its first connection opens (the engine
// takes its configuration only then); a later call changes nothing and says false.
namespace klient::db {

struct PamiecSilnika {
    // The heap's freed top is kept, never given back to the system (glibc: the trim
    // threshold and the mmap threshold fixed, so large blocks stay in the heap too).
    bool sterta = true;
    // Each connection takes its page cache in one block at its first read and keeps it
    // across the drops (the engine's own page-cache memory), as many pages as its cache.
    bool strony = true;
};

bool UstawPamiecSilnika(const PamiecSilnika& p = {});

} // namespace klient::db
