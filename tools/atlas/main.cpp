// atlas: packs a folder of PNG sprites into one atlas picture and its JSON index, as the interface's
// SpriteAtlas reads them.
//
//   atlas <sprite-folder> <output-prefix> [--padding N]
//
// writes <output-prefix>.png and <output-prefix>.json ({"size": [w, h], "sprites": {"name": {"rect":
// [x, y, w, h], "border": [l, b, r, t]}}}, y counted from the bottom of the picture). Nine-slice
// borders come from an optional borders.json in the folder ({"name": [l, b, r, t]}). Sprites are
// placed on shelves, tallest first, in the smallest power-of-two square-ish picture that holds them;
// the same folder always gives the same atlas.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/ImageFile.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    ImageFile::Image image;
    int x = 0;
    int y = 0;  // from the top while packing
};

bool Pack(std::vector<Entry>& entries, int width, int height, int padding) {
    int x = padding, y = padding, shelf = 0;
    for (Entry& e : entries) {
        if (x + e.image.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        if (e.image.width + 2 * padding > width || y + e.image.height + padding > height) return false;
        e.x = x;
        e.y = y;
        x += e.image.width + padding;
        shelf = std::max(shelf, e.image.height);
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: atlas <sprite-folder> <output-prefix> [--padding N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const fs::path folder = argv[1];
    const std::string prefix = argv[2];
    int padding = 2;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--padding") padding = std::max(0, std::atoi(argv[i + 1]));
        else return Usage();
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "atlas: %s is not a folder\n", folder.c_str());
        return 1;
    }
    std::vector<Entry> entries;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder)) {
        if (f.path().extension() == ".png") files.push_back(f.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        Entry e;
        e.name = file.stem().string();
        std::string error;
        if (!ImageFile::Load(file, false, e.image, error)) {
            std::fprintf(stderr, "atlas: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        entries.push_back(std::move(e));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "atlas: no PNG in %s\n", folder.c_str());
        return 1;
    }
    nlohmann::json borders = nlohmann::json::object();
    if (fs::exists(folder / "borders.json")) {
        std::ifstream in(folder / "borders.json");
        try {
            borders = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "atlas: borders.json: %s\n", e.what());
            return 1;
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.image.height != b.image.height ? a.image.height > b.image.height : a.name < b.name;
    });
    int width = 64, height = 64;
    while (!Pack(entries, width, height, padding)) {
        if (width <= height) width *= 2;
        else height *= 2;
        if (width > 8192) {
            std::fprintf(stderr, "atlas: the sprites do not fit in 8192 pixels\n");
            return 1;
        }
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    nlohmann::json index;
    index["size"] = {width, height};
    index["sprites"] = nlohmann::json::object();
    for (const Entry& e : entries) {
        for (int row = 0; row < e.image.height; ++row) {
            std::copy_n(&e.image.rgba[static_cast<std::size_t>(row) * e.image.width * 4], e.image.width * 4,
                        &pixels[(static_cast<std::size_t>(e.y + row) * width + e.x) * 4]);
        }
        nlohmann::json sprite;
        sprite["rect"] = {e.x, height - e.y - e.image.height, e.image.width, e.image.height};
        if (borders.contains(e.name)) sprite["border"] = borders[e.name];
        index["sprites"][e.name] = sprite;
    }
    if (!ImageFile::SavePng(prefix + ".png", width, height, pixels, false)) return 1;
    std::ofstream out(prefix + ".json");
    out << index.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "atlas: cannot write %s.json\n", prefix.c_str());
        return 1;
    }
    std::printf("atlas: %zu sprites in %dx%d -> %s.png\n", entries.size(), width, height, prefix.c_str());
    return 0;
}
