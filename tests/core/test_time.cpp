// The clock, fixed steps, delayed calls and timed sequences under different time scales.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

// Checks engine time by stepping frames of 1/60 s and reading what a probe component recorded. The
// probe counts ticks and fixed steps, notes when it was activated and lists the stages its
// routines reached. Tests schedule its operations by name or start its routines, change the time
// scale, then step just short of and just past a due time. The last tests cover refused clock
// values and scene loads, which also take effect as frames run.
class Counter : public Component {
public:
    // Invoke finds its target by these strings, so an operation missing here can't be scheduled by
    // name.
    static void DeclareOperations(Operations<Counter>& ops) {
        ops.add("Tick", &Counter::Tick);
        ops.add("Activate", &Counter::Activate);
        ops.add("Burst", &Counter::Burst);
    }
    void Tick() { ++ticks; }
    void Activate() { activatedAt = Time::time(); }
    void Burst() {
        for (int i = 0; i < 100; ++i) Invoke("Tick", 0);
    }
    void FixedUpdate() override { ++fixedSteps; }
    int ticks = 0;
    int fixedSteps = 0;
    // Negative means not yet called, since game time starts at 0.
    float activatedAt = -1;
    std::vector<int> steps;

    Routine Sequence() {
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
        co_await Wait(1.0);
        steps.push_back(3);
        // Inner adds 4 before control returns here to add 5, so the order of the list shows the
        // nesting.
        co_await Inner();
        steps.push_back(5);
    }
    Routine Inner() {
        co_await Wait(0.5);
        steps.push_back(4);
    }
};

TEST_F(EngineTest, FixedStepAccumulatesScaledTime) {
    struct Case {
        float scale, fixedStep;
        int frames;
        int minSteps, maxSteps;
    };
    // 60 frames of 1/60 s real time each.
    const Case cases[] = {
        {1.0f, 0.02f, 60, 50, 50},
        {0.0f, 0.02f, 60, 0, 0},
        {0.5f, 0.02f, 60, 25, 25},
        {0.02f, 0.02f * 0.02f, 60, 48, 52},  // about one step a frame in slow motion
    };
    // Expected steps are frames / 60 * scale / fixedStep: at scale 0.5 that is 0.5 s / 0.02 = 25.
    // The slow-motion row also works out at 50, with two steps of slack either way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Engine::current();
        GameObject& go = CreateGameObject("c");
        Counter& counter = go.AddComponent<Counter>();
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.fixedStep);
        // This frame runs under the new settings before counting starts, so its steps are cleared
        // from the total.
        frames(1);
        counter.fixedSteps = 0;
        frames(c.frames);
        EXPECT_GE(counter.fixedSteps, c.minSteps);
        EXPECT_LE(counter.fixedSteps, c.maxSteps);
        Destroy(go);
        frames(1);
    }
}

TEST_F(EngineTest, DelayedCallsRunInGameTime) {
    GameObject& go = CreateGameObject("c");
    Counter& c = go.AddComponent<Counter>();
    c.Invoke("Activate", 1.0f);
    c.InvokeRepeating("Tick", 0.5f, 0.5f);
    // 59 frames reach 0.983 s, short of the 1 s call; two more reach 1.017 s, past the ticks due
    // at 0.5 and 1.0.
    frames(59);
    EXPECT_LT(c.activatedAt, 0);
    frames(2);
    // A call runs on a frame at or after its due time, so it may be up to one frame late.
    EXPECT_NEAR(c.activatedAt, 1.0f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(c.ticks, 2);

    Time::SetTimeScale(0);
    frames(120);
    EXPECT_EQ(c.ticks, 2) << "no game time passes at scale 0";

    Time::SetTimeScale(0.02f);
    // 1500 frames are 25 s of real time, or 0.5 s at scale 0.02, which takes the clock to about
    // 1.517 s and past the tick due at 1.5.
    frames(60 * 25);  // half a second of game time
    EXPECT_EQ(c.ticks, 3);

    c.CancelInvoke("Tick");
    EXPECT_FALSE(c.IsInvoking("Tick"));
    Time::SetTimeScale(1);
    // Two seconds at full scale would bring four more ticks had the repeat survived the cancel.
    frames(120);
    EXPECT_EQ(c.ticks, 3);

    LogCapture log;
    c.Invoke("NoSuchOperation", 0);
    EXPECT_EQ(log.count("NoSuchOperation"), 1);
}

TEST_F(EngineTest, DelayedCallsThatScheduleManyMoreRunEveryOneOnce) {
    // The calls due this frame are run from a list that the calls themselves grow.
    GameObject& go = CreateGameObject("c");
    Counter& c = go.AddComponent<Counter>();
    for (int i = 0; i < 3; ++i) c.Invoke("Burst", 0);
    frames(1);
    EXPECT_EQ(c.ticks, 0) << "calls scheduled while the due ones run wait for the next frame";
    frames(2);
    // Three bursts of 100 calls each; a lost or repeated entry would change the sum.
    EXPECT_EQ(c.ticks, 300);
    EXPECT_FALSE(c.IsInvoking());
}

TEST_F(EngineTest, SequencesWaitAndStopOnDeactivation) {
    GameObject& go = CreateGameObject("c");
    Counter& c = go.AddComponent<Counter>();
    c.StartCoroutine(c.Sequence());
    EXPECT_EQ(c.steps, (std::vector<int>{1})) << "runs at once up to its first wait";
    frames(1);
    EXPECT_EQ(c.steps, (std::vector<int>{1, 2}));
    // The 1 s wait began on the previous frame, so 59 frames fall just short and the next two pass
    // it. Inner's 0.5 s then takes 30 frames, which the later 31 cover.
    frames(59);
    EXPECT_EQ(c.steps.size(), 2u);
    frames(2);
    EXPECT_EQ(c.steps, (std::vector<int>{1, 2, 3}));
    frames(31);
    EXPECT_EQ(c.steps, (std::vector<int>{1, 2, 3, 4, 5})) << "an awaited sequence runs inside its caller";
    EXPECT_EQ(engine->runningRoutineCount(), 0);

    c.steps.clear();
    c.StartCoroutine(c.Sequence());
    // The routine is parked at its first wait here. Reactivating before any frame runs must not
    // revive it, and 200 frames would be enough to finish the whole sequence.
    go.SetActive(false);
    go.SetActive(true);
    frames(200);
    EXPECT_EQ(c.steps, (std::vector<int>{1})) << "deactivation ends the sequence for good";

    LogCapture log;
    go.SetActive(false);
    EXPECT_FALSE(c.StartCoroutine(c.Sequence()));
    EXPECT_EQ(log.count("inactive"), 1);
}

TEST_F(EngineTest, SequenceWaitsFreezeAtTimeScaleZero) {
    GameObject& go = CreateGameObject("c");
    Counter& c = go.AddComponent<Counter>();
    c.StartCoroutine(c.Inner());
    // The wait has already started at scale 1, so this checks that a pending wait freezes too.
    Time::SetTimeScale(0);
    frames(100);
    EXPECT_TRUE(c.steps.empty());
    Time::SetTimeScale(1);
    frames(31);
    EXPECT_EQ(c.steps, (std::vector<int>{4}));
}

TEST_F(EngineTest, BadClockValuesAreRefused) {
    LogCapture log;
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        Time::SetTimeScale(bad);
    Time::SetFixedDeltaTime(0);
    Time::SetFixedDeltaTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    // One line for each refused call: three time scales and two fixed steps.
    EXPECT_EQ(log.lines().size(), 5u);
    engine->RunFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(EngineTest, SceneLoadsReplaceObjectsExceptSurvivors) {
    int menuBuilds = 0;
    engine->scenes().Register(1, "Menu", [&] {
        ++menuBuilds;
        CreateGameObject("MenuManager");
    });
    engine->scenes().Register(2, "_Gameplay", [] { CreateGameObject("GameManager"); });
    ASSERT_TRUE(engine->LoadSceneNow(1));
    GameObject& ads = CreateGameObject("AdsManager");
    DontDestroyOnLoad(ads);
    // The Ref turns false once its object is destroyed, which shows the old menu is gone without
    // searching by name.
    Ref<GameObject> menu(GameObject::Find("MenuManager"));

    SceneManager::LoadScene("_Gameplay");
    EXPECT_TRUE(menu) << "loads happen at the end of the frame";
    frames(1);
    EXPECT_FALSE(menu);
    EXPECT_NE(GameObject::Find("GameManager"), nullptr);
    EXPECT_NE(GameObject::Find("AdsManager"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    // The load came at the end of the frame, so no scene time has passed yet.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);

    auto op = SceneManager::LoadSceneAsync(1);
    // While activation is held back, progress stops at 0.9 and the old scene stays active however
    // many frames run.
    op->allowSceneActivation = false;
    frames(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "_Gameplay");
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    // One build came from LoadSceneNow and one from the async load.
    EXPECT_EQ(menuBuilds, 2);

    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(log.count("Nowhere"), 1);
}

}  // namespace
}  // namespace quarry
