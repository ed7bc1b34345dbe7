/*
 * Checks how pictures pass between PNG files and textures, and how mip chains are built and
 * accepted. Pixels are RGBA, four bytes each, row after row, and a texture holds the bottom row
 * first. The file tests share a fixture with a scratch folder for each test; the others work in
 * memory alone.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/render/ImageFile.h"
#include "platform/render/Texture.h"

namespace {

class TextureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests of this fixture running in separate processes do
        // not remove each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("songroad_tex_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(TextureFileTest, PngRoundTripKeepsTheBottomRowAtVZero) {
    // Bottom row red, top row blue, written bottom-up as GL reads pixels back.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
    const auto file = dir_ / "two_rows.png";
    // The last argument says the rows are given bottom-up; the file itself stores the top row
    // first.
    ASSERT_TRUE(ImageFile::SavePng(file, 2, 2, rgba, true));
    const auto texture = Texture::LoadFile(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->name, "two_rows");
    EXPECT_EQ(texture->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(texture->GetPixel(1, 1).a, 128 / 255.0f, 1e-6f);
    // Column 5 lies outside the two columns: reading there gives transparent black, not the
    // nearest edge pixel.
    EXPECT_EQ(texture->GetPixel(5, 0), glm::vec4(0.0f));
    // Read top-down, the first row is the top of the picture.
    ImageFile::Image image;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(file, false, image, error));
    // Byte 2 is the blue of the first pixel. It is 255 in the blue top row and would be 0 if the
    // red bottom row came first.
    EXPECT_EQ(image.rgba[2], 255);
}

TEST_F(TextureFileTest, MissingOrDamagedFilesGiveNoTexture) {
    EXPECT_EQ(Texture::LoadFile(dir_ / "none.png"), nullptr);
    // The file opens with the PNG signature, so looking at the signature alone would not turn it
    // away. The temporary stream closes at the end of the statement, before the load.
    std::ofstream(dir_ / "cut.png") << "\x89PNG\r\n\x1a\n garbage";
    EXPECT_EQ(Texture::LoadFile(dir_ / "cut.png"), nullptr);
    EXPECT_FALSE(ImageFile::SavePng(dir_ / "no" / "folder.png", 1, 1, {0, 0, 0, 0}, false));
    // A 4 x 4 image needs 64 bytes and gets 4, so it is refused before a file is created.
    EXPECT_FALSE(ImageFile::SavePng(dir_ / "short.png", 4, 4, {0, 0, 0, 0}, false));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "short.png"));
}

TEST(TextureTest, PixelsOfTheWrongSizeLeaveAnEmptyTexture) {
    auto t = Texture::Solid({0.0f, 1.0f, 0.0f, 0.5f}, 3, 2);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_NEAR(t->GetPixel(2, 1).a, 0.5f, 0.003f);
    const auto before = t->Version();
    // One byte short of the 16 that 2 x 2 needs. The old 3 x 2 picture goes too, and the version
    // still rises so that the change can be noticed.
    t->SetPixels(2, 2, std::vector<std::uint8_t>(15));
    EXPECT_EQ(t->Width(), 0);
    EXPECT_TRUE(t->Pixels().empty());
    EXPECT_GT(t->Version(), before);
}

// Each level halves the one above (rounded down, never below 1) and averages its 2 x 2 blocks;
// a side of one pixel averages with itself. A chain that does not fit the image is not kept.
TEST(TextureTest, MipLevelsHalveDownToOnePixelAndAverage) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 2, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 13);
        const Texture::MipChain chain = Texture::BuildMipChain(c.width, c.height, rgba);
        ASSERT_EQ(chain.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t level = 0; level < chain.size(); ++level) {
            // The chain leaves out the full image, which is level 0, so chain[0] is level 1.
            EXPECT_EQ(Texture::LevelSize(c.width, static_cast<int>(level) + 1), c.sizes[level].first);
            EXPECT_EQ(Texture::LevelSize(c.height, static_cast<int>(level) + 1), c.sizes[level].second);
            EXPECT_EQ(chain[level].size(), static_cast<std::size_t>(c.sizes[level].first) * c.sizes[level].second * 4);
        }
        Texture t;
        t.SetPixels(c.width, c.height, rgba, chain);
        EXPECT_EQ(t.MipLevels(), chain);
    }
    // A 2 x 2 image averages into its one pixel, rounded.
    const std::vector<std::uint8_t> square = {0, 10, 255, 1, 1, 10, 255, 1, 2, 10, 0, 1, 3, 11, 0, 2};
    const Texture::MipChain one = Texture::BuildMipChain(2, 2, square);
    ASSERT_EQ(one.size(), 1u);
    // Per channel: 6 / 4 = 1.5 gives 2, 41 / 4 = 10.25 gives 10, 510 / 4 = 127.5 gives 128, and 5
    // / 4 = 1.25 gives 1.
    EXPECT_EQ(one[0], (std::vector<std::uint8_t>{2, 10, 128, 1}));
    // A 3 x 1 image's last column drops out; its one row averages with itself.
    const std::vector<std::uint8_t> row = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200};
    EXPECT_EQ(Texture::BuildMipChain(3, 1, row)[0], (std::vector<std::uint8_t>{50, 50, 50, 50}));

    Texture wrong;
    // A 4 x 4 image needs levels of 16 and 4 bytes; a single level of 4 does not fit.
    wrong.SetPixels(4, 4, std::vector<std::uint8_t>(64), Texture::MipChain{std::vector<std::uint8_t>(4)});
    EXPECT_TRUE(wrong.MipLevels().empty());
}

} // namespace
