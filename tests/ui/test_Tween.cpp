/*
 * Runs tweens as sequences on a host component and reads the animated value back from its target
 * after each frame. Starting a sequence takes its first step at once, and later steps come from
 * the fixture's Frames, so frame counts and time scale decide where a value stands. The cases
 * cover exact end values, zero durations, paused time, whole font sizes and tweens that are cut
 * short.
 */
#include "platform/ui/Tween.h"

#include <gtest/gtest.h>

#include <set>

#include "UITestSupport.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {

using uitest::CanvasFixture;

// Sequences are started on a component, and this empty one does nothing but carry them.
class Host : public Component {};

class Tweens : public CanvasFixture {
protected:
    Tweens() : host(GameObject::Create("Host").AddComponent<Host>()) {}
    Host& host;
};

// Each tween on its own value: the start is set at once, frames move it strictly between the ends,
// and the end value is met exactly (not a blend that rounds near it) in the frame t reaches 1.
TEST_F(Tweens, EveryValueEndsExactlyOnItsEndValue) {
    Image& image = Panel("I", {100, 100});
    Text& text = Rect("T", {100, 100}).gameObject().AddComponent<Text>();
    CanvasGroup& group = image.gameObject().AddComponent<CanvasGroup>();
    RectTransform& rt = *image.GetComponent<RectTransform>();
    Transform& tr = image.transform();
    struct Case {
        const char* name;
        // Builds the sequence only when the case runs. The lambdas hold references to the locals
        // above, so the table must not outlive this test.
        std::function<Sequence()> start;
        std::function<float()> read;
        float from, to;
    };
    const Case cases[] = {
        {"position", [&] { return Tween::LocalPosition(tr, {0.1f, 0, 0}, {0.7f, 0, 0}, 0.3f); }, [&] { return tr.localPosition().x; }, 0.1f, 0.7f},
        {"anchored", [&] { return Tween::AnchoredPosition(rt, {0, 0.1f}, {0, 0.7f}, 0.3f); }, [&] { return rt.anchoredPosition().y; }, 0.1f, 0.7f},
        {"scale", [&] { return Tween::Scale(tr, 0.1f, 0.7f, 0.3f); }, [&] { return tr.localScale().y; }, 0.1f, 0.7f},
        {"rotation", [&] { return Tween::ZRotation(tr, 10.0f, 70.0f, 0.3f); }, [&] { return tr.localEulerAngles().z; }, 10.0f, 70.0f},
        {"image alpha", [&] { return Tween::Alpha(image, 0.1f, 0.7f, 0.3f); }, [&] { return image.alpha(); }, 0.1f, 0.7f},
        {"group alpha", [&] { return Tween::Alpha(group, 0.1f, 0.7f, 0.3f); }, [&] { return group.alpha(); }, 0.1f, 0.7f},
        {"fill", [&] { return Tween::FillAmount(image, 0.1f, 0.7f, 0.3f); }, [&] { return image.fillAmount(); }, 0.1f, 0.7f},
        {"font size", [&] { return Tween::FontSize(text, 20, 30, 0.3f); }, [&] { return static_cast<float>(text.fontSize()); }, 20.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceHandle running = host.StartSequence(c.start());
        // The first step is taken at once, with this frame's time.
        EXPECT_GE(c.read(), c.from);
        EXPECT_LT(c.read(), c.to);
        int frames = 0;
        // The cap of 100 frames turns a tween that never finishes into a failed check instead of
        // an endless loop.
        while (running.IsRunning() && frames < 100) {
            Frames(1);
            ++frames;
            // In the frame that ends the tween the value already equals the end, so the strict
            // comparison applies only while it still runs.
            if (running.IsRunning()) {
                EXPECT_LT(c.read(), c.to);
            }
        }
        EXPECT_EQ(c.read(), c.to);
        // 0.3 s at 60 frames a second: t reaches 1 on the 18th step (17 frames after the start).
        EXPECT_NEAR(frames, 17, 1);
    }
}

TEST_F(Tweens, AZeroOrNegativeDurationSetsTheEndAtOnce) {
    Image& image = Panel("I", {100, 100});
    for (float duration : {0.0f, -1.0f}) {
        // Reset to a value that is neither end. No frame passes before the check, so starting the
        // sequence must itself have written 0.9.
        image.SetAlpha(0.0f);
        host.StartSequence(Tween::Alpha(image, 0.2f, 0.9f, duration));
        EXPECT_EQ(image.alpha(), 0.9f);
    }
}

TEST_F(Tweens, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    Image& scaled = Panel("S", {100, 100});
    Image& unscaled = Panel("U", {100, 100});
    Time::SetTimeScale(0.0f);
    // A first step uses the current frame's time, so one frame passes at scale 0 beforehand;
    // otherwise the scaled tween could move before it has to wait.
    Frames(1);
    host.StartSequence(Tween::Alpha(scaled, 0.0f, 1.0f, 0.5f));
    host.StartSequence(Tween::Alpha(unscaled, 0.0f, 1.0f, 0.5f, Tween::TimeMode::Unscaled));
    // Forty frames are about 0.67 s, enough for the unscaled tween of 0.5 s to finish.
    Frames(40);
    EXPECT_EQ(scaled.alpha(), 0.0f);
    EXPECT_EQ(unscaled.alpha(), 1.0f);
    Time::SetTimeScale(1.0f);
    // The waiting tween was held, not dropped: once time runs again it completes.
    Frames(40);
    EXPECT_EQ(scaled.alpha(), 1.0f);
}

TEST_F(Tweens, FontSizesPassOnlyWholeSizesUpward) {
    Text& text = Rect("T", {100, 100}).gameObject().AddComponent<Text>();
    SequenceHandle running = host.StartSequence(Tween::FontSize(text, 20, 30, 0.5f));
    std::vector<int> seen{text.fontSize()};
    while (running.IsRunning()) {
        Frames(1);
        seen.push_back(text.fontSize());
    }
    // About 30 steps pass over 11 sizes, so repeats are expected; is_sorted accepts them and
    // rejects any step back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 20);
    EXPECT_EQ(seen.back(), 30);
}

TEST_F(Tweens, ATweenWhoseTargetIsDestroyedOrStoppedLeavesItsValueAlone) {
    Image& image = Panel("I", {100, 100});
    SequenceHandle running = host.StartSequence(Tween::Alpha(image, 0.0f, 1.0f, 1.0f));
    EngineObject::Destroy(image.gameObject());
    Frames(3);
    // The host is still alive, so the sequence has to end because its target is gone.
    EXPECT_FALSE(running.IsRunning());

    Image& other = Panel("J", {100, 100});
    SequenceHandle second = host.StartSequence(Tween::Alpha(other, 0.0f, 1.0f, 1.0f));
    Frames(5);
    host.StopSequence(second);
    const float stopped = other.alpha();
    Frames(5);
    EXPECT_EQ(other.alpha(), stopped);
    // Rules out a tween that never moved, for which the equality above would hold as well.
    EXPECT_GT(stopped, 0.0f);
}

} // namespace
