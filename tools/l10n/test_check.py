#!/usr/bin/env python3
"""Tests of the localization tools: the grid splitter against the game's cell rules, and the
checker against damaged tables (each must be refused)."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check  # noqa: E402
import l10n_table as t  # noqa: E402


class SplitterTest(unittest.TestCase):
    def test_cells_of_one_line(self):
        cases = [
            ("a,,b", ["a", "", "b"]),
            ("a,", ["a"]),
            ("a,b\r", ["a", "b", ""]),
            ('""', ['"']),
            ('"x, ""y"" z",w', ['x, "y" z', "w"]),
            ('say ""hi""', ['say "hi"']),
            (",a", ["", "a"]),
            ("", []),
            ("Key ,English", ["Key ", "English"]),
        ]
        for line, cells in cases:
            with self.subTest(line=line):
                self.assertEqual(t.split_csv_line(line), cells)

    def test_written_cells_read_back_unchanged(self):
        for text in ["plain", "a, b", 'He said "go"', '"', '""', "x,\"y\",z", "end,"]:
            with self.subTest(text=text):
                self.assertEqual(t.split_csv_line(t.quote_cell(text) + ",next"), [text, "next"])

    def test_grid_shape(self):
        grid = t.split_csv_grid("a,b\nc\n")
        self.assertEqual(len(grid), 3)        # two cells + the spare column
        self.assertEqual(len(grid[0]), 4)     # three lines (the last empty) + the spare row
        self.assertEqual(grid[1][1], None)


class DictionaryTest(unittest.TestCase):
    CSV = "Key,English,French\nHELLO,Hi\\nthere,Salut\nQUOTE,\"a, \"\"b\"\"\",c\nONLY_EN,x\n"

    def test_reading(self):
        en = t.get_dictionary(self.CSV, "English")
        self.assertEqual(en["HELLO"], "Hi\nthere")
        self.assertEqual(en["QUOTE"], 'a, "b"')
        self.assertEqual(en["Key"], "English")
        fr = t.get_dictionary(self.CSV, "French")
        self.assertEqual(fr["HELLO"], "Salut")
        self.assertNotIn("ONLY_EN", fr)       # no cell in the French column
        self.assertEqual(t.get_dictionary(self.CSV, "Thai"), en)

    def test_final_line_feed_changes_nothing(self):
        self.assertEqual(t.get_dictionary(self.CSV, "French"),
                         t.get_dictionary(self.CSV.rstrip("\n"), "French"))

    def test_header_with_spaces(self):
        csv_text = " Key , English ,French\nA,1,2\n"
        self.assertEqual(t.get_dictionary(csv_text, "English")["A"], "1")


class CheckerTest(unittest.TestCase):
    """Each damage to the packaged table must be reported."""

    @classmethod
    def setUpClass(cls):
        with open(t.CSV_FILE, encoding="utf-8") as f:
            cls.good = f.read()

    def problems(self, text, data=None):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "Localization.csv")
            with open(path, "wb") as f:
                f.write(data if data is not None else text.encode("utf-8"))
            c = check.Checker()
            table = c.read_table(path)
            if table is not None:
                rows = c.check_lines(table)
                tables = c.check_dictionaries(table, rows)
                c.check_languages_translated(rows)
                c.check_notices(tables)
                c.check_keys(rows, t.read_keys_file())
            return c.failures

    def line_of(self, key):
        lines = self.good.split("\n")
        for i, line in enumerate(lines):
            if t.split_csv_line(line)[:1] == [key]:
                return lines, i
        raise KeyError(key)

    def replace_cell(self, key, lang, value):
        lines, i = self.line_of(key)
        cells = t.split_csv_line(lines[i])
        cells[1 + t.LANGUAGES.index(lang)] = value
        lines[i] = ",".join(t.quote_cell(c) for c in cells)
        return "\n".join(lines)

    def test_packaged_table_passes(self):
        self.assertEqual(self.problems(self.good), [])

    def test_damage_is_reported(self):
        lines, i = self.line_of("READ_ERROR")
        damaged = {
            "byte-order mark": (None, b"\xef\xbb\xbf" + self.good.encode("utf-8")),
            "carriage returns": (self.good.replace("\n", "\r\n"), None),
            "header order": (self.good.replace("Korean,Russian", "Russian,Korean", 1), None),
            "missing key": ("\n".join(lines[:i] + lines[i + 1:]), None),
            "repeated key": ("\n".join(lines[:i + 1] + lines[i:]), None),
            "short row": ("\n".join(lines[:i] + [lines[i].rsplit(",", 1)[0]] + lines[i + 1:]),
                          None),
            "empty text": (self.replace_cell("READ_ERROR", "Thai", ""), None),
            "English left in Thai": (self.replace_cell("PLAY", "Thai", "Play"), None),
            "English left in Bengali": (self.replace_cell("PLAY", "Bengali", "Play"), None),
            "notice texts alike": (self.replace_cell(
                "DISK_FULL", "German",
                t.get_dictionary(self.good, "German")["DOWNLOAD_ERROR"]), None),
            "video error mark": (self.replace_cell(
                "REWARD_VIDEO_SKIP", "French", "VideoError: skipped"), None),
            "stray backslash": (self.replace_cell("PLAY", "Spanish", "Ju\\gar"), None),
            "surrounding space": (self.replace_cell("PLAY", "Spanish", "Jugar "), None),
            "French space before !": (self.replace_cell("GO", "French", "C'est parti !"), None),
            "unlisted key": (self.good + "NOT_A_KEY" + ",x" * 15 + "\n", None),
        }
        for name, (text, data) in damaged.items():
            with self.subTest(name):
                self.assertNotEqual(self.problems(text, data), [])

    def test_missing_glyph_is_reported(self):
        rows = {"PLAY": ["Play"] * len(t.LANGUAGES)}
        rows["PLAY"][t.LANGUAGES.index("Thai")] = "เล่น \U0001F3B5"
        rows["PLAY"][t.LANGUAGES.index("Korean")] = "খেলো"       # Bengali letters in a CJK font
        c = check.Checker()
        if c.check_fonts(rows):
            self.skipTest("fonts not installed")
        self.assertEqual(len(c.failures), 2, c.failures)
        self.assertTrue(any("[Thai]" in f and "U+1F3B5" in f for f in c.failures))
        self.assertTrue(any("[Korean]" in f and "U+0996" in f for f in c.failures))

    def test_untranslated_language_is_reported(self):
        lines = self.good.split("\n")
        out = [lines[0]]
        for line in lines[1:]:
            if not line:
                continue
            cells = t.split_csv_line(line)
            cells[1 + t.LANGUAGES.index("Vietnamese")] = cells[1]
            out.append(",".join(t.quote_cell(c) for c in cells))
        self.assertTrue(any("Vietnamese" in p for p in self.problems("\n".join(out) + "\n")))


class UsedKeysTest(unittest.TestCase):
    def test_keys_named_by_the_project(self):
        files = {
            "src/screens/EndGame.cpp":
                'auto s = LocalizationManager::GetString("Best Score") + ":";\n'
                'Text(LocalizationManager::GetString( "TryPlay_1" ));\n',
            "assets/Prefabs/Popup/RateUs.json":
                '{"name": "RateUs", "children": [{"name": "BtnNo", "components": '
                '[{"type": "Text"}, {"type": "LocalizedText", "key": "LATER"}]}]}',
            "assets/songconfig.csv":
                "h0,h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12,h13,h14,h15,h16,h17,h18,h19,h20\n"
                "0,a.mp3,A,0,NONE,0,0,0,0,hard,80,1,1,10,20,30,0,0,0,0,HOT\n"
                "\nignored,after,the,empty,line\n",
            "assets/achievementconfig.csv": "Id,Name,Condition,ConditionValue,EarnType,Earn\n"
                                            "7,x,THREE_STAR,5,GOLD,200\n",
            "assets/SongEvent.txt": '[{"path": "e.mp3", "difficulty": "expert"}]',
            "assets/SongConfig.json": '{"songs": [{"Path": "b.mp3", "Difficulty": "Easy", '
                                      '"Label": "NEW"}, {"Path": "c.mp3", "Label": ""}]}',
        }
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            found = sorted(key for key, _ in check.used_keys(root))
        self.assertEqual(found, sorted(["Best Score", "TryPlay_1", "LATER", "HARD", "HOT",
                                        "ACHI_7", "EXPERT", "EASY", "NEW"]))


if __name__ == "__main__":
    unittest.main()
