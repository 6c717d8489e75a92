#pragma once
// A copy of a range of one file into another made by the system (copy_file_range(2)):
// the bytes do not pass through the program, and a file system that can share or copy
// blocks itself does so. Both descriptors keep their offsets (the engine reads its file
// by offset). Where the file system refuses such a copy the caller copies the rest its
// own way.
#include <sys/types.h>

#include <QtGlobal>

#include <functional>

namespace klient::db {

// The system's call, or a test's in its place.
using KopiowanieSystemoweFn = std::function<ssize_t(int zrodlo, off_t* odZrodla, int cel, off_t* odCelu, size_t ile)>;

// For tests: replaces copy_file_range(2); nullptr puts it back.
void ustawKopiowanieSystemowe(KopiowanieSystemoweFn kopiowanie);

// Copies the bytes from `od` up to `doBajtu` of `zrodlo` to the same places of `cel`, as
// long as the system does. Returns the place reached: `doBajtu` when all are copied, less
// where the file system refused (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP) and the rest is the
// caller's. -1 with errno on a failure: a source that ends before `doBajtu` is one (EIO),
// and so is any other error of the system's copy.
qint64 KopiujWSystemie(int zrodlo, int cel, qint64 od, qint64 doBajtu);

} // namespace klient::db
