/*
 * Checks how the shop table is read from shopconfig.csv, replaced by a packaged default when it
 * cannot be read, and written back. The tests write a table into the data folder, let shop_ load
 * it and look at GSetting::ListShopItem and DefaultBall. The last test skips the loader and checks
 * the packaged tables row by row.
 */
#include "data/DataTestSupport.h"

#include "data/TableFile.h"

#include <set>

namespace {

using datatest::DataTest;
using datatest::ReadFile;

// Row 6 has spaces around its price type, and row 7 gives its price and shop type as the numbers 4
// and 3, which must read as ADS and TREASURE.
const char* const kTable =
    "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n"
    "1,Ball 1,BALL,2,GOLD,100,BALL\n"
    "2,Ball 2,BALL,3,NONE,0,BALL\n"
    "3,free gold,GOLD,1,ADS,1,TREASURE\n"
    "4,free lives,LIVE,1,ADS,1,TREASURE\n"
    "5,free diamonds,DIAMOND,1,ADS,2,TREASURE\n"
    "6,Gold pack,GOLD,500, DIAMOND ,2.5,TREASURE\n"
    "7,Day pass,LIVE24H,1,4,1,3\n";

class ShopDataTest : public DataTest {};

TEST_F(ShopDataTest, RowsPaidWithAVideoTakeTheirConfiguredAmounts) {
    WriteDataFile("shopconfig.csv", kTable);
    int reported = 0;
    DataLinks::ShopDataLoaded = [&] { ++reported; };
    shop_->LoadData();
    const auto& rows = GSetting::ListShopItem;
    ASSERT_EQ(rows.size(), 7u);
    const struct {
        std::size_t row;
        const char* name;
        float earn;
    } cases[] = {{2, "100 Golds", 100}, {3, "5 Lives", 5}, {4, "3 Diamons", 3}, {5, "Gold pack", 500}, {6, "Day pass", 1}};
    // Rows are counted from zero, so row 2 is the one with Id 3. The Day pass is paid with a video
    // too, but it keeps its own name and amount.
    for (const auto& c : cases) {
        EXPECT_EQ(rows[c.row].Name, c.name);
        EXPECT_EQ(rows[c.row].Earn, c.earn) << c.name;
    }
    EXPECT_EQ(rows[5].PriceType, Currency::DIAMOND);
    EXPECT_EQ(rows[5].Price, 2.5f);
    EXPECT_EQ(rows[6].PriceType, Currency::ADS);
    EXPECT_EQ(rows[6].ShopType, ShopType::TREASURE);
    // The default ball is the amount earned by the ball without a price, 3, and not that row's Id,
    // 2.
    EXPECT_EQ(GSetting::DefaultBall, 3);
    EXPECT_EQ(reported, 1);
}

TEST_F(ShopDataTest, AMissingOrUnreadableTableBecomesThePackagedDefault) {
    for (const int diamonds : {0, 1}) {
        SetConfig("ActiveDiamond", diamonds);
        // The price "cheap" is no number. The bad table is written again in each pass, so the
        // second load cannot profit from the default copied by the first.
        WriteDataFile("shopconfig.csv", "Id,Name\n1,Ball,BALL,1,GOLD,cheap,BALL\n");
        shop_->LoadData();
        const std::string resource = diamonds ? "shopconfig.csv" : "shopconfig_coins.csv";
        EXPECT_EQ(ReadFile(DataFile("shopconfig.csv")), ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/assets/" + resource));
        EXPECT_EQ(GSetting::DefaultBall, 1);
    }
}

TEST_F(ShopDataTest, ASavedTableReadsBackTheSame) {
    WriteDataFile("shopconfig.csv", kTable);
    shop_->LoadData();
    // A copy, taken after the video rows got their configured names and amounts. Loading the saved
    // file has to arrive at the same lines again.
    const auto before = GSetting::ListShopItem;
    shop_->SaveData();
    shop_->LoadData();
    ASSERT_EQ(GSetting::ListShopItem.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(GSetting::ListShopItem[i].ToCsvLine(), before[i].ToCsvLine());
    // The header is 46 characters and its line break makes 47.
    EXPECT_EQ(ReadFile(DataFile("shopconfig.csv")).substr(0, 47), "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n");
}

TEST_F(ShopDataTest, ThePackagedTablesHaveOneFreeSkinOfEachKindAndNoLivesPrice) {
    for (const char* name : {"shopconfig", "shopconfig_coins"}) {
        int freeBalls = 0, freeRoads = 0;
        std::set<Currency> treasure;
        bool video = false;
        for (const auto& cells : TableFile::TextRows(*Resources::LoadText(name))) {
            const auto row = ShopItem::FromCells(cells);
            ASSERT_TRUE(row) << name;
            // A true comparison adds 1. Exactly one free ball is wanted because DefaultBall is
            // taken from it.
            freeBalls += row->ShopType == ShopType::BALL && row->PriceType == Currency::NONE;
            freeRoads += row->ShopType == ShopType::ROAD && row->PriceType == Currency::NONE;
            if (row->ShopType == ShopType::TREASURE) treasure.insert(row->EarnType);
            video = video || row->PriceType == Currency::ADS;
            EXPECT_NE(row->PriceType, Currency::LIVE) << name << " row " << row->Id;
            // A row priced in the currency it pays out would be a pointless exchange.
            EXPECT_NE(row->PriceType, row->EarnType) << name << " row " << row->Id;
        }
        EXPECT_EQ(freeBalls, 1) << name;
        EXPECT_EQ(freeRoads, 1) << name;
        EXPECT_TRUE(video) << name;
        EXPECT_EQ(treasure.count(Currency::GOLD), 1u) << name;
        // Lives are unlimited: none are sold.
        EXPECT_EQ(treasure.count(Currency::LIVE) + treasure.count(Currency::LIVE24H), 0u) << name;
        // Diamond packs belong to the full table; the coin table must not offer them.
        EXPECT_EQ(treasure.count(Currency::DIAMOND), std::string(name).ends_with("_coins") ? 0u : 1u) << name;
    }
}

} // namespace
