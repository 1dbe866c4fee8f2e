#!/usr/bin/env bash
# Times what CI does: a fresh clone of the current commit in a new folder,
# configured, built and tested as .ci/run does (build and suite at -jJOBS).
#   bench/build-from-clone.sh [JOBS] [cold]
# "cold" builds with an empty compiler cache, as on a new machine; otherwise the
# shared cache serves what another folder compiled. Prints the wall times, the
# cache hit rate of the build, the ten slowest test executables and the load.
set -euo pipefail
jobs=${1:-8}
mode=${2:-warm}
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
work=$(mktemp -d /tmp/zarfin-clone.XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q --no-checkout "$repo" "$work/src"
git -C "$work/src" checkout -q "$commit"
if [ "$mode" = cold ]; then
  export CCACHE_DIR="$work/ccache"
fi
stats=$work/ccache.stats
export CCACHE_STATSLOG=$stats
echo "commit $commit, $mode cache, -j$jobs, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
cmake -S "$work/src" -B "$work/src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARFIN_WERROR=ON >/dev/null
cmake --build "$work/src/build" -- -j"$jobs" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; exit 1; }
built=$(date +%s)
hits=$(grep -c -E '^(direct_cache_hit|preprocessed_cache_hit)' "$stats" || true)
misses=$(grep -c -E '^cache_miss' "$stats" || true)
echo "build: $((built - start)) s, compiler cache $hits hits, $misses misses, load: $(cut -d' ' -f1-3 /proc/loadavg)"
(cd "$work/src/build" && GTEST_SHUFFLE=1 QT_QPA_PLATFORM=offscreen ctest -j"$jobs" --output-on-failure >"$work/test.log" 2>&1) ||
  { grep -E 'Failed|FAILED|tests passed' "$work/test.log" | head -20; }
done=$(date +%s)
echo "suite: $((done - built)) s ($(grep 'tests passed' "$work/test.log")), load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "whole run: $((done - start)) s"
echo "slowest test executables:"
grep -E '^ *[0-9]+/[0-9]+ Test' "$work/test.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -10
