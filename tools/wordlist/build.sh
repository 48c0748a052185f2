#!/usr/bin/env bash
# Regenerates assets/Words_lists/finding-words.json from the lexicons and the tables in data/.
# Installs the two Debian packages when they are missing (needs root), builds the builder, runs it.
# Usage: tools/wordlist/build.sh [--report FILE]   (the report lists every dropped group and removed word)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ ! -f /usr/share/dict/scowl/english-words.10 ] || [ ! -f /usr/share/wordnet/data.noun ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "wordlist: missing input: the Debian packages scowl and wordnet-base; install them as root" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends scowl wordnet-base >&2
fi

build="$root/build/wordlist"
log=$(cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1 \
    && cmake --build "$build" --target wordlist-builder 2>&1) || { echo "$log" >&2; exit 1; }

"$build/wordlist-builder" --scowl /usr/share/dict/scowl --wordnet /usr/share/wordnet \
    --data "$here/data" --out "$root/assets/Words_lists/finding-words.json" "$@"
