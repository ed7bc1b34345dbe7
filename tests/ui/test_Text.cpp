#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "UITestSupport.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextRasterizer.h"

namespace {

using uitest::CanvasFixture;

// Rows of the packaged translation table: language -> text, for a few keys.
std::map<std::string, std::vector<std::string>> LanguageTexts() {
    // The path starts at the source folder compiled into the test, so the result does not depend
    // on the working directory.
    std::ifstream in(std::string(SONGROAD_SOURCE_DIR) + "/assets/Localization.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> languages;
    std::stringstream header(line);
    // The header's first cell stands over the key column; the language names start at index 1, in
    // line with the cells of each row.
    for (std::string cell; std::getline(header, cell, ',');) languages.push_back(cell);
    std::map<std::string, std::vector<std::string>> texts;
    const std::vector<std::string> keys = {"NOT_ENOUGH_GOLD", "DOWNLOAD_ERROR", "READ_ERROR", "UNLOCK_SONG"};
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // Cells are split at every comma, without regard to quotes, so a text that contains a
        // comma yields too many cells and its row is skipped. The count is compared first, which
        // keeps cells[0] from being read on a blank line as long as the header has columns.
        if (cells.size() != languages.size() || std::find(keys.begin(), keys.end(), cells[0]) == keys.end()) continue;
        for (std::size_t i = 1; i < cells.size(); ++i) texts[languages[i]].push_back(cells[i]);
    }
    return texts;
}

int CoveredPixels(const Texture& t) {
    int n = 0;
    // Starts at the fourth byte and steps by four, so only alpha is read; a pixel counts when it
    // is more than about half opaque.
    for (std::size_t i = 3; i < t.Pixels().size(); i += 4) n += t.Pixels()[i] > 128 ? 1 : 0;
    return n;
}

class Languages : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TextRasterizer::Shared().SetLanguage(GetParam());
    }
    // The language belongs to the shared rasterizer, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { TextRasterizer::Shared().SetLanguage("English"); }
};

// Every interface language's real texts: each character has a glyph in the font chosen for it
// (no .notdef from the shaper), and the rendered picture has ink in it.
TEST_P(Languages, RealTextsShapeWithoutMissingGlyphsAndRender) {
    const auto texts = LanguageTexts();
    auto it = texts.find(GetParam());
    ASSERT_NE(it, texts.end());
    // One text for each of the four keys. A row dropped by LanguageTexts for its cell count shows
    // up here as a smaller number.
    ASSERT_EQ(it->second.size(), 4u);
    TextRasterizer& raster = TextRasterizer::Shared();
    for (const std::string& text : it->second) {
        SCOPED_TRACE(text);
        const auto report = raster.Shape(text);
        EXPECT_EQ(report.missing, 0);
        EXPECT_GT(report.glyphs, 0);
        auto texture = raster.Render(text, 40, false, 0, TextRasterizer::Align::Left);
        ASSERT_TRUE(texture);
        // Height alone would not reveal a blank picture, so the opaque pixels are counted too.
        EXPECT_GT(CoveredPixels(*texture), 50);
        EXPECT_GE(texture->Height(), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Fifteen, Languages,
                         ::testing::Values("English", "Spanish", "French", "German", "Korean", "Russian", "Japanese",
                                           "Portuguese", "Vietnamese", "Indonesian", "ChineseSimplified",
                                           "ChineseTraditional", "Thai", "Bengali", "Turkish"));

TEST(TextShaping, ThaiAndBengaliComeOutShapedByTheirOwnFonts) {
    TextRasterizer& raster = TextRasterizer::Shared();
    ASSERT_TRUE(raster.HasShaping());
    // Tone mark over a vowel above; a conjunct and a vowel sign written before its consonant.
    const struct {
        const char* text;
        const char* font;
    } cases[] = {{"ที่นี่", "NotoSansThai"}, {"ক্ষমা কিছু", "NotoSansBengali"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto report = raster.Shape(c.text);
        EXPECT_TRUE(report.shaped);
        EXPECT_EQ(report.missing, 0);
        ASSERT_FALSE(report.fonts.empty());
        // Searches for the family name within the reported font, so a path or a weight around it
        // does not matter.
        EXPECT_NE(report.fonts[0].find(c.font), std::string::npos) << report.fonts[0];
    }
    // Plain Latin is one glyph per letter.
    EXPECT_FALSE(raster.Shape("Plain").shaped);
}

// An outline widens the picture by its width on each side and puts its colour round the white
// letters: the letter "I" drawn alone has red beside its stem and white inside it.
TEST(TextOutline, ARimOfItsColourStandsRoundTheWhiteLetters) {
    TextRasterizer& raster = TextRasterizer::Shared();
    const auto plain = raster.Render("I", 60, true, 0, TextRasterizer::Align::Left);
    TextRasterizer::Outline outline;
    outline.width = 5;
    outline.color = {255, 0, 0, 255};
    const auto rimmed = raster.Render("I", 60, true, 0, TextRasterizer::Align::Left, 1.0f, outline);
    ASSERT_TRUE(plain && rimmed);
    // A rim of 5 on the left and 5 on the right adds 10, and the same holds for the height.
    EXPECT_EQ(rimmed->Width(), plain->Width() + 10);
    EXPECT_EQ(rimmed->Height(), plain->Height() + 10);
    // Along the middle row: the stem is white, just beside it red, far out transparent.
    const int y = rimmed->Height() / 2;
    int stem = -1;
    for (int x = 0; x < rimmed->Width(); ++x) {
        const glm::vec4 p = rimmed->GetPixel(x, y);
        // Green tells the letter from the rim: white has it at 1 and the red outline at 0, while
        // red is 1 in both. Asking for nearly full alpha and green also passes over blended edge
        // pixels, so stem is the first pure white pixel from the left.
        if (p.a > 0.99f && p.g > 0.99f) {
            stem = x;
            break;
        }
    }
    // Covers both a stem that was not found, which leaves -1, and one too close to the border for
    // stem - 3 to be a valid column.
    ASSERT_GE(stem, 3);
    // Three pixels left of the white lies within the rim of 5.
    const glm::vec4 beside = rimmed->GetPixel(stem - 3, y);
    EXPECT_GT(beside.a, 0.99f);
    EXPECT_GT(beside.r, 0.99f);
    EXPECT_LT(beside.g, 0.01f);
    EXPECT_EQ(rimmed->GetPixel(0, 0).a, 0.0f);

}

TEST(TextShaping, MixedScriptsFallBackCharacterByCharacter) {
    TextRasterizer& raster = TextRasterizer::Shared();
    const auto report = raster.Shape("English ไทย বাংলা 简体中文 한국어");
    EXPECT_EQ(report.missing, 0);
    std::set<std::string> fonts(report.fonts.begin(), report.fonts.end());
    // The sample mixes five scripts, and the set removes repeated names, so at most two of them
    // may share a font.
    EXPECT_GE(fonts.size(), 4u);
    // A character no font has is reported, not hidden.
    EXPECT_GT(raster.Shape("\xF0\x9F\x80\x80").missing, 0);  // a mahjong tile
    // Broken UTF-8 is dropped, not passed on.
    EXPECT_EQ(raster.Shape("ok\xC3").codepoints, 2);
}

TEST(TextLayout, LinesWrapAtSpacesAndBetweenCharactersOfScriptsWithoutSpaces) {
    TextRasterizer& raster = TextRasterizer::Shared();
    const struct {
        const char* text;
    } cases[] = {{"Watch the whole video to get the reward and come back"}, {"请观看完整视频以获得奖励并回到游戏继续"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A width of 0 sets no limit, which gives the single line that the wrapped layout is
        // measured against.
        const auto one = raster.LayOut(c.text, 40, false, 0);
        ASSERT_EQ(one.lines.size(), 1u);
        const auto wrapped = raster.LayOut(c.text, 40, false, 300);
        EXPECT_GE(wrapped.lines.size(), 3u);
        for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 300);
        EXPECT_GT(wrapped.height, one.height * 2);
    }
    // Explicit breaks count even without a width limit, and the final newline opens an empty third
    // line.
    EXPECT_EQ(raster.LayOut("one\ntwo\n", 40, false, 0).lines.size(), 3u);
}

class Texts : public CanvasFixture {
protected:
    Text& MakeText(const std::string& s, glm::vec2 size) {
        Text& t = Rect("Label", size).gameObject().AddComponent<Text>();
        t.SetText(s);
        return t;
    }
};

// An outlined text keeps its letters where the alignment puts them: the picture grows outwards by
// the rim on every side.
TEST_F(Texts, AnOutlineGrowsThePictureOutwardsAroundTheAlignedLetters) {
    Text& t = MakeText("Go", {600, 200});
    t.SetFontSize(60);
    t.SetAlignment(Text::Anchor::MiddleLeft);
    std::vector<UIQuad> before, after;
    t.Populate(before);
    t.SetOutline(5.0f, glm::vec4(0, 0, 0, 1));
    t.Populate(after);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0].min.x, before[0].min.x - 5.0f, 0.51f);
    EXPECT_NEAR(after[0].max.x, before[0].max.x + 5.0f, 0.51f);
    // Each sum is twice the vertical centre of its quad, so the tolerance of 1.01 lets the centre
    // shift by about half a unit.
    EXPECT_NEAR(after[0].min.y + after[0].max.y, before[0].min.y + before[0].max.y, 1.01f);
}

TEST_F(Texts, NoTextIsNotTheEmptyText) {
    // Built without MakeText, which would already have set a text.
    Text& t = Rect("L", {100, 100}).gameObject().AddComponent<Text>();
    EXPECT_FALSE(t.hasText());
    // The getter returns an empty string for a missing text as well, so hasText() is what tells
    // the two states apart.
    EXPECT_EQ(t.text(), "");
    t.SetText("");
    EXPECT_TRUE(t.hasText());
    t.ClearText();
    EXPECT_FALSE(t.hasText());
    std::vector<UIQuad> quads;
    t.Populate(quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(Texts, BestFitTakesTheLargestSizeThatFits) {
    Text& shortText = MakeText("OK", {400, 100});
    shortText.SetBestFit(true, 10, 60);
    EXPECT_EQ(shortText.resolvedFontSize(), 60);
    Text& longText = MakeText("Watch the whole video to get the reward, then come back to play again", {400, 100});
    longText.SetBestFit(true, 10, 60);
    // The size found by the fit is kept so that the next larger one can be tried by hand.
    const int size = longText.resolvedFontSize();
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 10);
    EXPECT_LE(longText.preferredSize().y, 100.0f + 0.5f);
    longText.SetFontSize(size + 1);
    // With fitting off the label uses exactly size + 1. That it then overflows the height of 100
    // proves that no larger size was passed over.
    longText.SetBestFit(false, 10, 60);
    longText.SetFontSize(size + 1);
    EXPECT_GT(longText.preferredSize().y, 100.0f);
}

TEST_F(Texts, BestFitOnOneLineShrinksToTheWidth) {
    Text& line = MakeText("A single line that is far too long", {300, 200});
    // Without wrapping the text cannot trade width for height, so the width of 300 decides the
    // size.
    line.SetWrap(false);
    line.SetBestFit(true, 8, 80);
    EXPECT_LT(line.resolvedFontSize(), 40);
    EXPECT_LE(line.preferredSize().x, 300.5f);
}

// The canvas keeps its units on a bigger screen; the text is rendered again at the new pixel size.
TEST_F(Texts, ABiggerScreenRendersTheTextAtItsPixelSize) {
    Text& t = MakeText("Gold", {400, 100});
    std::vector<UIQuad> quads;
    t.Populate(quads);
    const int small = t.mainTexture()->Height();
    Screen::SetSize(2160, 3840);
    quads.clear();
    t.Populate(quads);
    // The picture doubles in pixels while the quad below keeps its height in canvas units, which
    // makes the text sharper but not larger.
    EXPECT_NEAR(t.mainTexture()->Height(), 2 * small, 3);
    EXPECT_NEAR(quads[0].max.y - quads[0].min.y, static_cast<float>(small), 2.0f);
}

TEST_F(Texts, AnUnchangedTextIsRenderedOnceAndAChangeRendersAgain) {
    TextRasterizer& raster = TextRasterizer::Shared();
    // Another test may have rendered the same text already. With a filled cache the first Populate
    // would then count as a hit and not as a render.
    raster.ClearCache();
    raster.ResetStats();
    Text& t = MakeText("Score 100", {400, 100});
    std::vector<UIQuad> quads;
    for (int i = 0; i < 10; ++i) {
        // Cleared in each round, so the count after the loop is that of a single call.
        quads.clear();
        t.Populate(quads);
    }
    EXPECT_EQ(raster.stats().renders, 1u);
    ASSERT_EQ(quads.size(), 1u);
    t.SetText("Score 200");
    t.Populate(quads);
    EXPECT_EQ(raster.stats().renders, 2u);
    // A second label with an already rendered text shares the picture.
    Text& other = MakeText("Score 100", {400, 100});
    other.Populate(quads);
    EXPECT_EQ(raster.stats().renders, 2u);
    // The one hit comes from the second label. The nine repeated calls in the loop added none, so
    // an unchanged Text keeps its picture and does not ask the rasterizer again.
    EXPECT_EQ(raster.stats().hits, 1u);
}

// Many large texts (a long session's) keep the cache within its byte budget, and what is on
// screen now is still cached.
TEST_F(Texts, TheRenderedTextCacheStaysWithinItsByteBudget) {
    TextRasterizer& raster = TextRasterizer::Shared();
    raster.ClearCache();
    std::shared_ptr<Texture> last;
    for (int i = 0; i < 200; ++i) {
        last = raster.Render("A long line of text number " + std::to_string(i), 96, false, 0,
                             TextRasterizer::Align::Left);
        ASSERT_NE(last, nullptr);
        EXPECT_LE(raster.CacheBytes(), TextRasterizer::kCacheBudgetBytes);
    }
    EXPECT_GT(raster.CacheBytes(), TextRasterizer::kCacheBudgetBytes / 2);
    raster.ResetStats();
    EXPECT_EQ(raster.Render("A long line of text number 199", 96, false, 0, TextRasterizer::Align::Left), last);
    EXPECT_EQ(raster.stats().hits, 1u);
    raster.ClearCache();
    EXPECT_EQ(raster.CacheBytes(), 0u);
}

TEST_F(Texts, AlignmentPlacesTheLinesInTheRectangle) {
    Text& t = MakeText("Hi", {400, 200});
    std::vector<UIQuad> quads;
    const struct {
        Text::Anchor anchor;
        bool left, top;
    } cases[] = {{Text::Anchor::UpperLeft, true, true}, {Text::Anchor::LowerRight, false, false}};
    for (const auto& c : cases) {
        t.SetAlignment(c.anchor);
        quads.clear();
        t.Populate(quads);
        ASSERT_EQ(quads.size(), 1u);
        // The 400 by 200 rectangle is centred on the origin, so its edges lie at x = ±200 and y =
        // ±100, and the quad has to touch the edges named by the case exactly.
        if (c.left) EXPECT_EQ(quads[0].min.x, -200.0f);
        else EXPECT_EQ(quads[0].max.x, 200.0f);
        if (c.top) EXPECT_EQ(quads[0].max.y, 100.0f);
        else EXPECT_EQ(quads[0].min.y, -100.0f);
    }
}

} // namespace
