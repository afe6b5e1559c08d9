#!/bin/bash
# The portable core (the folders below, outside their win/ and posix/ rooms)
# compiles the same everywhere: no conditional on the platform and no header
# of one. Platform code lives in the rooms and is handed in at start.
# Usage: tools/check-portable-core.sh [SOURCE_ROOT]; names each file that
# breaks it and fails.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

folders=(buffers engine script collection settings exhibition ui)
platforms='_WIN32|_WIN64|__MINGW32__|__CYGWIN__|__linux__|__linux|__gnu_linux__|__unix__|__unix|__APPLE__|__MACH__|__ANDROID__|__FreeBSD__|__EMSCRIPTEN__|__EMSCRIPTEN_PTHREADS__|_POSIX_VERSION'
conditional="^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\\b.*\\b($platforms)\\b"
headers='unistd|fcntl|pwd|grp|dirent|pthread|dlfcn|poll|termios|syslog|spawn|sched|semaphore|libgen|glob|netdb|ifaddrs|windows|winbase|windef|shlobj|emscripten|sys/[a-z_/]+|netinet/[a-z_]+|arpa/[a-z_]+|linux/[a-z_/]+|mach/[a-z_/]+|emscripten/[a-z_/.]+'
include="^[[:space:]]*#[[:space:]]*include[[:space:]]*<($headers)(\\.h)?>"


present=()
for folder in "${folders[@]}"; do [ -d "$folder" ] && present+=("$folder"); done
found=$(find "${present[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -not -path '*/win/*' -not -path '*/posix/*' -print0 |
        xargs -0 grep -nE "$conditional|$include")
if [ -n "$found" ]; then
    echo "platform code in the portable core (move it to a win/ or posix/ room and hand it in at start):"
    echo "$found"
    exit 1
fi
echo "the portable core holds no platform code"
