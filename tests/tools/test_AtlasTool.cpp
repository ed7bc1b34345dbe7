/*
 * Runs the atlas program as a separate process on a temporary folder and judges it by its exit
 * code, its packed picture and its JSON index. Png writes the input sprites, Atlas runs the tool,
 * and ReadJson and ImageFile::Load read the results back. The last test uses the repository's own
 * sprites instead and compares the outcome with the shipped atlas.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/render/ImageFile.h"

namespace {

namespace fs = std::filesystem;

class AtlasTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("songroad_atlas_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run could otherwise mix its
        // files into this one.
        fs::remove_all(dir);
        fs::create_directories(dir / "in");
    }
    void TearDown() override { fs::remove_all(dir); }

    int Atlas(const fs::path& in, const fs::path& prefix) const {
        const std::string command = std::string(SONGROAD_BIN_DIR) + "/atlas " + in.string() + " " + prefix.string() +
                                    " >/dev/null 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A tool
        // that ended by a signal gives -1, which keeps a crash apart from the tool's own failure
        // code 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static nlohmann::json ReadJson(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    void Png(const std::string& name, int w, int h, std::uint8_t red) const {
        // Everything starts at 255, so the sprites are opaque. Only the red byte of each pixel is
        // then changed, and it serves as the sprite's mark in the atlas.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
        ASSERT_TRUE(ImageFile::SavePng(dir / "in" / (name + ".png"), w, h, rgba, false));
    }

    fs::path dir;
};

TEST_F(AtlasTool, PacksSpritesWithoutOverlapAndKeepsTheirPixelsAndBorders) {
    Png("tall", 20, 60, 10);
    Png("wide", 70, 10, 20);
    Png("dot", 4, 4, 30);
    std::ofstream(dir / "in" / "borders.json") << R"({"wide": [3, 2, 3, 2]})";
    ASSERT_EQ(Atlas(dir / "in", dir / "out"), 0);
    const auto index = ReadJson(dir / "out.json");
    ImageFile::Image atlas;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(dir / "out.png", true, atlas, error)) << error;
    EXPECT_EQ(index["size"][0].get<int>(), atlas.width);
    EXPECT_EQ(index["sprites"]["wide"]["border"], nlohmann::json({3, 2, 3, 2}));
    const struct {
        const char* name;
        std::uint8_t red;
    } sprites[] = {{"tall", 10}, {"wide", 20}, {"dot", 30}};
    std::vector<std::array<int, 4>> rects;
    for (const auto& s : sprites) {
        const auto r = index["sprites"][s.name]["rect"].get<std::array<int, 4>>();
        // Rectangles count y from the bottom, as the bottom-up rows read here.
        for (int y = r[1]; y < r[1] + r[3]; ++y) {
            for (int x = r[0]; x < r[0] + r[2]; ++x) {
                // Four bytes per pixel, row by row, so this reads the red byte at (x, y). One
                // wrong pixel ends the test instead of reporting thousands.
                ASSERT_EQ(atlas.rgba[(static_cast<std::size_t>(y) * atlas.width + x) * 4], s.red) << s.name;
            }
        }
        for (const auto& o : rects) {
            // Right and top edges are exclusive, so sprites that touch count as apart: one 20 wide
            // at x = 0 and another at x = 20 satisfy 20 <= 20.
            const bool apart = r[0] + r[2] <= o[0] || o[0] + o[2] <= r[0] || r[1] + r[3] <= o[1] || o[1] + o[3] <= r[1];
            EXPECT_TRUE(apart) << s.name;
        }
        // Added after the comparison, so a rectangle is never tested against itself and each pair
        // is tested once.
        rects.push_back(r);
    }
}

TEST_F(AtlasTool, AFolderWithoutPicturesOrABrokenBorderFileFails) {
    // SetUp creates "in" without any pictures, so this first call is the empty-folder case.
    EXPECT_EQ(Atlas(dir / "in", dir / "out"), 1);
    EXPECT_EQ(Atlas(dir / "missing", dir / "out"), 1);
    // With a usable picture present, the unfinished border file is the only thing left that can
    // make the tool fail.
    Png("a", 4, 4, 0);
    std::ofstream(dir / "in" / "borders.json") << "{";
    EXPECT_EQ(Atlas(dir / "in", dir / "out"), 1);
}

// The committed interface atlas is what the tool makes from the committed sprites.
TEST_F(AtlasTool, TheShippedInterfaceAtlasIsWhatTheToolMakesNow) {
    const fs::path source = fs::path(SONGROAD_SOURCE_DIR) / "tools/atlas/sprites/ui";
    ASSERT_EQ(Atlas(source, dir / "ui"), 0);
    // Parsed values are compared, so a difference in spacing alone would not count.
    EXPECT_EQ(ReadJson(dir / "ui.json"), ReadJson(fs::path(SONGROAD_SOURCE_DIR) / "assets/Sprites/ui.json"));
    ImageFile::Image made, shipped;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(dir / "ui.png", false, made, error));
    ASSERT_TRUE(ImageFile::Load(fs::path(SONGROAD_SOURCE_DIR) / "assets/Sprites/ui.png", false, shipped, error));
    // Decoded pixels are compared instead of file bytes, so another PNG compression of the same
    // picture still passes.
    EXPECT_EQ(made.rgba, shipped.rgba);
}

} // namespace
