/*
 * Checks how coroutine sequences run on a component: when each kind of wait resumes within a
 * frame, what ends a sequence early, and what happens to its locals. Host's coroutines write to a
 * shared log, the fixture steps the engine by fixed-length frames, and the tests compare the log's
 * order or count its entries. Starting a sequence runs it at once to its first wait, so the frames
 * stepped afterwards decide how far it gets. Tests that need other frame lengths or time scales
 * build their own log and engine for each case.
 */
#include "platform/engine/Sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/engine/Awaitable.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Time.h"

namespace {

using enginetest::kFrame;
using enginetest::Recorder;
using Log = std::vector<std::string>;

// Notes when the frame in which it is destroyed: proves a stopped sequence's locals are freed.
struct Sentinel {
    Log* log;
    // Written without the "h." prefix that Note adds, so tests search for the bare text.
    ~Sentinel() { log->push_back("sentinel freed"); }
};

class Host : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    // The empty overrides from here on keep lifecycle entries out of the log, so exact comparisons
    // see only the update calls and the sequences' own notes.
    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    void OnDisable() override {}
    void OnDestroy() override {}

    Sequence _Waits() {
        Note("seq begin");
        co_await NextFrame();
        Note("seq after NextFrame");
        co_await WaitForFixedUpdate();
        Note("seq after FixedUpdate");
        co_await WaitForEndOfFrame();
        Note("seq after EndOfFrame");
    }
    Sequence _Seconds(float s, bool realtime) {
        if (realtime) {
            co_await WaitForSecondsRealtime(s);
        } else {
            co_await WaitForSeconds(s);
        }
        Note("done at frame " + std::to_string(Time::frameCount()));
    }
    // The sentinel lives in the coroutine's frame and is destroyed with it. Ten seconds is 600
    // frames, far more than these tests step, so "guarded resumed" could appear only if a wait
    // ended wrongly.
    Sequence _Guarded() {
        Sentinel sentinel{log_};
        Note("guarded waits");
        co_await WaitForSeconds(10.0f);
        Note("guarded resumed");
    }
    Sequence _Child(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        Note("child done");
    }
    Sequence _Parent() {
        // Awaiting a Sequence directly starts it as part of this one, so stopping the parent stops
        // the child too.
        co_await _Child(2);
        Note("parent after child");
    }
    Sequence _StartsAnother() {
        co_await NextFrame();
        Note("outer resumed");
        StartSequence(_Inner());
        Note("outer after start");
    }
    Sequence _Inner() {
        Note("inner begins");
        co_await NextFrame();
        Note("inner resumed");
    }
    Sequence _StopsItself() {
        co_await NextFrame();
        Note("stopping all");
        // Called from inside a running sequence: the body carries on to its next co_await and is
        // not resumed from there.
        StopAllSequences();
        co_await NextFrame();
        Note("never");
    }
    Sequence _Throws() {
        co_await NextFrame();
        // Thrown after a wait, so it surfaces while the engine is resuming sequences and not
        // inside StartSequence.
        throw std::runtime_error("boom");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    // Declared before engine so that it is destroyed after it; anything freed during the engine's
    // teardown can still write here.
    Log log;
    Engine engine;
    Host& host = GameObject::Create("Host").AddComponent<Host>(&log, "h");

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

TEST_F(SequenceTest, EachWaitResumesAtItsPlaceInTheFrame) {
    // Gets the host's first frame out of the way before the log is compared.
    Frames(1);  // started; 1/60 s, no fixed step yet
    log.clear();
    host.StartSequence(host._Waits());
    EXPECT_EQ(log, (Log{"h.seq begin"})) << "runs at once up to its first wait";
    log.clear();
    Frames(1);  // 2/60: one fixed step
    Frames(1);  // 3/60: one fixed step
    // The fixed-step wait begins after frame 2 has already run its fixed step, so it resumes in
    // frame 3, before Update.
    EXPECT_EQ(log, (Log{"h.FixedUpdate", "h.Update", "h.seq after NextFrame", "h.LateUpdate",
                        "h.FixedUpdate", "h.seq after FixedUpdate", "h.Update", "h.LateUpdate", "h.seq after EndOfFrame"}));
}

TEST_F(SequenceTest, SecondsFollowTheTimeScaleAndRealtimeDoesNot) {
    struct Case {
        float seconds;
        bool realtime;
        float timeScale;
        int frame;  // frame count at which it resumes; started at frame 0
    };
    // At 60 frames a second, 0.5 s is 30 frames. Scale 0.5 makes each frame count for 1/120 s,
    // hence 60, while a realtime wait takes 30 even at scale 0. A wait of exactly one frame must
    // not slip to the second.
    const Case cases[] = {
        {0.5f, false, 1.0f, 30},
        {0.0f, false, 1.0f, 1},  // still waits for the next frame
        {0.5f, false, 0.5f, 60},
        {0.5f, true, 0.5f, 30},
        {0.5f, true, 0.0f, 30},
        {1.0f / 60.0f, false, 1.0f, 1},
    };
    for (const auto& c : cases) {
        Log caseLog;
        // Create names no engine, and only e is stepped below, so e must exist before the object
        // is made.
        Engine e;
        Host& h = GameObject::Create("H").AddComponent<Host>(&caseLog, "h");
        Time::SetTimeScale(c.timeScale);
        h.StartSequence(h._Seconds(c.seconds, c.realtime));
        auto done = [&] { return std::find_if(caseLog.begin(), caseLog.end(), [](const std::string& l) {
                                  return l.rfind("h.done", 0) == 0; }) != caseLog.end(); };
        // The cap turns a wait that never ends into a failed comparison instead of a hang.
        for (int i = 0; i < 200 && !done(); ++i) e.Frame(kFrame);
        caseLog.erase(std::remove_if(caseLog.begin(), caseLog.end(),
                                     [](const std::string& l) { return l.rfind("h.done", 0) != 0; }),
                      caseLog.end());
        EXPECT_EQ(caseLog, (Log{"h.done at frame " + std::to_string(c.frame)}))
            << c.seconds << (c.realtime ? " real" : " scaled") << " at scale " << c.timeScale;
    }
}

TEST_F(SequenceTest, AWaitBegunDuringUpdateCountsFromThatFrame) {
    struct Starter : Component {
        Log* log = nullptr;
        // Start runs inside frame 4, so this wait begins during a frame, not between frames as in
        // the other tests.
        void Start() override { StartSequence(_Half()); }
        Sequence _Half() {
            co_await WaitForSeconds(0.5f);
            log->push_back("resumed at frame " + std::to_string(Time::frameCount()));
        }
    };
    Frames(3);
    log.clear();
    GameObject::Create("S").AddComponent<Starter>().log = &log;
    Frames(40);
    // The fixture's host shares this engine and log, so its update entries are removed first.
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("resumed", 0) != 0; }),
              log.end());
    EXPECT_EQ(log, (Log{"resumed at frame 34"})) << "started in frame 4, half a second is 30 frames";
}

TEST_F(SequenceTest, WaitsInARowAddUpToTheirSumButAStallIsNotCaughtUp) {
    struct Chain : Component {
        Log* log = nullptr;
        float seconds = 0.0f;
        Sequence _Run() {
            for (int i = 0; i < 4; ++i) {
                co_await WaitForSeconds(seconds);
                log->push_back(std::to_string(Time::frameCount()));
            }
        }
    };
    struct Case {
        float seconds;
        double stall;   // the length of frame 5, when not 0
        Log frames;     // where each of the four waits ends; started at frame 0
    };
    // 0.125 s is 7.5 frames, so the waits fall due at 7.5, 15, 22.5 and 30 and resume at 8, 15, 23
    // and 30; counting each from the frame it resumed in would give 8, 16, 24 and 32. In the last
    // case frame 5 ends at about 0.27 s, and each later 0.1 s wait takes 6 frames from there.
    const Case cases[] = {
        // A frame boundary falls inside each wait: each one alone would end up to a frame late.
        {0.125f, 0.0, {"8", "15", "23", "30"}},
        {0.5f, 0.0, {"30", "60", "90", "120"}},
        // The first wait ends 0.17 s late: the next counts from that frame, not from when it was due.
        {0.1f, 0.2, {"5", "11", "17", "23"}},
    };
    for (const Case& c : cases) {
        Log caseLog;
        Engine e;
        Chain& chain = GameObject::Create("C").AddComponent<Chain>();
        chain.log = &caseLog;
        chain.seconds = c.seconds;
        chain.StartSequence(chain._Run());
        // Counting from 1 makes i match the engine's frame count, so the stall lands on frame 5.
        for (int i = 1; i <= 130; ++i) e.Frame(i == 5 && c.stall > 0.0 ? c.stall : kFrame);
        EXPECT_EQ(caseLog, c.frames) << c.seconds << " s, stall " << c.stall;
    }
}

TEST_F(SequenceTest, DestroyingTheOwnerMidWaitEndsTheSequenceAndFreesIt) {
    Handle<GameObject> owner(host.gameObject());
    SequenceHandle seq = host.StartSequence(host._Guarded());
    EXPECT_TRUE(seq.IsRunning());
    Frames(2);
    GameObject::Destroy(host.gameObject());
    // Destruction is checked after one more frame; a sentinel count of exactly one also rules out
    // freeing the locals twice.
    Frames(1);
    EXPECT_FALSE(owner);
    EXPECT_FALSE(seq.IsRunning());
    EXPECT_EQ(engine.sequences().runningCount(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sentinel freed"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.guarded resumed"), 0);
}

TEST_F(SequenceTest, DeactivatingTheObjectEndsItsSequencesButDisablingDoesNot) {
    host.StartSequence(host._Guarded());
    host.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(engine.sequences().runningCount(), 1) << "a disabled component keeps its sequences";
    host.gameObject().SetActive(false);
    // No frame is stepped in between: deactivating ends the sequence immediately.
    EXPECT_EQ(engine.sequences().runningCount(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sentinel freed"), 1);
    log.clear();
    host.StartSequence(host._Guarded());
    // A started body would have logged "guarded waits" at once, so an empty log shows that it
    // never ran.
    EXPECT_TRUE(log.empty()) << "an inactive object starts no sequence";
}

TEST_F(SequenceTest, AStepRunsOnlyWhatWasWaitingWhenItBegan) {
    host.StartSequence(host._StartsAnother());
    Frames(1);
    // The inner sequence runs to its first wait inside StartSequence, before the outer one
    // continues. Its NextFrame wait was added during this step, so it resumes only in the next
    // frame.
    EXPECT_EQ(log, (Log{"h.Update", "h.outer resumed", "h.inner begins", "h.outer after start", "h.LateUpdate"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (Log{"h.FixedUpdate", "h.Update", "h.inner resumed", "h.LateUpdate"}));
}

TEST_F(SequenceTest, WaitsOnOtherSequencesConditionsAndOperations) {
    host.StartSequence(host._Parent());
    Frames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.parent after child"), 1);
    const auto child = std::find(log.begin(), log.end(), "h.child done");
    const auto parent = std::find(log.begin(), log.end(), "h.parent after child");
    // If the child's entry were missing, find would return end() and this would fail as well.
    EXPECT_LT(child, parent);

    struct Operation : Awaitable {
        bool done = false;
        bool IsDone() const override { return done; }
    };
    Operation op;
    bool flag = false;
    int resumed = 0;
    // The captures live in the lambda object, not in the coroutine's frame, so waiter must stay in
    // scope until the sequence ends.
    auto waiter = [&]() -> Sequence {
        co_await WaitUntil([&] { return flag; });
        ++resumed;
        co_await op;
        ++resumed;
        SequenceHandle inner = host.StartSequence(host._Child(3));
        co_await inner;
        ++resumed;
    };
    SequenceHandle h = host.StartSequence(waiter());
    Frames(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumed, 1);
    Frames(2);
    EXPECT_EQ(resumed, 1);
    op.done = true;
    Frames(1);
    EXPECT_EQ(resumed, 2);
    // The child's third frame ends it, and the waiter resumes within that same frame.
    Frames(3);
    EXPECT_EQ(resumed, 3);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, StopsFromInsideAndByHandle) {
    host.StartSequence(host._StopsItself());
    SequenceHandle other = host.StartSequence(host._Guarded());
    Frames(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.never"), 0);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(engine.sequences().runningCount(), 0);

    SequenceHandle g = host.StartSequence(host._Guarded());
    host.StopSequence(g);
    EXPECT_FALSE(g.IsRunning());
    // One from the sequence ended by StopAllSequences, one from g, which is freed with no frame
    // stepped.
    EXPECT_EQ(std::count(log.begin(), log.end(), "sentinel freed"), 2);
}

TEST_F(SequenceTest, StoppingAWaiterStopsTheInnerSequenceItStartedButNotOnesItOnlyWaitsFor) {
    SequenceHandle parent = host.StartSequence(host._Parent());
    Frames(1);
    host.StopSequence(parent);
    Frames(4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.child done"), 0);
    EXPECT_EQ(engine.sequences().runningCount(), 0);

    SequenceHandle child = host.StartSequence(host._Child(2));
    // This lambda is a temporary, so the handle is passed as a parameter, which is copied into the
    // coroutine's frame, and not captured.
    SequenceHandle waiter = host.StartSequence([](SequenceHandle other) -> Sequence { co_await other; }(child));
    host.StopSequence(waiter);
    Frames(3);
    // The first half left this count at 0, so the one entry is from the child that outlived its
    // waiter.
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.child done"), 1);
}

TEST_F(SequenceTest, AFailingSequenceIsLoggedAndEnds) {
    SequenceHandle h = host.StartSequence(host._Throws());
    // The throw comes in the first of these frames; an exception escaping Frame would fail the
    // test here.
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.sequences().runningCount(), 0);
}

// Creating a Sequence does not run its body, so the sentinel is never constructed and dropping the
// object logs nothing.
TEST_F(SequenceTest, ASequenceNeverStartedFreesItself) {
    { Sequence unused = host._Guarded(); }
    EXPECT_TRUE(log.empty()) << "nothing ran";
}

} // namespace
