#include "run/BallSpriteChange.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace {

class BallSprites : public ::testing::Test {
protected:
    BallSprites() {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        BallSpriteChange::ResetFrame();
        GameObject& o = GameObject::Create("Ball");
        image = &o.AddComponent<Image>();
        flip = &o.AddComponent<BallSpriteChange>();
        for (int i = 0; i < BallSpriteChange::kFrames; ++i) {
            auto s = std::make_shared<Sprite>();
            s->name = "ball_" + std::to_string(i);
            flip->ball.push_back(s);
        }
    }
    ~BallSprites() override {
        BallSpriteChange::ResetFrame();
        PlayerPrefs::DeleteAll();
    }
    std::string Shown() const { return image->sprite() ? image->sprite()->name : "none"; }

    Engine engine;
    Image* image = nullptr;
    BallSpriteChange* flip = nullptr;
};

TEST_F(BallSprites, ShowsTheFiveSpritesOnePerFrameAndStartsOver) {
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        engine.Frame(1.0 / 60.0);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"ball_0", "ball_1", "ball_2", "ball_3", "ball_4", "ball_0", "ball_1"}));
    // Kept in memory while it flips: the store is not written once a frame.
    EXPECT_FALSE(PlayerPrefs::HasKey(BallSpriteChange::kPreference));
    // Written when the flip-book stops, and a flip-book made later goes on from there.
    flip->gameObject().SetActive(false);
    EXPECT_EQ(PlayerPrefs::GetInt(BallSpriteChange::kPreference), 2);
    GameObject& other = GameObject::Create("Other");
    Image& otherImage = other.AddComponent<Image>();
    other.AddComponent<BallSpriteChange>().ball = flip->ball;
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(otherImage.sprite()->name, "ball_2");
}

// A counter left past the last frame (a damaged or foreign store) would index past the sprites;
// it starts over instead.
TEST_F(BallSprites, ACounterOutOfRangeStartsOverInsteadOfReadingPastTheSprites) {
    PlayerPrefs::SetInt(BallSpriteChange::kPreference, 9);
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Shown(), "ball_0");
    flip->gameObject().SetActive(false);
    EXPECT_EQ(PlayerPrefs::GetInt(BallSpriteChange::kPreference), 1);
}

} // namespace
