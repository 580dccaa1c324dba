#!/usr/bin/env bash
# Builds the installer stub and the uninstaller twice from this tree, in two folders of
# different names, and compares the programs byte for byte.
#   scripts/reproducible-build.sh [SCRATCH_FOLDER]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=${1:-$(mktemp -d)}
mkdir -p "$scratch"
status=0
for n in 1 2; do
  # Different folder names and depths: nothing of the path may reach the programs.
  dir=$scratch/build-$n
  [ "$n" = 2 ] && dir=$dir/deeper
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTAV_STUBS_ONLY=ON -DTAV_DIST_DIR="$dir/dist" >"$scratch/configure-$n.log"
  cmake --build "$dir" --target Setup Uninstall -j"$(nproc)" >"$scratch/build-$n.log"
done
for program in packer/Setup.exe Uninstall.exe; do
  a=$scratch/build-1/dist/$program b=$scratch/build-2/deeper/dist/$program
  if cmp -s "$a" "$b"; then
    echo "same bytes: $program ($(sha256sum <"$a" | cut -c1-16)...)"
  else
    echo "DIFFERENT: $program: $(cmp "$a" "$b" | head -1)"
    status=1
  fi
done
exit $status
