#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly once (for size), from Debian's own sources, into
# a cache.
# usage: tools/web/deps.sh CACHE_DIR JOBS   (the libraries land in CACHE_DIR/prefix)
set -euo pipefail

mkdir -p "$1"
cache="$(cd "$1" && pwd)"
jobs="${2:-4}"
prefix="$cache/prefix"
src="$cache/src"
stamp="$prefix/.zirka-web-deps-2"  # -2: built for size
[ -f "$stamp" ] && exit 0

# Debian's emcc finds its acorn only through NODE_PATH when another node is first on the PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# apt-get source needs a deb-src entry: one is added next to the system's own deb entries.
have_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! have_deb_src; then
  echo "zirka web: adding a deb-src entry for Debian's sources" >&2
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/zirka-deb-src.sources
  else
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/zirka-deb-src.list
  fi
  apt-get update -qq
fi

mkdir -p "$src" "$prefix"
fetch() { # source package → prints its unpacked folder
  local pkg="$1" dir
  dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)"
  if [ -z "$dir" ]; then
    # The newest version first; a mirror without that one's sources falls back to the next.
    local got="" v
    for v in "" $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -r -V -u); do
      if (cd "$src" && apt-get source -qq "$pkg${v:+=$v}" >/dev/null 2>&1); then
        got=1
        break
      fi
    done
    [ -n "$got" ] || { echo "zirka web: apt-get source $pkg failed" >&2; exit 1; }
    dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)"
  fi
  echo "$dir"
}

cmake_lib() { # name, source folder, cmake options...
  local name="$1" dir="$2"
  shift 2
  echo "zirka web: building $name for WebAssembly" >&2
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" "$@" \
    >"$cache/$name.log" 2>&1 ||
    { echo "zirka web: configuring $name failed (see $cache/$name.log)" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" --target install >>"$cache/$name.log" 2>&1 ||
    { echo "zirka web: building $name failed (see $cache/$name.log)" >&2; exit 1; }
}

zlib_dir="$(fetch zlib zlib)"
sdl_dir="$(fetch libsdl2 libsdl2)"
freetype_dir="$(fetch freetype freetype)"
ttf_dir="$(fetch libsdl2-ttf libsdl2-ttf)"
image_dir="$(fetch libsdl2-image libsdl2-image)"

# Debian's zlib source lacks the files its CMake build lists for Windows: built by hand.
echo "zirka web: building zlib for WebAssembly" >&2
mkdir -p "$cache/build/zlib" "$prefix/lib" "$prefix/include"
sed -e 's/^#cmakedefine Z_HAVE_UNISTD_H/#define Z_HAVE_UNISTD_H/' -e '/^#cmakedefine/d' \
  "$zlib_dir/zconf.h.cmakein" >"$prefix/include/zconf.h"
cp "$zlib_dir/zlib.h" "$prefix/include/"
objs=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do
  emcc -Oz -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$prefix/include" -c "$zlib_dir/$c.c" -o "$cache/build/zlib/$c.o"
  objs+=("$cache/build/zlib/$c.o")
done
emar rcs "$prefix/lib/libz.a" "${objs[@]}"
cmake_lib sdl2 "$sdl_dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib freetype "$freetype_dir" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
cmake_lib sdl2_ttf "$ttf_dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG only, through the image library's own built-in reader and writer (no libpng).
cmake_lib sdl2_image "$image_dir" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF

# The JSON library is headers only: Debian's own copy is used as it is.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
touch "$stamp"
