/*
 * Loads the shop catalogue into the shared GSetting::ListShopItem and writes it back to its file.
 * LoadData reads the file strictly and turns to the packaged default when the file is absent or a
 * row is bad. Loading and saving both refresh the ADS rows from RemoteCfg, which must exist by
 * then, or those amounts become 0.
 */
#include "data/ShopData.h"

#include "core/GSetting.h"
#include "data/DataLinks.h"
#include "data/RemoteCfg.h"
#include "data/TableFile.h"
#include "platform/engine/Debug.h"

#include <stdexcept>

namespace {

// The strict mode throws on the first bad row, before the caller assigns the result, so the shared
// list is not left half filled. The lenient mode drops just that row.
std::vector<ShopItem> ItemsFromRows(const TableFile::Rows& rows, bool failOnBadRow) {
    std::vector<ShopItem> list;
    for (const auto& cells : rows) {
        std::string error;
        auto row = ShopItem::FromCells(cells, &error);
        if (!row) {
            if (failOnBadRow) throw std::runtime_error(error);
            Debug::LogWarning("Shop row skipped: " + error);
            continue;
        }
        list.push_back(std::move(*row));
    }
    return list;
}

} // namespace

void ShopData::Awake() {
    if (!Instance) Instance = this;
}

void ShopData::OnDestroy() {
    // A second copy was never registered, so its destruction must not clear the first one's entry.
    if (Instance.get() == this) Instance.reset();
}

void ShopData::LoadData() {
    const std::string path = TableFile::PathOf(GSetting::SHOP_CONFIG_FILE);
    auto loadDefault = [&] {
        TableFile::WriteDefault("shopconfig", path);
        const auto text = TableFile::DefaultText("shopconfig");
        GSetting::ListShopItem = text ? ItemsFromRows(TableFile::TextRows(*text), false) : std::vector<ShopItem>{};
    };
    try {
        auto rows = TableFile::ReadFileRows(path);
        if (!rows) {
            loadDefault();
        } else {
            GSetting::ListShopItem = ItemsFromRows(*rows, true);
        }
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        loadDefault();
    }
    Debug::Log("Loaded " + std::to_string(GSetting::ListShopItem.size()) + " shop item");
    for (const ShopItem& item : GSetting::ListShopItem) {
        // The first match in list order wins, and Earn holds the ball's number. Without a match
        // DefaultBall keeps its earlier value.
        if (item.ShopType == ShopType::BALL && item.PriceType == Currency::NONE) {
            GSetting::DefaultBall = static_cast<int>(item.Earn);
            break;
        }
    }
    // Done before the notification, so its receivers find the configured amounts in the list.
    UpdateFreeItemRemoteConfig();
    DataLinks::Call(DataLinks::ShopDataLoaded);
}

void ShopData::SaveData() {
    // Keeps an empty catalogue from replacing the stored rows with a bare header.
    if (GSetting::ListShopItem.empty()) return;
    UpdateFreeItemRemoteConfig();
    std::vector<std::string> lines;
    for (const ShopItem& item : GSetting::ListShopItem) lines.push_back(item.ToCsvLine());
    TableFile::Save(TableFile::PathOf(GSetting::SHOP_CONFIG_FILE), ShopItem::CsvHeader, lines);
}

void ShopData::UpdateFreeItemRemoteConfig() {
    for (ShopItem& item : GSetting::ListShopItem) {
        if (item.PriceType != Currency::ADS) continue;
        int amount = 0;
        const char* unit = nullptr;
        switch (item.EarnType) {
        case Currency::GOLD: amount = RemoteCfg::GetInt(RemoteKey::AdsGold), unit = " Golds"; break;
        case Currency::LIVE: amount = RemoteCfg::GetInt(RemoteKey::AdsLive), unit = " Lives"; break;
        case Currency::DIAMOND: amount = RemoteCfg::GetInt(RemoteKey::AdsDiamond), unit = " Diamons"; break;
        // Continues the row loop, leaving this row unchanged, so `unit` is set whenever the lines
        // below run.
        default: continue;
        }
        item.Earn = static_cast<float>(amount);
        // With AdsGold at 100, a gold row gets Earn 100 and the name "100 Golds".
        item.Name = std::to_string(amount) + unit;
    }
}
