#pragma once
#include "core/Currency.h"
#include "core/ShopType.h"

#include <optional>
#include <string>
#include <vector>

// One shop row: a ball or road skin, or a currency pack, with its price. The shop table
// (GSetting::ListShopItem) holds them; the shop, the currency popup and item granting read them.
class ShopItem {
public:
    int Id = 0;
    std::string Name;
    Currency EarnType = Currency::NONE;
    // How much; for BALL and ROAD rows the ball or road id.
    float Earn = 0.0f;
    Currency PriceType = Currency::NONE;
    float Price = 0.0f;
    ::ShopType ShopType = ::ShopType::NONE;

    static constexpr const char* CsvHeader = "Id,Name,EarnType,Earn,PriceType,Price,ShopType";
    static constexpr std::size_t CellCount = 7;

    // A row of the shop table; nothing (the reason in `error`) when a cell fails or cells are missing.
    static std::optional<ShopItem> FromCells(const std::vector<std::string>& cells, std::string* error = nullptr);
    std::string ToCsvLine() const;
};
