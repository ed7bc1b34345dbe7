/*
 * Converts a shop row between table cells and a ShopItem, both ways in the column order of
 * CsvHeader. Reading is all or nothing: the typed cells are parsed first and the item is filled
 * only once they have all succeeded.
 */
#include "core/ShopItem.h"

#include "core/SaveText.h"

std::optional<ShopItem> ShopItem::FromCells(const std::vector<std::string>& cells, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ShopItem> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Checked before any cell is indexed; cells beyond the seventh are ignored.
    if (cells.size() < CellCount) return fail("a shop row needs 7 cells, this one has " + std::to_string(cells.size()));
    const auto id = SaveText::ParseInt(cells[0]);
    const auto earnType = SaveText::ParseEnum<Currency>(cells[2]);
    const auto earn = SaveText::ParseFloat(cells[3]);
    const auto priceType = SaveText::ParseEnum<Currency>(cells[4]);
    const auto price = SaveText::ParseFloat(cells[5]);
    // The leading :: is needed because the member ShopType hides the enumeration of the same name
    // inside the class.
    const auto shopType = SaveText::ParseEnum<::ShopType>(cells[6]);
    if (!id || !earnType || !earn || !priceType || !price || !shopType) {
        // The message quotes the whole row, so it does not say which cell failed.
        return fail("unreadable shop row \"" + SaveText::Join(cells, ',') + "\"");
    }
    ShopItem item;
    item.Id = *id;
    item.Name = cells[1];
    item.EarnType = *earnType;
    item.Earn = *earn;
    item.PriceType = *priceType;
    item.Price = *price;
    item.ShopType = *shopType;
    return item;
}

std::string ShopItem::ToCsvLine() const {
    return SaveText::Join({std::to_string(Id), Name, ToName(EarnType), SaveText::FormatFloat(Earn), ToName(PriceType),
                           SaveText::FormatFloat(Price), ToName(ShopType)},
                          ',');
}
