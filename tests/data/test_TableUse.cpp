// The tables we ship and serve ask nothing of a player that cannot be done and sell nothing that
// has no use: every achievement watches a counter the game raises, every achievement that asks
// for a purchase has something to buy with a currency the player can hold, and no shop row sells
// lives, which are unlimited.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The root under which the tables and the scanned sources are found, fixed when the test is built,
// so the test does not depend on the folder it runs from.
const fs::path kSource = SONGROAD_SOURCE_DIR;

// The diamonds a new player starts with (the configuration's InitDiamond).
constexpr int kInitDiamond = 5;

using Row = std::map<std::string, std::string>;

// Splits at every comma, with no notion of quoted cells. The first line that holds any cell
// becomes the header and names the keys of each later row. A row shorter than the header simply
// lacks the missing keys, and an empty cell at the very end of a line counts as missing too, so a
// later at() on that column throws. A file that cannot be opened gives no rows.
std::vector<Row> ReadTable(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Row> rows;
    std::vector<std::string> header;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// The counters some code of the game raises (a set to 0 is a reset, not a raise).
std::set<std::string> RaisedCounters() {
    // Group 1 is the counter's name and group 3 the second argument, if there is one.
    // Add(AchievementType::PLAY_COUNT) leaves group 3 unmatched and counts as a raise, while
    // SetInt(AchievementType::PLAY_COUNT, 0) gives "0" there and is passed over. A name holding a
    // digit or a small letter does not match.
    const std::regex raise(R"((?:Add|SetInt)\s*\(\s*AchievementType::([A-Z_]+)\s*(,\s*([^)]*))?\))");
    std::set<std::string> raised;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        // The file is taken whole rather than by line, so a call broken over several lines still
        // matches.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), raise), end; it != end; ++it) {
            if ((*it)[3].matched && (*it)[3].str() == "0") continue;
            raised.insert((*it)[1].str());
        }
    }
    return raised;
}

// One group of tables checked together, with paths relative to kSource. Songs are a list because a
// set may spread its catalogue over several files.
struct TableSet {
    const char* what;
    std::vector<const char*> songs;
    const char* shop;
    const char* achievements;
};

const TableSet kSets[] = {
    {"packaged", {"assets/songconfig.csv"}, "assets/shopconfig.csv", "assets/achievementconfig.csv"},
    {"packaged without diamonds", {"assets/songconfig_coins.csv"}, "assets/shopconfig_coins.csv",
     "assets/achievementconfig_coins.csv"},
    {"served", {"mirror/songconfig_unity.csv", "mirror/Brennavik/songconfig.csv"}, "mirror/Brennavik/shopconfig.csv",
     "mirror/Brennavik/achievementconfig.csv"},
};

TEST(TableUse, EveryAchievementCanBeEarnedAndNoShopRowSellsWhatHasNoUse) {
    const std::set<std::string> raised = RaisedCounters();
    // Guards the scan itself: if the pattern stopped matching the sources, this fails once here
    // instead of at each achievement.
    ASSERT_TRUE(raised.count("PLAY_COUNT")) << "the source scan finds the counters raised";
    for (const TableSet& set : kSets) {
        SCOPED_TRACE(set.what);
        const std::vector<Row> shop = ReadTable(kSource / set.shop);
        const std::vector<Row> achievements = ReadTable(kSource / set.achievements);
        ASSERT_FALSE(shop.empty());
        ASSERT_FALSE(achievements.empty());
        bool diamondsOnSale = false;
        for (const Row& row : shop) {
            EXPECT_NE(row.at("EarnType"), "LIVE") << "lives are unlimited; row " << row.at("Id") << " sells them";
            EXPECT_NE(row.at("EarnType"), "LIVE24H") << "lives are unlimited; row " << row.at("Id") << " sells them";
            // The whole shop must be read before canBuy is called, since the song branch depends
            // on the final value.
            diamondsOnSale = diamondsOnSale || row.at("EarnType") == "DIAMOND";
        }
        // What can be bought in each currency, by what it is.
        auto canBuy = [&](const std::string& thing, const std::string& currency) {
            if (thing == "SONG") {
                for (const char* file : set.songs) {
                    for (const Row& song : ReadTable(kSource / file)) {
                        if (song.at("PriceType") != currency) continue;
                        // With no diamonds on sale the starting 5 are all a player has: a price of
                        // 5 passes, a price of 6 is skipped. The price is parsed only for diamond
                        // songs in such a set.
                        if (currency == "DIAMOND" && !diamondsOnSale && std::stoi(song.at("Price")) > kInitDiamond) continue;
                        // A song at level 0 does not count as something to buy, so the search goes
                        // on past it.
                        if (song.at("Level") != "0") return true;
                    }
                }
                return false;
            }
            for (const Row& row : shop) {
                if (row.at("EarnType") == thing && row.at("PriceType") == currency) return true;
            }
            return false;
        };
        // Maps an achievement's condition to the thing bought and the currencies that satisfy it.
        // A condition not listed here needs only a raised counter.
        const std::map<std::string, std::pair<std::string, std::vector<std::string>>> purchases = {
            {"UNLOCK_SONG_BY_GOLD", {"SONG", {"GOLD"}}},
            {"UNLOCK_SONG_BY_DIAMOND", {"SONG", {"DIAMOND"}}},
            {"UNLOCK_SONG_BY_ADS", {"SONG", {"ADS"}}},
            {"BUY_BALL", {"BALL", {"GOLD", "DIAMOND", "ADS"}}},
            {"BUY_ROAD", {"ROAD", {"GOLD", "DIAMOND", "ADS"}}},
        };
        for (const Row& achievement : achievements) {
            const std::string& condition = achievement.at("Condition");
            EXPECT_TRUE(raised.count(condition)) << "achievement " << achievement.at("Id") << " watches " << condition
                                                 << ", which nothing raises";
            const auto purchase = purchases.find(condition);
            if (purchase == purchases.end()) continue;
            bool any = false;
            // One workable currency is enough, and once it is found the remaining ones are not
            // looked up.
            for (const std::string& currency : purchase->second.second) any = any || canBuy(purchase->second.first, currency);
            EXPECT_TRUE(any) << "achievement " << achievement.at("Id") << " asks for " << condition
                             << ", which nothing in these tables lets a player do";
        }
    }
}

} // namespace
