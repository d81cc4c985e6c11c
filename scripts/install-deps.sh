#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: packages already installed are skipped, so a second run is quick.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build make pkg-config git
  ccache                               # a fresh clone reuses the objects other clones compiled
  clang libclang-rt-14-dev            # fuzz targets (libFuzzer)
  # host layer
  libsdl2-dev                          # desktop window, input, audio
  libpng-dev zlib1g-dev                # screenshots and image decoding
  libstb-dev                           # the fast PNG decoder of plain files
  libspng-dev                          # benchmark reference only (bench/ImageDecoderBench.cpp)
  libjpeg62-turbo-dev libgif-dev       # JPEG and GIF decoding
  libfreetype-dev                      # font rasterising
  fonts-ipafont-gothic fonts-dejavu-core  # Japanese-capable and Latin fonts
  libvorbis-dev libogg-dev             # Ogg Vorbis sounds
  libssl-dev                           # digests and ciphers
  libcurl4-openssl-dev                 # web requests and mail
  libpugixml-dev                       # the online layer's XML tables
  nlohmann-json3-dev                   # the simulation digest (JSON)
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev                   # loopback web servers of the tests
  libprotobuf-dev protobuf-compiler    # the game-server tests' independent protocol peer
  libpixman-1-dev                      # benchmark reference only
  xvfb xauth                           # window test under a virtual display
  x11-utils                            # the window tests ask the display (xdpyinfo, xwininfo)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
