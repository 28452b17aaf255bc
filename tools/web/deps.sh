#!/usr/bin/env bash
# Builds the libraries the browser game links, for wasm, from Debian's source packages,
# once: into a cache outside the clone keyed by the packages' versions and emcc's, with
# the patches beside it (each with a comment saying why); a library is built again when
# its patches change, and stays built when a later one fails. Prints the cache's prefix.
# Usage: tools/web/deps.sh            (MM_WEB_CACHE overrides ~/.cache/monster-match/web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache_root=${MM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/monster-match/web}
jobs=${MM_WEB_JOBS:-6}
sources=(libsdl2 libsdl2-ttf libsdl2-mixer freetype libpng1.6 zlib pixman cairo sqlite3 imgui)
root=()
[ "$(id -u)" -ne 0 ] && root=(sudo)

# Debian's source lines for the same mirror as the binary ones, once.
have_sources() { apt-cache showsrc cairo 2>/dev/null | grep -q '^Version:'; }
if ! have_sources; then
    list=/etc/apt/sources.list.d/debian.sources
    [ -f "$list" ] || { echo "deps.sh: no $list to take the mirror from" >&2; exit 1; }
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "${root[@]}" tee /etc/apt/sources.list.d/monster-match-deb-src.sources >/dev/null
    "${root[@]}" apt-get update -qq
fi

versions=$(for p in "${sources[@]}"; do apt-cache showsrc "$p" | awk '/^Version:/ {print $2; exit}'; done)
key=$( (echo "$versions"; emcc --version | sed -n 1p) | sha256sum | cut -c1-16)
# A library is built again when its patches change.
patched() { { cat "$here/$1"-*.patch 2>/dev/null || true; } | sha256sum | cut -c1-16; }
stamp() { patched "$1" >"$prefix/built/$1"; }
prefix=$cache_root/$key
built() { [ "$(cat "$prefix/built/$1" 2>/dev/null)" = "$(patched "$1")" ]; }
all_built=1
for p in "${sources[@]}"; do built "$p" || all_built=0; done
if [ "$all_built" = 1 ] && [ -f "$prefix/done" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$prefix"/{src,include,lib/pkgconfig,built}
log=$prefix/build.log
echo "deps.sh: building the browser's libraries into $prefix (log: $log)" >&2
exec 3>&2 >"$log" 2>&1
trap 'echo "deps.sh: failed; the end of $log:" >&3; tail -20 "$log" >&3' ERR

# Debian's emscripten cache is frozen, and holds every system library built already: no
# port is used, so nothing needs adding to it.
export NODE_PATH=/usr/share/nodejs  # Debian's acorn, which emcc's optimizer wants
# emconfigure sets pkg-config's paths to its sysroot and EM_PKG_CONFIG_PATH.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=$prefix/lib/pkgconfig EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags="-O2"
export CFLAGS="$flags -I$prefix/include" CXXFLAGS="$flags -I$prefix/include" LDFLAGS="-L$prefix/lib"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

cd "$prefix/src"
fetch() {  # fetch PACKAGE: the folder of its source (Debian's patches applied), with ours
    rm -rf "./$1"-[0-9]* build-*  # what a failed run left
    apt-get source -qq "$1" >/dev/null 2>&1 || apt-get source "$1"
    local dir
    dir=$(find . -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1)
    for patch in "$here/$1"-*.patch; do
        [ -f "$patch" ] && patch -d "$dir" -p1 <"$patch" >&2
    done
    echo "$dir"
}

if ! built zlib; then
    d=$(fetch zlib)
    (cd "$d" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install)
    stamp zlib
fi

if ! built libpng1.6; then
    d=$(fetch libpng1.6)
    emcmake cmake -S "$d" -B build-png "${cmake_common[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_ARM_NEON=off
    cmake --build build-png -j"$jobs" --target install
    stamp libpng1.6
fi

if ! built freetype; then
    d=$(fetch freetype)
    emcmake cmake -S "$d" -B build-ft "${cmake_common[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
    cmake --build build-ft -j"$jobs" --target install
    stamp freetype
fi

if ! built libsdl2; then
    d=$(fetch libsdl2)
    emcmake cmake -S "$d" -B build-sdl "${cmake_common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
    cmake --build build-sdl -j"$jobs" --target install
    stamp libsdl2
fi

if ! built libsdl2-ttf; then
    d=$(fetch libsdl2-ttf)
    emcmake cmake -S "$d" -B build-ttf "${cmake_common[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
    cmake --build build-ttf -j"$jobs" --target install
    stamp libsdl2-ttf
fi

if ! built libsdl2-mixer; then
    d=$(fetch libsdl2-mixer)
    emcmake cmake -S "$d" -B build-mixer "${cmake_common[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
    cmake --build build-mixer -j"$jobs" --target install
    stamp libsdl2-mixer
fi

if ! built pixman; then
    d=$(fetch pixman)
    (cd "$d" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static --disable-openmp \
        --disable-gtk --disable-libpng --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx \
        --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gcc-inline-asm \
        --disable-timers && emmake make -j"$jobs" -C pixman install && emmake make install-pkgconfigDATA)
    stamp pixman
fi

if ! built cairo; then
    d=$(fetch cairo)
    # cairo's config.sub predates wasm: any other host makes it a cross build, run nothing.
    # No threads: no mutexes either.
    # Debian's patches touch configure.ac: the generated files are made newer again, as
    # the build would otherwise want automake 1.15 to make them.
    (cd "$d" && touch aclocal.m4 && touch configure && find . -name Makefile.in -exec touch {} + &&
        touch config.h.in && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared --enable-static --enable-ft --disable-fc \
        --enable-png --disable-xlib --disable-xcb --disable-xlib-xrender --disable-gobject --disable-svg --disable-ps \
        --disable-pdf --disable-script --disable-interpreter --disable-trace --disable-valgrind --disable-full-testing \
        --disable-pthread --without-x ax_cv_c_float_words_bigendian=no CFLAGS="$CFLAGS -DCAIRO_NO_MUTEX=1" &&
        emmake make -j"$jobs" -C src install)
    stamp cairo
fi

if ! built sqlite3; then
    d=$(fetch sqlite3)
    (cd "$d" && ./configure --disable-tcl >/dev/null && make sqlite3.c &&
        emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/")
    stamp sqlite3
fi

if ! built imgui; then
    d=$(fetch imgui)
    mkdir -p "$prefix/include/imgui" build-imgui
    for f in imgui imgui_draw imgui_tables imgui_widgets; do em++ $flags -c "$d/$f.cpp" -o "build-imgui/$f.o"; done
    emar rcs "$prefix/lib/libimgui.a" build-imgui/*.o
    cp "$d"/imgui.h "$d"/imconfig.h "$d"/imgui_internal.h "$d"/imstb_*.h "$prefix/include/imgui/"
    printf 'prefix=%s\nName: imgui\nDescription: Dear ImGui\nVersion: 1.86\nCflags: -I${prefix}/include/imgui\nLibs: -L${prefix}/lib -limgui\n' \
        "$prefix" >"$prefix/lib/pkgconfig/imgui.pc"
    stamp imgui
fi

# Header-only libraries: Debian's own headers, as the desktop build uses them.
cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"

rm -rf "$prefix/src"
touch "$prefix/done"
echo "$prefix" >&3
