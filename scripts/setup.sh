#!/usr/bin/env bash
# Installs the missing packages of scripts/deps, then configures and builds in build/.
# Quiet and quick when nothing changed since the last successful build.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^[[:space:]]*$/d' scripts/deps)
installed=" $(dpkg-query -W -f='${Package}:${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null |
              sed -n 's/:ii *$//p' | tr '\n' ' ' || true)"
missing=()
for pkg in "${wanted[@]}"; do
    [[ "$installed" == *" $pkg "* ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq >&2 || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
fi

# The stamp of the last successful build: nothing in the tree newer than it, nothing to do.
stamp=build/.built
if [[ -f "$stamp" && -x build/src/cli/stradel ]] &&
    [[ -z "$(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
                  -newer "$stamp" -print -quit)" ]]; then
    exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 4)) && jobs=4
mkdir -p build
touch build/.building
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" >&2
mv build/.building "$stamp"
