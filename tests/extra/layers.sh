#!/usr/bin/env bash
# The rooms of src/ keep their layers (docs/architecture.md): no room includes one above it, and no
# cycle of includes spans two rooms. Then the check is made to fail on purpose, on a copy of src/
# given an upward include and on a small tree whose two rooms include each other.
set -euo pipefail
cd "$(dirname "$0")/../.."
check=tests/extra/check_layers.py
python3 "$check"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect_failure() {
    local what=$1 needle=$2
    shift 2
    if python3 "$check" "$@" >"$scratch/out" 2>&1; then
        echo "layers: the check passed $what" >&2
        exit 1
    fi
    if ! grep -qF -- "$needle" "$scratch/out"; then
        echo "layers: the check failed $what without naming: $needle" >&2
        cat "$scratch/out" >&2
        exit 1
    fi
}

# The screen service reaching up into the home screen.
cp -r src "$scratch/src"
printf '#include "screens/HomeController.h"\n' >>"$scratch/src/services/UISupport.cpp"
expect_failure "an upward include" \
    'src/services/UISupport.cpp: #include "screens/HomeController.h" reaches up from services to screens' --src "$scratch/src"

# Two rooms that include each other form a cycle; a file of a room the table lacks is named too.
mkdir -p "$scratch/tiny/core" "$scratch/tiny/data" "$scratch/tiny/odd"
printf '#pragma once\n' >"$scratch/tiny/core/Low.h"
printf '#include "core/Low.h"\n#include "data/High.h"\n' >"$scratch/tiny/core/Low.cpp"
printf '#pragma once\n#include "core/Low.h"\n' >"$scratch/tiny/data/High.h"
printf '#include "core/Low.h"\n' >"$scratch/tiny/odd/Stray.cpp"
expect_failure "a cycle between two rooms" "a cycle of includes spans rooms: core/Low, data/High" --src "$scratch/tiny"
expect_failure "a file outside every room" "src/odd/Stray.cpp: its room is not in the table" --src "$scratch/tiny"

echo "layers: ok"
