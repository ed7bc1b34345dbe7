"""Shared pieces of the localization tools: the language columns, the text sources in
tools/l10n/strings/, the CSV writer, and a reader that splits the grid exactly as the game's
CSVReader does, so the checks see the table the way the game will."""

import os
import re

# Column headings in the order of the Language values 0..14; each is also the name the
# game passes to GetDictionary.
LANGUAGES = [
    "English", "Spanish", "French", "German", "Korean", "Russian", "Japanese", "Portuguese",
    "Vietnamese", "Indonesian", "ChineseSimplified", "ChineseTraditional", "Thai", "Bengali",
    "Turkish",
]

# Short tags used in the text sources, same order as LANGUAGES.
CODES = ["en", "es", "fr", "de", "ko", "ru", "ja", "pt", "vi", "id", "zh", "tw", "th", "bn", "tr"]

KEY_HEADER = "Key"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
STRINGS_DIR = os.path.join(HERE, "strings")
KEYS_FILE = os.path.join(HERE, "keys.txt")
CSV_FILE = os.path.join(ROOT, "assets", "Localization.csv")

# Order of the source files in the table; a new file must be added here.
SOURCE_FILES = [
    "notices.txt", "run.txt", "result.txt", "home.txt", "shop.txt", "rewards.txt",
    "achievements.txt", "event.txt",
    "import.txt",
]


class SourceError(Exception):
    pass


def read_sources():
    """Returns [(key, {code: text})] in table order, or raises SourceError."""
    rows = []
    seen = {}
    for name in SOURCE_FILES:
        path = os.path.join(STRINGS_DIR, name)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        key = None
        texts = None
        where = None

        def finish():
            if key is None:
                return
            missing = [c for c in CODES if c not in texts]
            if missing:
                raise SourceError(f"{where}: key {key!r} has no text for {', '.join(missing)}")
            rows.append((key, texts))

        for number, line in enumerate(lines, 1):
            at = f"{name}:{number}"
            if line.startswith("#") or line.strip() == "":
                continue
            if line.startswith("@"):
                finish()
                key = line[1:]
                where = at
                texts = {}
                if key in seen:
                    raise SourceError(f"{at}: key {key!r} is already defined at {seen[key]}")
                seen[key] = at
                continue
            if key is None:
                raise SourceError(f"{at}: text outside a key block")
            code, sep, text = line.partition(": ")
            if not sep or code not in CODES:
                raise SourceError(f"{at}: expected '<language>: <text>', got {line!r}")
            if code in texts:
                raise SourceError(f"{at}: second {code} text for {key!r}")
            texts[code] = text
        finish()
    return rows


def quote_cell(text):
    """A cell as the grid splitter reads it back unchanged: quoted when it holds a comma or
    a double quote (inner quotes doubled), plain otherwise."""
    if "," in text or '"' in text:
        return '"' + text.replace('"', '""') + '"'
    return text


def build_csv(rows):
    out = [",".join([KEY_HEADER] + LANGUAGES)]
    for key, texts in rows:
        out.append(",".join(quote_cell(c) for c in [key] + [texts[code] for code in CODES]))
    return "\n".join(out) + "\n"


# One cell: an empty cell before a separator, a quoted cell, or a plain cell; each may be
# followed by one comma. Positions where none fits are skipped by finditer.
_CELL = re.compile(r'(?:(?=[,\r\n]+)()|"((?:[^"]|"")+)"|([^,\r\n]+)),?')


def split_csv_line(line):
    cells = []
    for m in _CELL.finditer(line):
        if m.group(2) is not None:
            cell = m.group(2)
        elif m.group(3) is not None:
            cell = m.group(3)
        else:
            cell = ""
        cells.append(cell.replace('""', '"'))
    return cells


def split_csv_grid(text):
    """grid[column][row], one spare column and one spare row; None where no line reaches."""
    lines = text.split("\n")
    split = [split_csv_line(line) for line in lines]
    width = max((len(cells) for cells in split if cells), default=0) + 1
    height = len(lines) + 1
    grid = [[None] * height for _ in range(width)]
    for y, cells in enumerate(split):
        for x, cell in enumerate(cells):
            grid[x][y] = cell
    return grid


def get_dictionary(csv_text, lang_id):
    """The table the game builds for one language name (the saved-language step aside)."""
    grid = split_csv_grid(csv_text)
    supported = []
    key_column = None
    for x in range(len(grid) - 1):
        head = grid[x][0]
        head = head.strip() if head is not None else ""
        if head:
            supported.append(head)
        if head == KEY_HEADER:
            key_column = x
    if key_column is None:
        key_column = 0
    if lang_id in supported:
        lang_column = supported.index(lang_id)
    elif "English" in supported:
        lang_column = supported.index("English")
    else:
        return {}
    table = {}
    for y in range(len(grid[0]) - 1):
        key = grid[key_column][y]
        if not key:
            continue
        if lang_column >= len(grid):
            continue
        value = grid[lang_column][y]
        if value is None:
            continue
        table[key] = value.replace("\\n", "\n")
    return table


def read_keys_file(path=KEYS_FILE):
    """[(key, line number)] from keys.txt."""
    keys = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            key = line.split("#", 1)[0].strip()
            if key:
                keys.append((key, number))
    return keys
