// The clip player: passes and their events under each wrap mode, cross-fades, speed,
// the pose on a child, and a player that stands still once disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

/// Records the animation events it receives, in order.
class EventLog : public Component {
public:
    // Clip events name their target as text. These names are what connect an event for "Mark" or
    // "Halt" to the methods below.
    static void DeclareOperations(Operations<EventLog>& ops) {
        ops.add("Mark", &EventLog::Mark);
        ops.add("Halt", &EventLog::Halt);
    }
    void Mark(const std::string& label) { marks.push_back(label); }
    // Runs from inside the player's own event delivery, so it tests switching the player off in
    // the middle of an update.
    void Halt() { GetComponent<Animation>()->SetEnabled(false); }
    int count(const std::string& label) const { return static_cast<int>(std::count(marks.begin(), marks.end(), label)); }
    std::vector<std::string> marks;
};

// Mark times are in seconds from the start of the clip, not fractions of its length: in a 2 s clip
// a mark at 0.25 fires after a quarter of a second.
std::shared_ptr<AnimationClip> ClipWithMarks(const std::string& name, float length, WrapMode mode,
                                             std::vector<std::pair<float, std::string>> marks) {
    auto clip = std::make_shared<AnimationClip>(name, length, mode);
    for (auto& [t, label] : marks) clip->AddEvent({t, "Mark", label});
    return clip;
}

class AnimationTest : public EngineTest {
protected:
    // Must stay first: members are initialised in order of declaration, and the two components
    // below are added to this object.
    GameObject& go = CreateGameObject("Rifle");
    Animation& anim = go.AddComponent<Animation>();
    EventLog& log = go.AddComponent<EventLog>();
};

// One run of the player: `frames` steps of `dt` seconds at `speed`, with a single event at
// `eventTime` in a 1 s clip.
struct PassCase {
    const char* label;
    WrapMode mode;
    float speed, eventTime;
    double dt;
    int frames, expectedFires;
    bool playingAfter;
};

TEST_F(AnimationTest, EachPassOverAnEventFiresItOnce) {
    const PassCase cases[] = {
        {"loop, small steps", WrapMode::Loop, 1, 0.5f, 0.1, 24, 2, true},
        {"loop at speed 25: one frame passes the event three times", WrapMode::Loop, 25, 0.5f, 0.1, 2, 5, true},
        {"loop at speed 2", WrapMode::Loop, 2, 0.5f, 0.1, 12, 2, true},
        {"ping-pong, out and back", WrapMode::PingPong, 1, 0.25f, 0.1, 24, 3, true},
        {"once, event at the very end", WrapMode::Once, 1, 1.0f, 0.1, 30, 1, false},
        {"once, frame jumps past the end", WrapMode::Once, 1, 0.9f, 0.3, 5, 1, false},
        {"clamp forever", WrapMode::ClampForever, 1, 0.5f, 0.1, 30, 1, true},
        {"event at the start", WrapMode::Loop, 1, 0.0f, 0.1, 24, 3, true},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.label);
        log.marks.clear();
        anim.AddClip(ClipWithMarks("Clip", 1.0f, c.mode, {{c.eventTime, "e"}}));
        ASSERT_TRUE(anim.Play("Clip"));
        // Set in each round, since the clips share one name and a speed from the case before must
        // not carry over.
        anim["Clip"].speed = c.speed;
        frames(c.frames, c.dt);
        EXPECT_EQ(log.count("e"), c.expectedFires);
        EXPECT_EQ(anim.IsPlaying("Clip"), c.playingAfter);
        // Looping and clamped clips are still playing here and would otherwise run on into the
        // next case.
        anim.Stop();
    }
}

TEST_F(AnimationTest, CrossFadeBlendsAndKeepsBothClipsRunningAtTheirOwnSpeed) {
    auto& bolt = CreateGameObject("Bolt", &go.transform());
    // Idle holds the bolt at x = 0, Reload at x = 10: the blend shows the fade's progress.
    auto idle = ClipWithMarks("Idle", 1.0f, WrapMode::Loop, {{0.85f, "idle 0.85"}});
    idle->SetCurve("Bolt", TransformProperty::LocalPositionX, AnimationCurve::Constant(0, 1, 0));
    auto reload = ClipWithMarks("Reload", 2.0f, WrapMode::Once, {{0.25f, "reload 0.25"}, {0.95f, "reload 0.95"}});
    reload->SetCurve("Bolt", TransformProperty::LocalPositionX, AnimationCurve::Constant(0, 2, 10));
    anim.AddClip(idle);
    anim.AddClip(reload);
    anim.Play("Idle");
    frames(6, 0.1);  // idle at 0.6

    // Asked for every frame, as the rifle's state machine does; the fade still ends on time.
    for (int i = 0; i < 3; ++i) {
        anim.CrossFade("Reload", 0.5f, PlayMode::StopAll);
        frames(1, 0.1);
    }
    EXPECT_NEAR(anim["Reload"].normalizedTime(), 0.15f, 1e-5f);
    // 0.3 s of the 0.5 s fade gives 0.6, so the bolt stands at 0.4 * 0 + 0.6 * 10 = 6. If each
    // repeated call restarted the fade, the weight would be lower.
    EXPECT_NEAR(anim["Reload"].weight, 0.6f, 1e-5f);
    EXPECT_NEAR(bolt.transform().localPosition().x, 6.0f, 1e-4f);
    EXPECT_EQ(log.count("idle 0.85"), 1) << "the clip fading out still fires its events";
    EXPECT_EQ(log.count("reload 0.25"), 1);

    anim.CrossFade("Reload", 0.5f, PlayMode::StopAll);
    frames(2, 0.1);  // fade complete at 0.5 s
    EXPECT_FALSE(anim.IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim["Reload"].weight, 1.0f);
    EXPECT_NEAR(bolt.transform().localPosition().x, 10.0f, 1e-5f);

    anim["Reload"].speed = 2;  // 0.25 normalised in 0.25 s
    // Five frames of 0.05 s at speed 2 add 0.5 s to the 0.5 s already played: 1.0 of 2 s, past the
    // mark at 0.95.
    frames(5, 0.05);
    EXPECT_NEAR(anim["Reload"].normalizedTime(), 0.5f, 1e-5f);
    EXPECT_EQ(log.count("reload 0.95"), 1);
    frames(12, 0.05);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim["Reload"].normalizedTime(), 0.0f) << "a clip that ran once rewinds when it stops";
    // The first two marks fall in the same frame, both 0.85 s after the start, and the clip fading
    // out reports first.
    EXPECT_EQ(log.marks, (std::vector<std::string>{"idle 0.85", "reload 0.25", "reload 0.95"}));
}

TEST_F(AnimationTest, GameTimeDrivesThePlayerAndADisabledPlayerStandsStill) {
    auto flight = ClipWithMarks("Flight", 4.0f, WrapMode::Once, {{1.0f, "unparent"}, {2.0f, "x"}});
    flight->AddEvent({1.45f, "Halt", {}});  // the end of the flight switches its own player off
    anim.AddClip(flight);
    anim.Play("Flight");

    Time::SetTimeScale(0.5f);
    // One second of frames at half time scale moves the clip by 0.5 s.
    frames(10, 0.1);
    EXPECT_NEAR(anim["Flight"].time, 0.5f, 1e-5f);
    Time::SetTimeScale(1);
    frames(10, 0.1);  // passes 1.0 and the halt at 1.45
    EXPECT_FALSE(anim.enabled());
    float stoppedAt = anim["Flight"].time;
    // Two more seconds would carry a running clip past the mark at 2.0, so its absence from the
    // log also shows that the player stood still.
    frames(20, 0.1);
    EXPECT_FLOAT_EQ(anim["Flight"].time, stoppedAt);
    EXPECT_EQ(log.marks, std::vector<std::string>{"unparent"});

    anim.SetEnabled(true);
    anim["Flight"].speed = std::numeric_limits<float>::infinity();  // holds rather than running away
    frames(2, 0.1);
    EXPECT_FLOAT_EQ(anim["Flight"].time, stoppedAt);

    LogCapture capture;
    EXPECT_FALSE(anim.Play("NoSuchClip"));
    anim["NoSuchClip"].speed = 3;  // a scratch state: no crash, no effect
    EXPECT_EQ(capture.count("no clip named 'NoSuchClip'"), 1);
}

}  // namespace
}  // namespace quarry
