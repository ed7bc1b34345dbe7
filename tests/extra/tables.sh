#!/usr/bin/env bash
# The packaged tables are exactly what tools/tables/make_tables.py makes.
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 tools/tables/make_tables.py --check
echo "tables: ok"
