#!/usr/bin/env bash
# Checks the packaged translation table (assets/Localization.csv) and the tools that check it.
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 -B tools/l10n/test_check.py -q
python3 -B tools/l10n/check.py
