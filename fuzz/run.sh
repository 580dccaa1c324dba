#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in their own build folder and runs the ZIP
# target from its seed corpus, then the uninstaller's one-frame reader from its seed. Bounded by default (CI); pass libFuzzer options to go longer:
#   fuzz/run.sh                          20000 runs
#   fuzz/run.sh -max_total_time=3600     an hour
# TAV_FUZZ_BUILD sets the build folder (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${TAV_FUZZ_BUILD:-$root/build/fuzz}

need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
for p in cmake ninja-build zlib1g-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAV_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target zip_fuzz zstd_file_fuzz -j2

# The corpus grows in the build folder; the committed seeds stay as they are.
corpus=$build/corpus/zip
mkdir -p "$corpus"
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(-runs=20000)
"$build/fuzz/zip_fuzz" -max_len=16384 -timeout=20 -dict="$root/fuzz/zip.dict" "${args[@]}" \
  "$corpus" "$root/fuzz/corpus/zip"
# The one-frame reader, briefly from its seed (a frame as the packer writes one); the ZIP target's
# options apply to it as well.
zcorpus=$build/corpus/zstd
mkdir -p "$zcorpus"
"$build/fuzz/zstd_file_fuzz" -max_len=4096 -timeout=20 -dict="$root/fuzz/zip.dict" "${args[@]}" \
  "$zcorpus" "$root/fuzz/corpus/zstd"
