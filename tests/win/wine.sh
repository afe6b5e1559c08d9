# Wine for the 32-bit or the 64-bit module, sourced by the Windows suite.
#
# Debian's `wine`, `wineboot` and `winepath` pick the 32-bit loader whenever
# wine32 is installed, and some machines' kernels refuse every 32-bit program
# (the loader, and even a five-instruction i386 executable, fail with "Exec
# format error"). use_wine puts commands of those names first on PATH that run
# the chosen loader, so that everything the suite starts (through env, timeout
# or a subshell) runs in the chosen Wine. wineserver needs nothing: Debian's
# picks its 64-bit server, which serves both loaders.

# True when this machine runs 32-bit x86 programs. Asked by running one: the
# kernel's name and configuration do not tell.
runs_32_bit_programs() {
  local dir status=0
  dir=$(mktemp -d)
  printf '.globl _start\n_start:\n  movl $1, %%eax\n  xorl %%ebx, %%ebx\n  int $0x80\n' > "$dir/exit.s"
  if as --32 "$dir/exit.s" -o "$dir/exit.o" 2>/dev/null && ld -m elf_i386 "$dir/exit.o" -o "$dir/exit" 2>/dev/null; then
    "$dir/exit" 2>/dev/null || status=1
  else
    status=1
  fi
  rm -rf "$dir"
  return "$status"
}

# use_wine 32|64 PREFIX SHIMS: Wine of that width, with its own prefix, its
# commands written to the folder SHIMS.
use_wine() {
  local bits=$1 loader=/usr/lib/wine/wine arch=win32
  [ "$bits" = 64 ] && { loader=/usr/lib/wine/wine64; arch=win64; }
  export WINEPREFIX=$2 WINEARCH=$arch WINELOADER=$loader
  mkdir -p "$3"
  printf '#!/bin/sh\nexec %s "$@"\n' "$loader" > "$3/wine"
  printf '#!/bin/sh\nexec %s wineboot.exe "$@"\n' "$loader" > "$3/wineboot"
  printf '#!/bin/sh\nexec %s winepath.exe "$@"\n' "$loader" > "$3/winepath"
  chmod +x "$3/wine" "$3/wineboot" "$3/winepath"
  # First on PATH, ahead of the other width's commands of an earlier call.
  local path=":$PATH:"
  path=${path//":$3:"/:}
  path=${path#:}
  export PATH=$3:${path%:}
}

# make_prefix: makes the prefix once, and leaves Wine's windows unmanaged:
# without a window manager, closing a full-screen window takes seconds
# otherwise.
make_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "-- windows: making the ${WINEARCH#win}-bit Wine prefix"
    wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# imports_only_system_dlls OBJDUMP MODULE: the module imports only system DLLs.
imports_only_system_dlls() {
  local imports dll
  imports=$("$1" -p "$2" | sed -n 's/^\s*DLL Name: //p')
  echo "$(basename "$(dirname "$2")")/$(basename "$2") imports: $(echo "$imports" | tr '\n' ' ')"
  [ -n "$imports" ] || { echo "FAIL: no imports read from $2"; return 1; }
  while read -r dll; do
    case "${dll,,}" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|comctl32.dll|msvcrt.dll|version.dll|shell32.dll|ole32.dll|oleaut32.dll) ;;
      *) echo "FAIL: $2 imports $dll"; return 1 ;;
    esac
  done <<< "$imports"
}
