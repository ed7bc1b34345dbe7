#!/usr/bin/env python3
"""Writes the packaged default tables and the song-list JSON texts into assets/.

  assets/songconfig.csv, assets/songconfig_coins.csv
  assets/shopconfig.csv, assets/shopconfig_coins.csv
  assets/achievementconfig.csv, assets/achievementconfig_coins.csv
  assets/SongConfig.json, assets/NoteEvent.json, assets/SongEvent.json

and what the mirror server offers as the online tables (the "_coins" rows, as the game runs with
diamonds off by default), at the addresses the configuration defaults give them:

  mirror/songconfig_unity.csv, mirror/Brennavik/{songconfig,shopconfig,achievementconfig}.csv,
  mirror/Brennavik/Localization.csv (a copy of assets/Localization.csv, the version LanguageVersion names)

The "_coins" tables are the ones used while diamonds are switched off (ActiveDiamond 0, the
default): every diamond price or reward becomes gold at DIAMOND_IN_GOLD, and the shop drops its
diamond rows. Edit the rows here and run `python3 tools/tables/make_tables.py`; never edit the
generated files by hand. `--check` only compares (./test runs it). The achievement rows' names are translated as ACHI_<Id> in the
translation table (tools/l10n), so an Id keeps its meaning once shipped.

Song files: the first song ships in assets/Songs/, the others are served by the mirrors; the
names are those of tools/songs/songs.json.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

DIAMOND_IN_GOLD = 100

SONG_HEADER = ("Level,Path,Name,Price,PriceType,BoxPercent1,BoxPercent2,BoxPercent3,MaxBox,Difficulty,Volume,"
               "Theme,Version,StarBonus1,StarBonus2,StarBonus3,MinChallenge,MaxChallenge,ChallengeStep,TryPlay,"
               "Label,LabelEnd,SongUnlock")

# (level, path, name, price, price type, difficulty, theme, star bonuses, challenge min/max/step,
#  try-play, label, label end, unlocked by the stars of)
SONGS = [
    (0, "jingle_bells.mp3", "Jingle Bells", 0, "NONE", "EASY", 0, (10, 20, 40), (1000, 4000, 500), 0, "", "", ""),
    (1, "ode_to_joy.mp3", "Ode to Joy", 0, "NONE", "EASY", 1, (10, 20, 40), (1000, 4000, 500), 0, "", "", ""),
    (2, "twinkle_twinkle.mp3", "Twinkle Twinkle", 1, "ADS", "EASY", 2, (10, 25, 50), (1000, 4000, 500), 1, "NEW", "", ""),
    (3, "frere_jacques.mp3", "Frere Jacques", 200, "GOLD", "EASY", 3, (15, 30, 60), (1500, 5000, 500), 1, "", "", ""),
    (4, "brahms_lullaby.mp3", "Brahms Lullaby", 300, "GOLD", "NORMAL", 4, (15, 30, 60), (1500, 5000, 500), 0, "", "", ""),
    (5, "greensleeves.mp3", "Greensleeves", 10, "DIAMOND", "NORMAL", 5, (20, 40, 80), (2000, 6000, 1000), 1, "HOT", "", ""),
    (6, "fur_elise.mp3", "Fur Elise", 500, "GOLD", "NORMAL", 6, (20, 40, 80), (2000, 6000, 1000), 0, "", "", ""),
    (7, "canon_in_d.mp3", "Canon in D", 1, "ADS", "NORMAL", 7, (20, 40, 80), (2000, 6000, 1000), 1, "", "", ""),
    (8, "minuet_in_g.mp3", "Minuet in G", 2, "STAR", "NORMAL", 1, (25, 50, 100), (2000, 6000, 1000), 1, "", "",
     "fur_elise.mp3"),
    (9, "turkish_march.mp3", "Turkish March", 800, "GOLD", "HARD", 2, (25, 50, 100), (3000, 8000, 1000), 1, "HOT",
     "2027-06-30T23:59:59.000Z", ""),
    (10, "mountain_king.mp3", "Hall of the Mountain King", 3, "STAR", "HARD", 3, (30, 60, 120), (3000, 8000, 1000), 0,
     "", "", "turkish_march.mp3"),
    (11, "eine_kleine_nachtmusik.mp3", "Eine Kleine Nachtmusik", 15, "DIAMOND", "HARD", 4, (30, 60, 120),
     (3000, 8000, 1000), 0, "NEW", "", ""),
    (12, "can_can.mp3", "Can-Can", 1000, "GOLD", "EXPERT", 5, (40, 80, 160), (4000, 10000, 2000), 0, "", "", ""),
    (13, "swan_lake.mp3", "Swan Lake", 0, "COMING_SOON", "EXPERT", 6, (0, 0, 0), (0, 0, 0), 0, "", "", ""),
    (-1, "william_tell.mp3", "William Tell Overture", 1200, "GOLD", "EXPERT", 7, (40, 80, 160), (4000, 10000, 2000),
     0, "HOT", "", ""),
]

# The music event's song: won at the third event step, so it is not a row of the table.
EVENT_SONG = {"path": "blue_danube.mp3", "name": "The Blue Danube", "author": "Johann Strauss II",
              "background": "theme_3", "theme": 3, "difficulty": "Normal"}

NOTE_EVENT = [
    {"count": 50, "earn": [{"earnType": "GOLD", "earn": 100}]},
    {"count": 150, "earn": [{"earnType": "GOLD", "earn": 200}, {"earnType": "LIVE", "earn": 5}]},
    {"count": 300, "earn": [{"earnType": "GOLD", "earn": 300}, {"earnType": "SONG", "earn": EVENT_SONG["path"]}]},
]

ACHIEVEMENT_HEADER = "Id,Name,Condition,ConditionValue,EarnType,Earn"

# One row per counter a player can raise; the Ids are the keys ACHI_<Id> of the translation table.
ACHIEVEMENTS = [
    '1,Play your first song,SONG_START,1,DIAMOND,5',
    '2,Play on 3 different days,LOGIN_DAY,3,GOLD,50',
    '3,Share your score,SHARE_SONG,1,GOLD,50',
    '4,Rate Songroad,RATE_FIVE_STAR,1,DIAMOND,5',
    '5,Score 1000 points in one run,GET_SCORE,1000,GOLD,100',
    '6,Score 5000 points in one run,GET_SCORE,5000,GOLD,300',
    '7,Get 3 stars on 5 songs,THREE_STAR,5,GOLD,200',
    '8,Collect 30 stars,TOTAL_STAR,30,GOLD,300',
    '9,Open 5 mystery boxes,OPEN_MYSTERY,5,GOLD,100',
    '10,Pick up 50 gold in one run,COLLECT_GOLD,50,GOLD,100',
    '11,Unlock 3 songs with gold,UNLOCK_SONG_BY_GOLD,3,GOLD,100',
    '12,Unlock a song with diamonds,UNLOCK_SONG_BY_DIAMOND,1,GOLD,100',
    '13,Unlock 3 songs with videos,UNLOCK_SONG_BY_ADS,3,GOLD,100',
    '14,Get a new ball,BUY_BALL,1,GOLD,100',
    '15,Get a new road,BUY_ROAD,1,GOLD,100',
    '16,Revive 3 times,REVIVE,3,GOLD,100',
    '17,Get 2 stars on the holiday song,TWO_STAR_JINGLE_BELL,1,GOLD,200',
    '18,Get 3 stars on the holiday song,THREE_STAR_JINGLE_BELL,1,GOLD,300',
    '19,Play 5 different songs,PLAY_SONG_COUNT,5,GOLD,100',
    '20,Finish with 3 stars 10 times,SONG_END,10,GOLD,150',
    '21,Play 10 runs,PLAY_COUNT,10,GOLD,50',
    '22,Play 100 runs,PLAY_COUNT,100,GOLD,200',
    '23,Play on 7 different days,LOGIN_DAY,7,GOLD,200',
]

SHOP_HEADER = "Id,Name,EarnType,Earn,PriceType,Price,ShopType"

# (id, name, earn type, earn, price type, price, shop type). Treasure rows: diamonds, then gold,
# as the treasure list lays them out; the ADS rows' amounts come from the configuration.
SHOP = [
    (1, "Ball 1", "BALL", 1, "NONE", 0, "BALL"),
    (2, "Ball 2", "BALL", 2, "GOLD", 500, "BALL"),
    (3, "Ball 3", "BALL", 3, "GOLD", 800, "BALL"),
    (4, "Ball 4", "BALL", 4, "ADS", 1, "BALL"),
    (5, "Ball 5", "BALL", 5, "DIAMOND", 20, "BALL"),
    (6, "Ball 6", "BALL", 6, "GOLD", 1500, "BALL"),
    (7, "Ball 7", "BALL", 7, "AV", 0, "BALL"),
    (8, "Ball 8", "BALL", 8, "DIAMOND", 40, "BALL"),
    (21, "Road 1", "ROAD", 1, "NONE", 0, "ROAD"),
    (22, "Road 2", "ROAD", 2, "GOLD", 600, "ROAD"),
    (23, "Road 3", "ROAD", 3, "ADS", 1, "ROAD"),
    (24, "Road 4", "ROAD", 4, "DIAMOND", 30, "ROAD"),
    (25, "Road 5", "ROAD", 5, "AV", 0, "ROAD"),
    (41, "3 Diamons", "DIAMOND", 3, "ADS", 1, "TREASURE"),
    (42, "20 Diamons", "DIAMOND", 20, "GOLD", 2000, "TREASURE"),
    (43, "60 Diamons", "DIAMOND", 60, "GOLD", 5500, "TREASURE"),
    (44, "150 Diamons", "DIAMOND", 150, "GOLD", 12000, "TREASURE"),
    (51, "100 Golds", "GOLD", 100, "ADS", 1, "TREASURE"),
    (52, "500 Golds", "GOLD", 500, "DIAMOND", 5, "TREASURE"),
    (53, "1200 Golds", "GOLD", 1200, "DIAMOND", 10, "TREASURE"),
]
# No lives are sold: lives are unlimited, so a lives row would sell nothing.


STALE = []


MIRROR = os.path.join(ROOT, "mirror")


def write(name, lines, folder=ASSETS):
    text = "\n".join(lines) + "\n"
    path = os.path.join(folder, name)
    if CHECK:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() != text:
                STALE.append(name)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def as_coins(price_type, price):
    return ("GOLD", price * DIAMOND_IN_GOLD) if price_type == "DIAMOND" else (price_type, price)


# Without diamonds on sale, one song keeps a diamond price that the diamonds every new player
# starts with pay, so that "Unlock a song with diamonds" can be earned.
COINS_DIAMOND_SONG = "greensleeves.mp3"
INIT_DIAMOND = 5


def song_rows(coins):
    rows = []
    for (level, path, name, price, ptype, diff, theme, stars, chal, tryplay, label, label_end, unlock) in SONGS:
        if coins and path == COINS_DIAMOND_SONG:
            ptype, price = "DIAMOND", INIT_DIAMOND
        elif coins:
            ptype, price = as_coins(ptype, price)
        rows.append({"Level": level, "Path": path, "Name": name, "Price": price, "PriceType": ptype,
                     "BoxPercent1": 50, "BoxPercent2": 50, "BoxPercent3": 50, "MaxBox": 3, "Difficulty": diff,
                     "Volume": 100, "Theme": theme, "Version": 1, "StarBonus1": stars[0], "StarBonus2": stars[1],
                     "StarBonus3": stars[2], "MinChallenge": chal[0], "MaxChallenge": chal[1],
                     "ChallengeStep": chal[2], "TryPlay": tryplay, "Label": label, "LabelEnd": label_end,
                     "SongUnlock": unlock})
    return rows


def song_lines(rows):
    cols = SONG_HEADER.split(",")
    return [SONG_HEADER] + [",".join(str(r[c]) for c in cols) for r in rows]


CURRENCY_NUMBERS = {"NONE": 0, "GOLD": 1, "DIAMOND": 2, "LIVE": 3, "ADS": 4, "LIVE24H": 6, "ROAD": 7, "SONG": 8,
                    "BALL": 9, "AV": 12, "COMING_SOON": 13, "NOTE": 14, "EVENT": 15, "STAR": 16}


def song_json(rows):
    songs = []
    for r in rows:
        s = dict(r)
        s["PriceType"] = CURRENCY_NUMBERS[r["PriceType"]]
        s["TryPlay"] = bool(r["TryPlay"])
        s["Velocity"] = 1
        s["ContentPath"] = ""
        songs.append(s)
    return {"songs": songs}


def shop_lines(coins):
    lines = [SHOP_HEADER]
    for (rid, name, etype, earn, ptype, price, stype) in SHOP:
        if coins:
            ptype, price = as_coins(ptype, price)
            # No diamonds to buy, and no gold sold for gold.
            if etype == "DIAMOND" or ptype == etype:
                continue
        lines.append(",".join(str(v) for v in (rid, name, etype, earn, ptype, price, stype)))
    return lines


def achievement_lines(coins):
    lines = [ACHIEVEMENT_HEADER]
    for line in ACHIEVEMENTS:
        row = line.split(",")
        if coins and row[4] == "DIAMOND":
            row = row[:4] + ["GOLD", str(int(row[5]) * DIAMOND_IN_GOLD)]
        lines.append(",".join(row))
    return lines


def main():
    write("songconfig.csv", song_lines(song_rows(False)))
    write("songconfig_coins.csv", song_lines(song_rows(True)))
    write("shopconfig.csv", shop_lines(False))
    write("shopconfig_coins.csv", shop_lines(True))
    write("achievementconfig.csv", achievement_lines(False))
    write("achievementconfig_coins.csv", achievement_lines(True))
    write("SongConfig.json", [json.dumps(song_json(song_rows(True)), indent=1)])
    write("NoteEvent.json", [json.dumps(NOTE_EVENT, indent=1)])
    write("SongEvent.json", [json.dumps([EVENT_SONG], indent=1)])
    write("songconfig_unity.csv", song_lines(song_rows(True)), MIRROR)
    write("Brennavik/songconfig.csv", song_lines(song_rows(True)), MIRROR)
    write("Brennavik/shopconfig.csv", shop_lines(True), MIRROR)
    write("Brennavik/achievementconfig.csv", achievement_lines(True), MIRROR)
    with open(os.path.join(ASSETS, "Localization.csv"), encoding="utf-8", newline="") as f:
        write("Brennavik/Localization.csv", [f.read().rstrip("\n")], MIRROR)


CHECK = "--check" in sys.argv[1:]

if __name__ == "__main__":
    main()
    if STALE:
        sys.exit("tables: %s differ from tools/tables/make_tables.py; run it again" % ", ".join(STALE))
