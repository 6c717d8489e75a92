# Sourced by the build scripts: one ccache set-up for every clone, so a developer's build
# warms CI's cache and the other way round. Paths below the clone are hashed relative to
# it, so clones in other folders share the cache.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Always this clone: a base left in the environment by another clone would hash every path
# of this one as absolute.
export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
