#!/usr/bin/env bash
# Installs and builds what the web build needs, once; does nothing when all of it is present.
#   - Debian packages: emscripten, chromium and node (the browser test, which speaks the
#     DevTools protocol to the browser over a pipe, so it needs no package of its own).
#   - SDL2, Bullet and zlib for WebAssembly, built from Debian's own source packages at the
#     versions of the desktop build's packages, into build/web-deps/prefix. The source lines
#     come from the machine's own apt sources (deb-src beside each deb), through a private apt
#     configuration under build/, so the system's apt setup is left as it is.
#   - The header-only libraries (glm, nlohmann-json, fmt, stb) are the desktop's own headers,
#     linked into the prefix; stb's two implementations are compiled here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/web-deps"
prefix="$out/prefix"
export NODE_PATH=/usr/share/nodejs

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# Debian packages.
missing=()
# Node may be the machine's own rather than Debian's.
wanted=(emscripten chromium dpkg-dev)
command -v node >/dev/null || wanted+=(nodejs)
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
sdl_version="$(source_version libsdl2-dev)"
bullet_version="$(source_version libbullet-dev)"
zlib_version="$(source_version zlib1g-dev)"
stamp="$prefix/.built-sdl2-$sdl_version-bullet-$bullet_version-zlib-$zlib_version"
if [ -f "$stamp" ]; then
  exit 0
fi
rm -rf "$prefix" "$out/src"
mkdir -p "$prefix/include" "$prefix/lib" "$out/src"

# A private apt configuration whose sources are the machine's own with deb-src types.
apt_dir="$out/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
rm -f "$apt_dir/sources/"*
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -nE 's/^deb[[:space:]]+/deb-src /p' "$f" >"$apt_dir/sources/$(basename "$f").list"
done
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources/none";
Dir::Etc::SourceParts "$apt_dir/sources";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
echo "web-deps: fetching the sources of SDL2 $sdl_version, Bullet $bullet_version, zlib $zlib_version"
apt-get update -qq
cd "$out/src"
apt-get source -qq "libsdl2=$sdl_version" "bullet=$bullet_version" "zlib=$zlib_version" >/dev/null
unset APT_CONFIG

jobs="${JOBS:-$(nproc)}"
emflags="-O2"

echo "web-deps: building zlib"
zdir="$(find "$out/src" -maxdepth 1 -type d -name 'zlib-*' | head -1)"
mkdir -p "$out/src/zlib-obj"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees \
  inffast trees uncompr zutil; do
  emcc $emflags -DZ_HAVE_UNISTD_H -c "$zdir/$c.c" -o "$out/src/zlib-obj/$c.o"
done
emar rcs "$prefix/lib/libz.a" "$out/src/zlib-obj/"*.o
cp "$zdir/zlib.h" "$zdir/zconf.h" "$prefix/include/"

echo "web-deps: building SDL2"
sdir="$(find "$out/src" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)"
emcmake cmake -S "$sdir" -B "$out/src/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build "$out/src/sdl-build" -j "$jobs" >/dev/null
cmake --install "$out/src/sdl-build" >/dev/null

echo "web-deps: building Bullet"
bdir="$(find "$out/src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
emcmake cmake -S "$bdir" -B "$out/src/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null
cmake --build "$out/src/bullet-build" -j "$jobs" --target LinearMath BulletCollision \
  BulletDynamics >/dev/null
find "$out/src/bullet-build" -name 'lib*.a' \
  \( -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' \) \
  -exec cp {} "$prefix/lib/" \;
(cd "$bdir/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)

echo "web-deps: linking the header-only libraries"
for h in glm nlohmann fmt stb; do
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
cat >"$out/src/stb.c" <<'EOF'
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
EOF
emcc $emflags -I"$prefix/include" -c "$out/src/stb.c" -o "$out/src/stb.o"
emar rcs "$prefix/lib/libstb.a" "$out/src/stb.o"

touch "$stamp"
echo "web-deps: done"
