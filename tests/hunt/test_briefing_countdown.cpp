// The briefing (typing, close button, hand-over to play), the countdown display and its
// end, and the floating texts that face the player.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "hunt/TextLookAt.h"
#include "tests/hunt/HudScene.h"

namespace quarry {
namespace {

/// "mm:ss": two digits, a colon, two digits.
bool IsClock(const std::string& t) {
    // The lambda compares characters directly, so a sign, a blank or a third digit in any position
    // fails. The size test comes first because the indexing after it needs five characters.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return t.size() == 5 && digit(t[0]) && digit(t[1]) && t[2] == ':' && digit(t[3]) && digit(t[4]);
}

class BriefingTest : public testing::HudScene {
protected:
    // The condition is tested before a frame is run, so the result is 0 when it already holds. On
    // a timeout the count equals `limit`, and the callers' EXPECT_NEAR checks then fail instead of
    // the loop hanging.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST(TimerDisplay, RoundsTheWholeTimeAndCarriesSecondsIntoMinutes) {
    struct Row {
        float left;
        const char* shown;
    };
    // The whole time is rounded first and split afterwards. 119.7 becomes 120 and shows "02:00";
    // rounding only the seconds part, 59.7, would give "01:60". 59.5 and 59.4 sit on either side
    // of the rounding step, and a negative or NaN time must show as zero.
    const Row rows[] = {
        {75.2f, "01:15"}, {9.9f, "00:10"},  {119.7f, "02:00"}, {59.5f, "01:00"},
        {59.4f, "00:59"}, {0.0f, "00:00"},  {0.4f, "00:00"},   {-0.01f, "00:00"},
        {600.0f, "10:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const Row& r : rows) EXPECT_EQ(Timer::ClockText(r.left), r.shown) << r.left;
}

TEST_F(BriefingTest, TheCountdownShowsMinutesAndSecondsWarnsBelowTenAndEndsAtZero) {
    Scene& s = build();
    GameObject& clockObject = object("Clock");
    Animator& warning = clockObject.AddComponent<Animator>();
    warning.controller = Panel({});
    // The animator starts switched off, so finding it enabled later can be read as the warning
    // having begun.
    warning.SetEnabled(false);
    s.timer->clockAnim = warning;

    // One frame's time is added because the frame run below takes it off again, leaving 119.7 on
    // the clock. That rounds to 120 seconds, so `min` must read 2 and `sec` 0.
    Timer::timeLeft = 119.7f + 1.0f / 60;
    s.timerObject->SetActive(true);
    frames(1);
    EXPECT_EQ(s.clock->text, "02:00");
    EXPECT_EQ(s.timer->min, 2.0f);
    EXPECT_EQ(s.timer->sec, 0.0f);

    // Starting at 10.2 puts some frames before the warning limit, and 18 frames of 1/60 s lead to
    // 9.9, the value looked for below.
    Timer::timeLeft = 10.2f;
    bool warnedEarly = false, sawTen = false;
    while (Timer::timeLeft > 0) {
        frames(1);
        ASSERT_TRUE(IsClock(s.clock->text)) << s.clock->text;
        // A time equal to the limit still counts as too early. The flag gathers the result over
        // the whole loop and is checked once after it.
        if (Timer::timeLeft >= Timer::kWarningSeconds && warning.enabled()) warnedEarly = true;
        if (Timer::timeLeft > 0 && Timer::timeLeft < Timer::kWarningSeconds) {
            EXPECT_TRUE(warning.enabled());
        }
        // The window of 0.01 is narrower than a frame's 0.0167, so the neighbouring times, about
        // 9.917 and 9.883, fall outside it. `sawTen` proves that this branch was really entered.
        if (std::fabs(Timer::timeLeft - 9.9f) < 0.01f) {
            sawTen = true;
            EXPECT_EQ(s.clock->text, "00:10");
        }
    }
    EXPECT_FALSE(warnedEarly);
    EXPECT_TRUE(sawTen);
    EXPECT_EQ(s.clock->text, "00:00") << "from the frame the time runs out";
    // Half a second more shows that the text holds at zero instead of counting on below it.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_EQ(s.clock->text, "00:00");
    }
}

TEST_F(BriefingTest, TheCountdownReadsTheLevelsTimeFromTheMomentPlayBegins) {
    Scene& s = build();
    s.clock->text = "00:00";  // the display's placeholder
    Timer::timeLeft = 75.2f;
    s.typer->GameplayActivation();
    EXPECT_EQ(s.clock->text, "01:15") << "before any frame is drawn";
}

TEST_F(BriefingTest, TheBriefingTypesLetterByLetterAndShowsTheCloseButtonTheFrameAfter) {
    Scene& s = build();
    const std::string text = "Hunt deer!";
    const int n = static_cast<int>(text.size());
    s.typer->letterPause = 0.05f;
    s.typer->Messenger(text);
    // The panel's state is read from its animator's two booleans, which must be opposite: down
    // while the briefing shows, up once it is closed.
    Animator& panel = *s.typer->Instructions->GetComponent<Animator>();

    int toFirst = framesUntil([&] { return !s.briefingLabel->text.empty(); });
    EXPECT_NEAR(toFirst, 60, 1) << "the panel comes down one second after the message";
    EXPECT_TRUE(panel.GetBool("panelDown"));
    EXPECT_FALSE(panel.GetBool("panelUp"));
    EXPECT_EQ(s.briefingLabel->text, "H");

    // Counting starts from the frame that showed "H", so only the remaining n - 1 letters are
    // waited for. With ten characters that is 9 times 4, or 36 frames.
    int toLast = framesUntil([&] { return s.briefingLabel->text == text; });
    EXPECT_FALSE(s.closeButton->activeSelf());
    // Each letter waits one frame plus letterPause (3 frames at 60 per second).
    EXPECT_NEAR(toLast, (n - 1) * 4, 1);
    frames(1);
    EXPECT_TRUE(s.closeButton->activeSelf());
}

TEST_F(BriefingTest, ClosingTheBriefingBringsBackTheRifleAndStartsPlayHalfASecondLater) {
    Scene& s = build();
    s.typer->Messenger("Go");
    // Play can only be handed over once the typing has finished, so the test first waits for the
    // close button.
    framesUntil([&] { return s.closeButton->activeSelf(); });
    GameObject& gunObject = s.gun->gameObject();
    // The rifle must be hidden at this point, or finding it active after the close would prove
    // nothing.
    ASSERT_FALSE(gunObject.activeSelf());
    Timer::timeLeft = 30;

    s.typer->CallOperation("DeActive");
    Animator& panel = *s.typer->Instructions->GetComponent<Animator>();
    EXPECT_TRUE(panel.GetBool("panelUp"));
    EXPECT_FALSE(panel.GetBool("panelDown"));
    EXPECT_TRUE(gunObject.activeSelf());
    EXPECT_FALSE(s.briefingCamera->activeSelf());
    EXPECT_FALSE(TextTyper::chkTrue);

    // Half a second is 30 frames. `chkTrue` was false right after the close and must be true again
    // once this wait ends.
    int toPlay = framesUntil([&] { return s.timerObject->activeSelf(); });
    EXPECT_NEAR(toPlay, 30, 1);
    EXPECT_TRUE(TextTyper::chkTrue);
    EXPECT_TRUE(GameManager::levelsActivated);
    EXPECT_TRUE(s.touchControls->enabled());
    EXPECT_TRUE(s.overlay->activeSelf());
    EXPECT_FALSE(s.overlayCaster->enabled()) << "the overlay must let touches through";
    frames(2);
    EXPECT_LT(Timer::timeLeft, 30.0f) << "the countdown runs";
}

TEST_F(BriefingTest, FloatingTextsFaceThePlayerLevelAndGoAfterTwoSeconds) {
    for (bool withRig : {true, false}) {
        SCOPED_TRACE(withRig ? "with the tagged rig" : "without it");
        restart();
        Scene& s = build();
        // The rig is 10 units along +x and one unit lower than the text. Looking straight at it
        // would tilt the text down, so the expected forward of (1, 0, 0) shows that the height
        // difference is ignored.
        s.rig->transform().SetPosition({10, 0, 0});
        if (!withRig) s.rig->tag = "Untagged";
        GameObject& popup = object("headShotCanvas(Clone)");
        popup.transform().SetPosition({0, 1, 0});
        popup.AddComponent<TextLookAt>();
        // The handle tests false once the object is destroyed, which lets the end of the test ask
        // about it without touching a dead reference.
        Ref<GameObject> alive(popup);
        LogCapture log;

        frames(1);
        Vector3 f = popup.transform().forward();
        if (withRig) {
            EXPECT_NEAR(f.x, 1.0f, 1e-4f);
            EXPECT_NEAR(f.y, 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(f.z, 1.0f, 1e-4f) << "left as it was";
            EXPECT_EQ(log.count("TextLookAt"), 1);
        }
        // With the frame above this makes 113 frames, about 1.88 s. The ten that follow bring it
        // to 123, about 2.05 s, so the removal at 2 s is bracketed closely.
        frames(112);
        EXPECT_TRUE(alive);
        frames(10);
        EXPECT_FALSE(alive) << "removed 2 s after it appeared";
    }
}

}  // namespace
}  // namespace quarry
