/*
 * Feeds small in-memory CSV tables to the localization manager and checks the lookups, the list of
 * headings and the bound texts that result. The fixture holds an engine and one manager; a test
 * calls GetDictionary with a table and a language, which replaces the current dictionary, and then
 * reads it through the static GetString. Later tests reach the same rebuild by other routes, a
 * DataLinks call or LanguageChoice::SelectLanguage, and watch OnLanguageChange handlers run as
 * part of it. The last tests leave the table aside and check the language buttons and the sliding
 * panel.
 */
#include "data/LanguageChoice.h"
#include "data/LocalizationManager.h"
#include "data/DataLinks.h"
#include "data/LocalizedText.h"
#include "data/PlayerData.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each row covers one parsing case. The doubled backslash puts a backslash and an n into the CSV,
// which a lookup must return as a real line feed; doubled quotes inside a quoted cell become one
// quote.
const char* const kTable =
    "Key,English,French\n"
    "HELLO,Hello,Bonjour\n"
    "TWO_LINES,First\\nSecond,Un\\nDeux\n"
    "QUOTED,\"Hi, \"\"you\"\"\",\"Salut, \"\"toi\"\"\"\n"
    "ONLY_ENGLISH,Alone\n"
    ",No key,Sans clé\n"
    "EMPTY_TEXT,,\n";

// An engine with a localization manager; no table built yet.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationManager& Manager() { return *LocalizationManager::instance; }
    std::string Get(const std::string& key) { return LocalizationManager::GetString(key); }

    // Must stay above manager_: members are initialised in declaration order, and the manager's
    // game object has to be created while an engine exists.
    Engine engine_;
    // Only a reference: the component lives on its game object, so a test that destroys that
    // object must not touch manager_ once the next frame has run.
    LocalizationManager& manager_ = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
};

TEST_F(LocalizationTest, BeforeTheFirstBuildEveryLookupShowsItsKey) {
    EXPECT_EQ(Get("NOT_ENOUGH_GOLD"), "NOT_ENOUGH_GOLD");
    // The key is not in kTable, so this build changes only the fallback: before it the key comes
    // back untouched, after it the underscores turn into spaces.
    manager_.GetDictionary(kTable, "English");
    EXPECT_EQ(Get("NOT_ENOUGH_GOLD"), "NOT ENOUGH GOLD");
}

// Plain TEST instead of the fixture, so no manager is created and the static lookup has to work
// without an instance.
TEST(LocalizationWithoutManager, LookupShowsTheKey) {
    EXPECT_EQ(LocalizationManager::GetString("READ_ERROR"), "READ_ERROR");
}

struct LookupCase {
    const char* language;
    const char* key;
    const char* text;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to name the parameter;
    // without it a failing case would be printed as raw bytes.
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.language << " " << c.key; }
};

// LocalizationTest derives from the plain Test class, so the parameter interface is mixed in here;
// that lets TEST_F and TEST_P share one fixture.
class LocalizationLookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LocalizationLookupTest, Text) {
    manager_.GetDictionary(kTable, GetParam().language);
    EXPECT_EQ(Get(GetParam().key), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocalizationLookupTest,
    ::testing::Values(LookupCase{"English", "HELLO", "Hello"}, LookupCase{"French", "HELLO", "Bonjour"},
                      LookupCase{"French", "TWO_LINES", "Un\nDeux"}, LookupCase{"English", "TWO_LINES", "First\nSecond"},
                      LookupCase{"English", "QUOTED", "Hi, \"you\""}, LookupCase{"French", "QUOTED", "Salut, \"toi\""},
                      // The header row is read too: "Key" gives the column's own name.
                      LookupCase{"French", "Key", "French"},
                      // A row without a cell in the column is skipped; an empty cell is a text.
                      LookupCase{"French", "ONLY_ENGLISH", "ONLY ENGLISH"}, LookupCase{"English", "EMPTY_TEXT", ""},
                      // A trailing comma adds no cell: the last column of that row is missing.
                      LookupCase{"French", "EMPTY_TEXT", "EMPTY TEXT"},
                      // A language the header lacks reads the English column.
                      LookupCase{"Klingon", "HELLO", "Hello"}, LookupCase{"Klingon", "Key", "English"},
                      LookupCase{"English", "MISSING_KEY", "MISSING KEY"}));

TEST_F(LocalizationTest, HeaderListsItsNonEmptyCellsAndSkipsRowsWithoutAKey) {
    manager_.GetDictionary(kTable, "English");
    // "Key" is listed as well, because the list takes the headings as they stand and does not
    // single out languages.
    EXPECT_EQ(manager_.supportedList, (std::vector<std::string>{"Key", "English", "French"}));
    EXPECT_EQ(manager_.localizedText->count(""), 0u);
    // Seven rows less the one with an empty key. The count depends on the language: French would
    // give 4, as ONLY_ENGLISH and EMPTY_TEXT have no cell in that column.
    EXPECT_EQ(manager_.localizedText->size(), 6u);  // header row included
}

TEST_F(LocalizationTest, AFinalLineFeedBuildsTheSameTableAsNone) {
    const std::string lf = kTable;
    manager_.GetDictionary(lf, "French");
    // A copy, because the next GetDictionary replaces what localizedText holds.
    const auto expected = *manager_.localizedText;
    manager_.GetDictionary(lf.substr(0, lf.size() - 1), "French");
    EXPECT_EQ(*manager_.localizedText, expected);
}

TEST_F(LocalizationTest, CrLfLineEndsLeaveNoCarriageReturnInTexts) {
    const std::string lf = "Key,English,French\nHELLO,Hello,Bonjour\nQUOTED,\"a, b\",\"c, d\"\n";
    std::string crlf;
    // No quoted cell in this table contains a line break, so only the row ends change. French is
    // the last column, which is where a leftover carriage return would show up, in the heading as
    // well as in the texts.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    manager_.GetDictionary(lf, "French");
    const auto expected = *manager_.localizedText;
    manager_.GetDictionary(crlf, "French");
    EXPECT_EQ(*manager_.localizedText, expected);
    EXPECT_EQ(manager_.supportedList, (std::vector<std::string>{"Key", "English", "French"}));
}

TEST_F(LocalizationTest, HeaderCellsAreFoundWithSurroundingSpaces) {
    manager_.GetDictionary("Name,Key ,\u00A0French \nx,HELLO,Bonjour\n", "French");
    EXPECT_EQ(manager_.supportedList, (std::vector<std::string>{"Name", "Key", "French"}));
    // The key column is the one headed "Key", not the first; French counts as the third header.
    EXPECT_EQ(Get("HELLO"), "Bonjour");
}

TEST_F(LocalizationTest, WithoutAKeyHeaderTheFirstColumnHoldsTheKeys) {
    manager_.GetDictionary("Id,English\nHELLO,Hello\n", "English");
    EXPECT_EQ(Get("HELLO"), "Hello");
}

TEST_F(LocalizationTest, ATableWithoutTheLanguageOrEnglishGivesAnEmptyTable) {
    manager_.GetDictionary("Key,French\nHELLO,Bonjour\n", "German");
    // Neither German nor the English fallback exists, yet a table counts as built: the lookup
    // below gives spaces for underscores, not the raw key. The ASSERT stops the test before an
    // empty optional is dereferenced.
    ASSERT_TRUE(manager_.localizedText.has_value());
    EXPECT_TRUE(manager_.localizedText->empty());
    EXPECT_EQ(Get("NOT_ENOUGH_GOLD"), "NOT ENOUGH GOLD");
}

TEST_F(LocalizationTest, AnEmptyLanguageMeansTheSavedOne) {
    manager_.GetDictionary(kTable, "");
    EXPECT_EQ(Get("HELLO"), "Hello") << "no player data: English";
    PlayerData& player = GameObject::Create("PlayerData").AddComponent<PlayerData>();
    player.Language = Language::French;
    // The same empty argument now means French, so the saved language is read at each call and not
    // remembered from the first one.
    manager_.GetDictionary(kTable, "");
    EXPECT_EQ(Get("HELLO"), "Bonjour");
}

TEST_F(LocalizationTest, ThePlayerDataLoadsALanguageThroughItsLinkFromThePackagedTableByDefault) {
    engine_.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    DataLinks::Call(DataLinks::LoadLanguage, Language::German);
    // Looking up "Key" returns the heading of the column in use, which proves that German was
    // found and not replaced by English.
    EXPECT_EQ(Get("Key"), "German");
    // Swaps the source of the table while the link stays the same, so the next call must ask
    // languageData again.
    manager_.languageData = [] { return std::string(kTable); };
    DataLinks::Call(DataLinks::LoadLanguage, Language::French);
    EXPECT_EQ(Get("HELLO"), "Bonjour");
    EngineObject::Destroy(manager_.gameObject());
    engine_.Frame(kFrame);
    EXPECT_FALSE(DataLinks::LoadLanguage) << "the link goes with the manager";
}

TEST_F(LocalizationTest, ALaterManagerRemovesItselfAndTheFirstKeepsServing) {
    manager_.GetDictionary(kTable, "French");
    GameObject& copy = GameObject::Create("LocalizationManager2");
    copy.AddComponent<LocalizationManager>();
    // Gives the second manager a frame to remove itself; the instance pointer must still name the
    // first one afterwards.
    engine_.Frame(kFrame);
    EXPECT_EQ(LocalizationManager::instance.get(), &manager_);
    EXPECT_EQ(engine_.Find("LocalizationManager2"), nullptr);
    EXPECT_EQ(Get("HELLO"), "Bonjour");
}

// A stand-in for the interface text: holds a text or none.
struct FakeText {
    std::optional<std::string> value;
    // Both closures capture this, so the FakeText must outlive the binding and must not be moved.
    // The first tells whether there is a text to replace, the second writes it.
    LocalizedText::TextSlot Slot() {
        return {[this] { return value.has_value(); }, [this](const std::string& text) { value = text; }};
    }
};

TEST_F(LocalizationTest, BoundTextsFollowTheLanguageAndTheirKey) {
    manager_.GetDictionary(kTable, "English");
    FakeText shown{std::string("placeholder")};
    FakeText empty;
    GameObject& label = GameObject::Create("Label");
    auto& bound = label.AddComponent<LocalizedText>();
    bound.key = "HELLO";
    bound.BindText(shown.Slot());
    // Binding paints at once from the table already built, without waiting for a language change.
    EXPECT_EQ(shown.value, "Hello");
    auto& unbound = GameObject::Create("Other").AddComponent<LocalizedText>();
    unbound.ChangeKey("HELLO");
    unbound.BindText(empty.Slot());

    manager_.GetDictionary(kTable, "French");
    EXPECT_EQ(shown.value, "Bonjour");
    EXPECT_FALSE(empty.value.has_value()) << "an element without a text stays without";

    bound.ChangeKey("TWO_LINES");
    EXPECT_EQ(shown.value, "Un\nDeux");
    // Without a key there is nothing to look up, so the last text stays on screen instead of being
    // cleared.
    bound.ChangeKey(std::nullopt);
    EXPECT_EQ(shown.value, "Un\nDeux");

    // One handler for each LocalizedText, including the one whose slot has no text. Destroying the
    // label must take its handler away, or the next rebuild would call into a dead component.
    EXPECT_EQ(manager_.OnLanguageChange.size(), 2u);
    EngineObject::Destroy(label);
    engine_.Frame(kFrame);
    EXPECT_EQ(manager_.OnLanguageChange.size(), 1u);
    manager_.GetDictionary(kTable, "English");  // the destroyed text is not called
}

TEST_F(LocalizationTest, AHandlerThatRemovesAnotherDuringTheRaiseSkipsIt) {
    int calls = 0;
    // Filled in after the first handler is added; the lambda captures it by reference and so sees
    // the real id when the event is raised.
    int second = 0;
    manager_.OnLanguageChange.Add([&] { manager_.OnLanguageChange.Remove(second); ++calls; });
    // Adds 100 so the outcomes are distinct: 1 means the removed handler was skipped, 101 that it
    // still ran.
    second = manager_.OnLanguageChange.Add([&] { calls += 100; });
    manager_.GetDictionary(kTable, "English");
    EXPECT_EQ(calls, 1);
}

TEST(LanguageChoice, ButtonsInTheirOrderWithTheirOwnNames) {
    const auto& available = LanguageChoice::GetAvailable();
    ASSERT_EQ(available.size(), 15u);
    // The position in the list is not the stored number: index 6 holds Korean, whose enum value is
    // 4.
    EXPECT_EQ(available[6], Language::Korean);
    EXPECT_EQ(static_cast<int>(available[6]), 4) << "the seventh button stores 4";
    EXPECT_EQ(available[4], Language::Russian);
    EXPECT_EQ(LanguageChoice::LanguageName(static_cast<int>(Language::Russian)), "P\u0443\u0441\u0441\u043A\u0438\u0439");
    EXPECT_EQ(LanguageChoice::LanguageName(0), "English");
    // Valid numbers run from 0 to 14; 15 and -1 are just outside and fall back to English.
    EXPECT_EQ(LanguageChoice::LanguageName(15), "English");
    EXPECT_EQ(LanguageChoice::LanguageName(-1), "English");
    EXPECT_EQ(LanguageChoice::LanguageName(14), "Türk");
}

TEST_F(LocalizationTest, ChoosingALanguageSavesItRebuildsTheTableAndRepaintsTheButtons) {
    PlayerPrefs::Close();
    PlayerData& player = GameObject::Create("PlayerData").AddComponent<PlayerData>();
    // SelectLanguage rebuilds from languageData, not from the table last passed to GetDictionary,
    // so the test table has to be supplied here.
    manager_.languageData = [] { return std::string(kTable); };
    manager_.GetDictionary(kTable, "English");

    LanguageChoice::SelectLanguage(Language::French);
    EXPECT_EQ(player.Language, Language::French);
    EXPECT_EQ(PlayerPrefs::GetInt("Language"), 2);
    EXPECT_EQ(Get("HELLO"), "Bonjour");
    const auto looks = LanguageChoice::Load();
    ASSERT_EQ(looks.size(), 15u);
    for (const auto& look : looks) {
        const bool chosen = look.language == Language::French;
        EXPECT_EQ(look.sprite, chosen ? "btn_bg_0" : "btn_bg_1");
        EXPECT_FLOAT_EQ(look.color.a, chosen ? 1.0f : 130.0f / 255.0f);
        EXPECT_EQ(look.label, LanguageChoice::LanguageName(static_cast<int>(look.language)));
    }
}

// Runs the panel's slide on a host component and records the height after each frame.
class SlideHost : public Component {};

TEST_F(LocalizationTest, ThePanelSlidesFrameByFrameAndEndsExactly) {
    GameObject& panel = GameObject::Create("Container");
    auto& host = panel.AddComponent<SlideHost>();
    panel.transform().SetLocalPosition({0.0f, LanguageChoice::HiddenHeight, 0.0f});
    engine_.Frame(kFrame);
    // 4 frames of 1/60 s over 0.05 s: t = 1/3, 2/3, 1, then the exact end.
    host.StartSequence(LanguageChoice::_Slide(Handle<GameObject>(panel), 1920.0f, 0.0f, 0.05f));
    // Read before any further frame, yet it is already 1280: starting the sequence runs its first
    // step at once, 1920 * (1 - 1/3).
    std::vector<float> heights{panel.transform().localPosition().y};
    for (int i = 0; i < 4; ++i) {
        engine_.Frame(kFrame);
        heights.push_back(panel.transform().localPosition().y);
    }
    ASSERT_EQ(heights.size(), 5u);
    EXPECT_NEAR(heights[0], 1280.0f, 1.0f);
    EXPECT_NEAR(heights[1], 640.0f, 1.0f);
    EXPECT_NEAR(heights[2], 0.0f, 1.0f);
    // Compared exactly, unlike the steps before it: the slide finishes by setting the target
    // itself, so no rounding from the interpolation remains.
    EXPECT_EQ(heights[3], 0.0f);

    // With a zero duration the panel must reach its target inside StartSequence, since no frame
    // runs before the check.
    host.StartSequence(LanguageChoice::_Slide(Handle<GameObject>(panel), 0.0f, 1920.0f, 0.0f));
    EXPECT_EQ(panel.transform().localPosition().y, 1920.0f) << "no duration: at once";
}

} // namespace
