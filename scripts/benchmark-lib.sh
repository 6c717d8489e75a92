#!/usr/bin/env bash
# Builds Google Benchmark optimised (the distribution's package is built without NDEBUG)
# from the distribution's source package into build/benchmark-release; prints its prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="$PWD/build/benchmark-release"
if [ ! -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ]; then
  work="$PWD/build/benchmark-src"
  rm -rf "$work" && mkdir -p "$work/lists/partial"
  # The source package from the same archive as the binary packages, without touching
  # the machine's own apt lists.
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
  uri=${uri:-http://deb.debian.org/debian}
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src $uri $suite main" > "$work/src.list"
  apt_opts=(-o Dir::Etc::SourceList="$work/src.list" -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$work/lists")
  apt-get "${apt_opts[@]}" update >/dev/null
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only benchmark >/dev/null 2>&1)
  tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$work"
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*' | head -1)
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF >/dev/null
  cmake --build "$work/build" -j "$(nproc)" >/dev/null
  cmake --install "$work/build" >/dev/null
fi
echo "$prefix"
