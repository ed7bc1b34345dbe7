#!/usr/bin/env python3
"""Writes assets/Localization.csv from the texts in tools/l10n/strings/.

Usage: python3 tools/l10n/make_csv.py
Run tools/l10n/check.py afterwards; ./test runs it too.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import l10n_table as t  # noqa: E402


def main():
    try:
        rows = t.read_sources()
    except t.SourceError as e:
        print(f"make_csv: {e}", file=sys.stderr)
        return 1
    text = t.build_csv(rows)
    # Written beside the table and renamed over it, so a failed write never leaves half a table.
    tmp = t.CSV_FILE + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, t.CSV_FILE)
    print(f"make_csv: wrote {len(rows)} keys to {os.path.relpath(t.CSV_FILE, t.ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
