#pragma once
#include "core/Currency.h"

#include <string>
#include <utility>

// The fields of a catalogue song that analytics events report. Made from any song record with
// `Path`, `Level` and `PriceType`, so callers hand over their song as it is.
struct AnalyticSong {
    std::string Path;
    int Level = 0;
    Currency PriceType = Currency::NONE;

    AnalyticSong(std::string path, int level, Currency priceType)
        : Path(std::move(path)), Level(level), PriceType(priceType) {}

    template <class S>
        requires requires(const S& s) {
            s.Path;
            s.Level;
            s.PriceType;
        }
    AnalyticSong(const S& song) : Path(song.Path), Level(song.Level), PriceType(song.PriceType) {}
};
