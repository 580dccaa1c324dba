#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only the missing ones).
set -euo pipefail
packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zlib1g-dev
  googletest libbenchmark-dev wine wine64 xvfb xauth x11-utils imagemagick fonts-dejavu-core
  fonts-wqy-microhei clang libclang-rt-14-dev unzip zip hyperfine python3 python3-yaml xdotool osslsigncode openssl
  icoutils libimage-exiftool-perl)
# The payload compressor and decoder: the host build links Debian's, the cross build its source.
packages+=(libzstd-dev dpkg-dev zstd liblzma-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Libraries Debian has no MinGW build of: their Debian source packages, fetched once into the
# cache folder (kept across rebuilds), checked against the .dsc's SHA-256 sums, and compiled by
# the cross build (cmake/Zstd.cmake, cmake/Lzma.cmake). A private source list: the machine's own lists stay as
# they are.
fetch_source() {  # PACKAGE
  local package=$1 cache=${TAV_THIRD_PARTY:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/third_party}
  [ -f "$cache/$package.ok" ] && return 0
  mkdir -p "$cache/apt/lists/partial" "$cache/$package.download"
  local list=$cache/apt/sources.list
  grep -h -E '^(URIs|Suites|Components|Signed-By):' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -4 |
    awk '/^URIs/{u=$2} /^Suites/{s=$2} /^Components/{c=$2} /^Signed-By/{k=$2}
         END{if (u=="") {u="http://deb.debian.org/debian"; s="bookworm"; c="main"}
             printf "deb-src %s%s %s %s\n", (k!=""?"[signed-by=" k "] ":""), u, s, c}' >"$list"
  local apt=(-o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$cache/apt/lists"
    -o Dir::Cache::archives="$cache/apt")
  apt-get -q "${apt[@]}" update
  (cd "$cache/$package.download" && rm -rf ./* && apt-get -q "${apt[@]}" --download-only source "$package")
  local dsc
  dsc=$(ls "$cache/$package.download"/*.dsc)
  # Every file the .dsc names, by the SHA-256 it gives.
  (cd "$cache/$package.download" &&
    awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' "$dsc" | tee sums | sha256sum -c -)
  [ -s "$cache/$package.download/sums" ] || { echo "$dsc names no SHA-256 sums" >&2; return 1; }
  rm -rf "$cache/$package"
  # The .dsc itself came through apt, checked against the archive's signed index.
  dpkg-source --no-check -x "$dsc" "$cache/$package"
  rm -f "$cache/${package}"_*.orig.tar.*
  touch "$cache/$package.ok"
}
fetch_source libzstd
fetch_source xz-utils
