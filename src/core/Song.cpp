/*
 * Reads a song row from its cells, writes it back as a line, and judges whether a song may enter
 * the catalogue. FromCells treats cells in three ways: some must parse or the row fails, some fall
 * back alone, and some fall back as a group. It does not call Refusal, so whoever takes in a song
 * has to ask for that separately. Cell positions follow CsvHeader, and FromCells and ToCsvLine
 * must change together with it.
 */
#include "core/Song.h"

#include "core/SaveText.h"
#include "core/SongPath.h"

#include <algorithm>
#include <cctype>

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values other than
// EOF, which non-ASCII bytes can be where char is signed.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Lets a caller pass null when the reason is of no interest.
std::optional<Song> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

} // namespace

std::optional<Song> Song::FromCells(const std::vector<std::string>& cells, std::string* error) {
    // Guards every index below, up to cells[22].
    if (cells.size() < CellCount) {
        return Fail(error, "a song row needs " + std::to_string(CellCount) + " cells, this one has " +
                               std::to_string(cells.size()));
    }
    Song song;
    // The fallback is part of the value from here on: a blank level becomes -1 and ToCsvLine
    // writes "-1".
    song.Level = SaveText::ParseInt(cells[0]).value_or(-1);
    song.Path = cells[1];
    song.Name = cells[2];
    const auto price = SaveText::ParseInt(cells[3]);
    const auto priceType = SaveText::ParseEnum<Currency>(cells[4]);
    // Price is tested before its type, so a row with both wrong reports the price. The early
    // return drops the half-filled song.
    if (!price) return Fail(error, "price \"" + cells[3] + "\" is not a number");
    if (!priceType) return Fail(error, "price type \"" + cells[4] + "\" is not a currency");
    song.Price = *price;
    song.PriceType = *priceType;
    // The table has no velocity column, so each row read starts at 1 and ToCsvLine leaves the
    // field out.
    song.Velocity = 1.0f;

    const auto b1 = SaveText::ParseInt(cells[5]), b2 = SaveText::ParseInt(cells[6]), b3 = SaveText::ParseInt(cells[7]),
               maxBox = SaveText::ParseInt(cells[8]);
    // The four box cells stand or fall together: "50", "60", "", "3" gives 0 for all four, not a
    // mix.
    if (b1 && b2 && b3 && maxBox) {
        song.BoxPercent1 = *b1, song.BoxPercent2 = *b2, song.BoxPercent3 = *b3, song.MaxBox = *maxBox;
    } else {
        // Must be assigned explicitly, since the members start at 50 and 3 rather than 0.
        song.BoxPercent1 = song.BoxPercent2 = song.BoxPercent3 = song.MaxBox = 0;
    }

    song.Difficulty = Upper(cells[9]);
    const auto volume = SaveText::ParseFloat(cells[10]);
    if (!volume) return Fail(error, "volume \"" + cells[10] + "\" is not a number");
    song.Volume = *volume;
    song.Theme = SaveText::ParseInt(cells[11]).value_or(1);
    const auto version = SaveText::ParseInt(cells[12]);
    if (!version) return Fail(error, "version \"" + cells[12] + "\" is not a number");
    song.Version = *version;

    const auto s1 = SaveText::ParseInt(cells[13]), s2 = SaveText::ParseInt(cells[14]), s3 = SaveText::ParseInt(cells[15]);
    if (s1 && s2 && s3) {
        song.StarBonus1 = *s1, song.StarBonus2 = *s2, song.StarBonus3 = *s3;
    } else {
        song.StarBonus1 = song.StarBonus2 = song.StarBonus3 = 0;
    }

    const auto minC = SaveText::ParseInt(cells[16]), maxC = SaveText::ParseInt(cells[17]),
               step = SaveText::ParseInt(cells[18]), tryPlay = SaveText::ParseInt(cells[19]);
    if (minC && maxC && step && tryPlay) {
        // Only the number 1 turns TryPlay on; a 0 or a 2 reads as false without failing the group.
        song.MinChallenge = *minC, song.MaxChallenge = *maxC, song.ChallengeStep = *step, song.TryPlay = *tryPlay == 1;
    } else {
        song.MinChallenge = song.MaxChallenge = song.ChallengeStep = 0;
        song.TryPlay = false;
    }

    song.Label = cells[20];
    song.LabelEnd = cells[21];
    song.SongUnlock = cells[22];
    return song;
}

std::string Song::Refusal() const {
    // The path is judged first, so a song with a bad path and a bad name reports only the path.
    if (const std::string problem = SongPath::Problem(Path); !problem.empty()) {
        return "song path \"" + Path + "\" " + problem;
    }
    if (!SaveText::IsFieldSafe(Name)) return "song name \"" + Name + "\" holds a separator or a control character";
    return {};
}

std::string Song::ToCsvLine() const {
    // Same order as CsvHeader. Texts are joined without quoting, so a comma inside one would shift
    // the cells after it.
    const std::vector<std::string> cells{
        std::to_string(Level), Path, Name, std::to_string(Price), ToName(PriceType), std::to_string(BoxPercent1),
        std::to_string(BoxPercent2), std::to_string(BoxPercent3), std::to_string(MaxBox), Difficulty,
        SaveText::FormatFloat(Volume), std::to_string(Theme), std::to_string(Version), std::to_string(StarBonus1),
        std::to_string(StarBonus2), std::to_string(StarBonus3), std::to_string(MinChallenge),
        std::to_string(MaxChallenge), std::to_string(ChallengeStep), TryPlay ? "1" : "0", Label, LabelEnd, SongUnlock};
    return SaveText::Join(cells, ',');
}

Song Song::CatalogueCopy() const {
    Song copy = *this;
    // Clearing it on the copy leaves the original's value in place.
    copy.ContentPath.clear();
    return copy;
}
