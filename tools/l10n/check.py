#!/usr/bin/env python3
"""Checks assets/Localization.csv the way the game will read it.

- the file is UTF-8 without a byte-order mark, with "\\n" line ends only;
- the header is "Key" and the fifteen language names, in Language order;
- every line splits (with the game's cell rules) into exactly sixteen cells, and reading the
  grid back gives the same key and texts the line was written from;
- keys are unique, free of surrounding spaces, and every key of tools/l10n/keys.txt is in the
  table with a non-empty text in every language (and the table holds no unlisted key);
- the texts are trimmed, hold no control characters and no backslash other than "\\n";
  French puts a no-break space before ! ? : and ;
- languages with their own script use it in every text; no Latin-script language is mostly
  left in English;
- every character has a glyph in the fonts that draw its language (when they are installed);
- the five notice texts that decide the notice's close action are unique in each language;
- the table is what tools/l10n/make_csv.py makes from tools/l10n/strings/;
- keys the game's sources, templates and packaged tables name (GetString literals, LocalizedText
  keys, "ACHI_" + achievement ids, song difficulties and labels) are in keys.txt, and the
  achievement rows of tools/l10n/achievementconfig.csv carry the English names of their keys.

Exit status 0 when all hold; otherwise each failure is printed on a line of its own.
"""

import glob
import json
import os
import re
import sys
import unicodedata

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import font_cover  # noqa: E402
import l10n_table as t  # noqa: E402

# Unicode ranges of the scripts that a translation into these languages must use.
SCRIPTS = {
    "Korean": [(0xAC00, 0xD7A3), (0x1100, 0x11FF), (0x3130, 0x318F)],
    "Russian": [(0x0400, 0x04FF)],
    "Japanese": [(0x3040, 0x309F), (0x30A0, 0x30FF), (0x4E00, 0x9FFF)],
    "ChineseSimplified": [(0x4E00, 0x9FFF), (0x3400, 0x4DBF)],
    "ChineseTraditional": [(0x4E00, 0x9FFF), (0x3400, 0x4DBF)],
    "Thai": [(0x0E00, 0x0E7F)],
    "Bengali": [(0x0980, 0x09FF)],
}

# Texts that stay in Latin letters in a script language because that is how players there
# see them.
SCRIPT_EXCEPTIONS = {("OK", "Japanese")}

# A Latin-script language may share some texts with English ("Normal", "Global", "OK"),
# but not many.
MAX_SHARED_WITH_ENGLISH = 0.10

# The notice's close action compares the shown text with these texts.
NOTICE_KEYS = ["DOWNLOAD_ERROR", "DISK_FULL", "READ_ERROR", "REWARD_VIDEO_UNAVAILABLE",
               "REWARD_VIDEO_SKIP"]
VIDEO_ERROR_MARK = "VideoError:"
IMPORT_DONE_TEXT = "IMPORT FILE DONE!"

ACHIEVEMENT_ROWS = os.path.join(t.HERE, "achievementconfig.csv")

# The fonts (Debian fonts-noto-core and fonts-wqy-microhei) that draw each language, first
# choice first; every character of a text must have a glyph in one of them.
FONT_DIR = "/usr/share/fonts/truetype"
NOTO = "noto/NotoSans-Regular.ttf"
CJK = "wqy/wqy-microhei.ttc"
FONTS = {lang: [NOTO] for lang in t.LANGUAGES}
FONTS.update({
    "Thai": ["noto/NotoSansThai-Regular.ttf", NOTO],
    "Bengali": ["noto/NotoSansBengali-Regular.ttf", NOTO],
    "Korean": [CJK, NOTO],
    "Japanese": [CJK, NOTO],
    "ChineseSimplified": [CJK, NOTO],
    "ChineseTraditional": [CJK, NOTO],
})

# Lookups name the manager (other classes have a GetString of their own, e.g. template nodes);
# a bound text's key changes through LocalizedText::ChangeKey.
GET_STRING = re.compile(
    r'(?:LocalizationManager\s*::\s*GetString|ChangeKey)\s*\(\s*"((?:[^"\\]|\\.)*)"\s*\)')


class Checker:
    def __init__(self):
        self.failures = []

    def fail(self, message):
        self.failures.append(message)

    # --- the file itself ------------------------------------------------------------------

    def read_table(self, path):
        try:
            with open(path, "rb") as f:
                raw = f.read()
        except OSError as e:
            self.fail(f"{path}: cannot read: {e}")
            return None
        if raw.startswith(b"\xef\xbb\xbf"):
            self.fail(f"{path}: starts with a byte-order mark")
            raw = raw[3:]
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            self.fail(f"{path}: not UTF-8: {e}")
            return None
        if "\r" in text:
            self.fail(f"{path}: holds carriage returns; lines must end in \\n only")
        if not text.endswith("\n"):
            self.fail(f"{path}: last line does not end in \\n")
        return text

    def check_lines(self, text):
        """Splits each line with the game's rules; returns {key: [texts]} in file order."""
        lines = text.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if not lines:
            self.fail("table is empty")
            return {}
        header = t.split_csv_line(lines[0])
        expected = [t.KEY_HEADER] + t.LANGUAGES
        if header != expected:
            self.fail(f"header is {header}, expected {expected}")
        rows = {}
        for number, line in enumerate(lines[1:], 2):
            cells = t.split_csv_line(line)
            if len(cells) != len(expected):
                self.fail(f"line {number}: {len(cells)} cells, expected {len(expected)}")
                continue
            key, texts = cells[0], cells[1:]
            if key in rows:
                self.fail(f"line {number}: key {key!r} repeated")
                continue
            if key != key.strip() or not key:
                self.fail(f"line {number}: key {key!r} is empty or has surrounding spaces")
            if key == t.KEY_HEADER:
                self.fail(f"line {number}: a row keyed {t.KEY_HEADER!r} would replace the header's own row")
            rows[key] = texts
            for lang, value in zip(t.LANGUAGES, texts):
                self.check_text(number, key, lang, value)
        return rows

    def check_text(self, number, key, lang, value):
        where = f"line {number}: {key} [{lang}]"
        if value == "":
            self.fail(f"{where}: empty")
            return
        if value != value.strip():
            self.fail(f"{where}: surrounding white space")
        for ch in value:
            if unicodedata.category(ch) == "Cc":
                self.fail(f"{where}: control character U+{ord(ch):04X}")
                break
        if "\\" in value.replace("\\n", ""):
            self.fail(f"{where}: backslash other than \\n")
        if lang == "French" and re.search(r" [!?:;]", value):
            self.fail(f"{where}: plain space before a French ! ? : or ; (use a no-break space, "
                      f"so the mark never wraps onto a line of its own)")
        ranges = SCRIPTS.get(lang)
        if ranges and (key, lang) not in SCRIPT_EXCEPTIONS:
            if not any(lo <= ord(ch) <= hi for ch in value for lo, hi in ranges):
                self.fail(f"{where}: {value!r} has no {lang} letters")

    # --- what the game builds from it -----------------------------------------------------

    def check_dictionaries(self, text, rows):
        tables = {}
        for index, lang in enumerate(t.LANGUAGES):
            table = t.get_dictionary(text, lang)
            tables[lang] = table
            if table.get(t.KEY_HEADER) != lang:
                self.fail(f"{lang}: the header row reads {table.get(t.KEY_HEADER)!r}, not its own name")
            for key, texts in rows.items():
                want = texts[index].replace("\\n", "\n")
                if table.get(key) != want:
                    self.fail(f"{lang}: {key!r} reads {table.get(key)!r}, expected {want!r}")
        # A name the header lacks falls back to English.
        if t.get_dictionary(text, "Klingon") != tables.get("English"):
            self.fail("an unknown language does not fall back to the English column")
        return tables

    def check_languages_translated(self, rows):
        english = {key: texts[0] for key, texts in rows.items()}
        for index, lang in enumerate(t.LANGUAGES[1:], 1):
            if lang in SCRIPTS:
                continue
            same = [key for key, texts in rows.items() if texts[index] == english[key]]
            if rows and len(same) / len(rows) > MAX_SHARED_WITH_ENGLISH:
                self.fail(f"{lang}: {len(same)} of {len(rows)} texts are the English ones")

    def check_notices(self, tables):
        for lang, table in tables.items():
            texts = {}
            for key in NOTICE_KEYS:
                value = table.get(key)
                if value is None:
                    continue
                if VIDEO_ERROR_MARK in value:
                    self.fail(f"{lang}: {key} holds {VIDEO_ERROR_MARK!r}")
                if value == IMPORT_DONE_TEXT:
                    self.fail(f"{lang}: {key} equals {IMPORT_DONE_TEXT!r}")
                texts[key] = value
            for key, value in table.items():
                for notice, notice_text in texts.items():
                    if key != notice and key != t.KEY_HEADER and value == notice_text:
                        self.fail(f"{lang}: {key} has the same text as {notice}; "
                                  f"the notice's close action could not tell them apart")

    def check_fonts(self, rows, font_dir=FONT_DIR):
        """Every character has a glyph in its language's fonts. Returns the fonts not found."""
        cover = {}
        absent = set()
        for name in {n for names in FONTS.values() for n in names}:
            path = os.path.join(font_dir, name)
            if os.path.exists(path):
                cover[name] = font_cover.covered(path)
            else:
                absent.add(name)
        for index, lang in enumerate(t.LANGUAGES):
            fonts = [cover[n] for n in FONTS[lang] if n in cover]
            if len(fonts) < len(FONTS[lang]):
                continue
            for key, texts in rows.items():
                missing = sorted({ch for ch in texts[index].replace("\\n", "")
                                  if not any(ord(ch) in f for f in fonts)})
                if missing:
                    codes = ", ".join(f"U+{ord(ch):04X}" for ch in missing)
                    self.fail(f"{key} [{lang}]: no glyph in {', '.join(FONTS[lang])} for {codes}")
        return sorted(absent)

    # --- the key list ----------------------------------------------------------------------

    def check_keys(self, rows, keys):
        listed = {}
        for key, number in keys:
            if key in listed:
                self.fail(f"keys.txt:{number}: {key!r} listed again (first at line {listed[key]})")
            listed.setdefault(key, number)
            if key not in rows:
                self.fail(f"keys.txt:{number}: {key!r} is not in the table")
        for key in rows:
            if key not in listed:
                self.fail(f"table key {key!r} is not listed in keys.txt")
        return set(listed)

    def check_generated(self, text):
        try:
            made = t.build_csv(t.read_sources())
        except t.SourceError as e:
            self.fail(f"text sources: {e}")
            return
        if made != text:
            self.fail("assets/Localization.csv differs from tools/l10n/strings/; "
                      "run python3 tools/l10n/make_csv.py")

    # --- keys named elsewhere in the project -----------------------------------------------

    def check_used_keys(self, listed):
        for key, where in used_keys():
            if key not in listed:
                self.fail(f"{where}: key {key!r} is not in keys.txt")

    def check_achievement_rows(self, tables):
        """The rows of tools/l10n/achievementconfig.csv are the ones the ACHI_ texts name."""
        english = tables.get("English", {})
        for number, cells in table_rows(ACHIEVEMENT_ROWS):
            where = f"{os.path.relpath(ACHIEVEMENT_ROWS, t.ROOT)}:{number}"
            if len(cells) != 6:
                self.fail(f"{where}: {len(cells)} cells, expected 6")
                continue
            key = "ACHI_" + cells[0].strip()
            if key not in english:
                self.fail(f"{where}: {key} is not in the table")
            elif english[key] != cells[1]:
                self.fail(f"{where}: name {cells[1]!r} differs from the English {key} {english[key]!r}")


def used_keys(root=t.ROOT):
    """(key, where) for every key that the sources, templates and packaged tables name."""
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*.*"), recursive=True)):
        if not path.endswith((".cpp", ".h")):
            continue
        # The engine layer has GetString of its own (template settings); only the game looks up texts.
        if os.path.relpath(path, root).startswith(os.path.join("src", "platform") + os.sep):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for m in GET_STRING.finditer(line):
                    yield m.group(1), f"{os.path.relpath(path, root)}:{number}"
    # Templates and scenes are JSON; so are the SongConfig and SongEvent texts, which may be
    # packaged as .json or .txt.
    for path in sorted(glob.glob(os.path.join(root, "assets", "**", "*.*"), recursive=True)):
        if not path.endswith((".json", ".txt")):
            continue
        rel = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for key in localized_text_keys(data):
            yield key, rel
        if os.path.basename(path).startswith("SongConfig") and isinstance(data, dict):
            for song in data.get("songs", []) if isinstance(data.get("songs"), list) else []:
                if not isinstance(song, dict):
                    continue
                if str(song.get("Difficulty", "")).strip():
                    yield str(song["Difficulty"]).upper(), rel
                if song.get("Label"):
                    yield str(song["Label"]), rel
        if os.path.basename(path).startswith("SongEvent"):
            for entry in data if isinstance(data, list) else []:
                if isinstance(entry, dict) and str(entry.get("difficulty", "")).strip():
                    yield str(entry["difficulty"]).upper(), rel
    for path in sorted(glob.glob(os.path.join(root, "assets", "**", "achievementconfig*.csv"),
                                 recursive=True)):
        for number, cells in table_rows(path):
            if cells and cells[0].strip():
                yield "ACHI_" + cells[0].strip(), f"{os.path.relpath(path, root)}:{number}"
    for path in sorted(glob.glob(os.path.join(root, "assets", "**", "songconfig*.csv"),
                                 recursive=True)):
        for number, cells in table_rows(path):
            where = f"{os.path.relpath(path, root)}:{number}"
            if len(cells) > 9 and cells[9].strip():
                yield cells[9].upper(), where
            if len(cells) > 20 and cells[20]:
                yield cells[20], where


def localized_text_keys(node):
    """Keys of LocalizedText components anywhere in a scene or template tree."""
    if isinstance(node, dict):
        if node.get("type") == "LocalizedText" and isinstance(node.get("key"), str):
            yield node["key"]
        for value in node.values():
            yield from localized_text_keys(value)
    elif isinstance(node, list):
        for value in node:
            yield from localized_text_keys(value)


def table_rows(path):
    """Data rows of a packaged table (cells split at every ",", header skipped, reading ends
    at the first empty line)."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError:
        return
    for number, line in enumerate(lines[1:], 2):
        if line == "":
            return
        yield number, line.split(",")


def main(argv):
    path = argv[1] if len(argv) > 1 else t.CSV_FILE
    c = Checker()
    text = c.read_table(path)
    if text is not None:
        rows = c.check_lines(text)
        tables = c.check_dictionaries(text, rows)
        c.check_languages_translated(rows)
        c.check_notices(tables)
        listed = c.check_keys(rows, t.read_keys_file())
        if path == t.CSV_FILE:
            c.check_generated(text)
        c.check_used_keys(listed)
        c.check_achievement_rows(tables)
        absent = c.check_fonts(rows)
        if absent:
            print(f"l10n: glyph check skipped for fonts not installed: {', '.join(absent)}")
    for message in c.failures:
        print(f"l10n: {message}")
    if c.failures:
        print(f"l10n: {len(c.failures)} problem(s)")
        return 1
    print(f"l10n: {path if path != t.CSV_FILE else 'assets/Localization.csv'}: "
          f"{len(rows)} keys x {len(t.LANGUAGES)} languages OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
