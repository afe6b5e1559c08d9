#!/usr/bin/env bash
# Installs what the project needs on Debian 12, quietly, and only what is missing.
# Usage: tools/install-deps.sh [native] [windows] [display] [xscreensaver] [artwork] [fuzz] [pages] [web]
#                              [gallery] [debian] [installer]
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(native)

packages=()
for group in "${groups[@]}"; do
  case "$group" in
    native)
      packages+=(cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
                 libpng-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core python3
                 libcpp-httplib-dev libsqlite3-dev) ;;
    gallery)
      # The gallery server's tests: real clients, and PIL to read the previews they fetch.
      packages+=(curl python3-pil) ;;
    fuzz)
      packages+=(clang libclang-rt-14-dev) ;;
    windows)
      # gcc-multilib: tools/measure-startup.py --scr preloads its 32-bit put-times into 32-bit Wine.
      packages+=(cmake ninja-build g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb xauth x11-utils xdotool imagemagick
                 googletest python3 gcc-multilib) ;;
    display)
      # The viewer's tests: a virtual X display, screenshots, synthetic input, and ffmpeg for films.
      packages+=(xvfb xauth x11-utils xdotool imagemagick ffmpeg) ;;
    xscreensaver)
      # The hack under Debian's real XScreenSaver: the daemon, its command and settings tool, man,
      # and the process tools that find its hacks (a minimal Debian has neither).
      packages+=(xscreensaver man-db procps) ;;
    artwork)
      packages+=(python3 python3-pil fonts-dejavu-core) ;;
    debian)
      # The Debian package: its build, its checks, and the tools of its test.
      packages+=(debhelper dpkg-dev fakeroot lintian desktop-file-utils) ;;
    installer)
      # The Windows installer, made with NSIS.
      packages+=(nsis) ;;
    pages)
      # The module's HTML pages: their checks, and a browser that shows them.
      packages+=(python3 chromium) ;;
    web)
      # The museum's web page: emscripten for the WebAssembly build, and the
      # system's Chromium driven through Selenium for its tests.
      packages+=(cmake ninja-build emscripten nodejs node-acorn python3 python3-selenium chromium chromium-driver) ;;
    *) echo "install-deps: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run as root, or install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

for p in "${missing[@]}"; do
  case "$p" in
    *:i386)
      if ! dpkg --print-foreign-architectures | grep -qx i386; then dpkg --add-architecture i386; fi ;;
  esac
done

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
# With the recommended packages: Wine needs several of them (its fonts, the X
# extensions it draws with) to show windows and text as it does here.
apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >/dev/null
