#pragma once
#include "core/Currency.h"

#include <optional>
#include <string>
#include <vector>

// One catalogue entry: a row of the song table, keyed by its path (a file name ending in ".mp3").
// The catalogue (GSetting::ListSong) holds them; the home screen, the run, the downloader and the
// reward windows read them. A plain value: copies are independent.
class Song {
public:
    int Level = 0;
    std::string Path;
    std::string Name;
    int Price = 0;
    Currency PriceType = Currency::NONE;
    float Velocity = 1.0f;
    int BoxPercent1 = 50;
    int BoxPercent2 = 50;
    int BoxPercent3 = 50;
    int MaxBox = 3;
    std::string Difficulty = "EASY";
    float Volume = 100.0f;
    int Theme = 0;
    int Version = 0;
    int StarBonus1 = 0;
    int StarBonus2 = 0;
    int StarBonus3 = 0;
    int MinChallenge = 0;
    int MaxChallenge = 0;
    int ChallengeStep = 0;
    bool TryPlay = false;
    std::string Label;
    std::string LabelEnd;
    // Path of the song whose stars unlock this one; empty for none.
    std::string SongUnlock;
    // Source path in content-tool mode; empty otherwise.
    std::string ContentPath;

    // The table's header line and cell count.
    static constexpr const char* CsvHeader =
        "Level,Path,Name,Price,PriceType,BoxPercent1,BoxPercent2,BoxPercent3,MaxBox,Difficulty,Volume,Theme,Version,"
        "StarBonus1,StarBonus2,StarBonus3,MinChallenge,MaxChallenge,ChallengeStep,TryPlay,Label,LabelEnd,SongUnlock";
    static constexpr std::size_t CellCount = 23;

    // A row of the song table. A failing Price, PriceType, Volume or Version cell, or fewer than 23
    // cells, makes the row fail: nothing, with the reason in `error`. Other unreadable cells fall
    // back as the table format says (Level -1, Theme 1, a whole group 0).
    static std::optional<Song> FromCells(const std::vector<std::string>& cells, std::string* error = nullptr);
    // Why the catalogue must not take this song, whatever its source: a path that cannot name a
    // song file (SongPath), or a name that would split the saved records it goes into. Empty when
    // the song is fine.
    std::string Refusal() const;
    // The row's line in the table, without the line end.
    std::string ToCsvLine() const;

    // A copy for another list: every field but ContentPath.
    Song CatalogueCopy() const;
};
