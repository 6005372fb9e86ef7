/*
 * Checks that a recorded run of input plays back exactly and that damaged recordings are refused
 * with a precise message. Generated frames go through `record`, which feeds a live input system
 * and the recorder side by side; the bytes are then loaded as a replay and fed to a second input
 * system, and what game code would see is compared frame by frame. For the damaged files,
 * `handMade` and `header` write the format field by field, so that one field can be wrong while
 * the rest holds. The expected messages contain byte offsets, so a change in the format's layout
 * also changes these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

#include "platform/core/FileIO.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/input/InputSystem.h"
#include "platform/input/RecordingFormat.h"

namespace quarry {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A run of varied input: keys pressed and released, pointer, wheel, stick, touches and
// injected names, plus one frame with values the system must sanitise.
std::vector<FrameInput> randomFrames(int count, unsigned seed) {
    // A fixed seed makes a run repeatable, so a failing frame can be looked at again.
    std::mt19937 rng(seed);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const KeyCode pool[] = {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::D, KeyCode::A, KeyCode::W,
                            KeyCode::Space, KeyCode::R, KeyCode::Escape, KeyCode::Alpha3, KeyCode::JoystickButton0};
    std::vector<FrameInput> frames;
    // Declared outside the loop on purpose: held keys, pointer position and stick values carry
    // over from frame to frame, as they do on a real device. Movement, wheel, touches and injected
    // names belong to one frame and are cleared at the top of the loop.
    FrameInput f;
    for (int i = 0; i < count; ++i) {
        f.mouseDelta = {};
        f.scrollDelta = {};
        f.touches.clear();
        f.injectedButtons.clear();
        f.injectedAxes.clear();
        for (KeyCode k : pool) {
            // Flips the key's state, which over many frames produces presses, long holds and
            // releases.
            if (chance(15)) f.SetKey(k, !f.key(k));
        }
        if (chance(50)) {
            f.mouseDelta = {uniform(-30, 30), uniform(-30, 30)};
            f.mousePosition += f.mouseDelta;
        }
        if (chance(10)) f.scrollDelta = {0.0f, chance(50) ? 1.0f : -1.0f};
        if (chance(20)) f.SetGamepadAxis(static_cast<GamepadAxis>(rng() % kGamepadAxisCount), uniform(0, 1));
        if (chance(5)) {  // back to rest: values that persist must be seen to return to 0
            f.gamepadAxes = {};
            f.mousePosition = {};
            f.keys.reset();
        }
        if (chance(20)) f.touches.push_back({static_cast<int>(rng() % 3), {uniform(0, 800), uniform(0, 600)}, {}, TouchPhase::Moved});
        // The value may also be false, so a button injected as not pressed has to survive
        // recording as well.
        if (chance(20)) f.injectedButtons[chance(50) ? "Fire1" : "Crouch"] = chance(80);
        if (chance(20)) f.injectedAxes[chance(50) ? "Horizontal" : "Mouse Y"] = uniform(-1, 1);
        frames.push_back(f);
    }
    // Spoils one finished frame after the loop. Done inside it, the NaN would be added to
    // `mousePosition` and spread to the frames that follow. Runs of ten frames or fewer have no
    // frame 10 and stay unspoiled.
    if (count > 10) {
        frames[10].mouseDelta.x = std::numeric_limits<float>::quiet_NaN();
        frames[10].injectedAxes["Vertical"] = std::numeric_limits<float>::infinity();
        frames[10].injectedButtons["NotAnInput"] = true;
    }
    return frames;
}

// What game code could observe in one frame, including virtual input that a stand-in touch
// rig derives from the touches: that part is not recorded and must come out the same.
struct Observation {
    std::vector<bool> down, up;
    std::vector<float> axes;
    std::vector<bool> keysDown;
    // Compares floats exactly, because a replay must give the same values and not merely close
    // ones. A NaN in `axes` would make an observation unequal even to itself.
    bool operator==(const Observation&) const = default;
};

// Reads the input first and then sets virtual input from the touches, so it changes the system it
// looks at. It must be called once per frame, at the same point, in the live run and in the
// replay, or the two drift apart.
Observation observe(InputSystem& input) {
    Observation o;
    for (std::size_t i = 0; i < input.bindings().size(); ++i) {
        const std::string& name = input.bindings().name(i);
        o.down.push_back(input.GetButtonDown(name));
        o.up.push_back(input.GetButtonUp(name));
        o.axes.push_back(input.GetAxis(name));
    }
    for (std::size_t k = 1; k < kKeyCodeCount; ++k) o.keysDown.push_back(input.GetKeyDown(static_cast<KeyCode>(k)));
    for (int t = 0; t < input.touchCount(); ++t) {
        // The left half of an 800 wide screen acts as an aim button, the right half as an axis
        // that grows from 0 to 1 with the touch's height.
        if (input.GetTouch(t).position.x < 400.0f) input.SetVirtualButton("Aim", true);
        else input.SetVirtualAxis("Mouse X", input.GetTouch(t).position.y / 600.0f);
    }
    return o;
}

// Runs the frames through a live input system and the recorder together, and returns the finished
// file. `seen` may be null when only the bytes are wanted.
std::vector<std::uint8_t> record(const std::vector<FrameInput>& frames, std::vector<Observation>* seen) {
    InputSystem input;
    InputRecorder recorder;
    recorder.SetMetadata("seed", "1234");
    recorder.SetMetadata("level", "3");
    recorder.SetMetadata("seed", "4321");  // a second value replaces the first
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Frames 0, 7, 14 and so on take twice as long. The replay test repeats this rule to know
        // which times to expect.
        float dt = i % 7 == 0 ? kStep * 2 : kStep;  // uneven frame times are part of the run
        input.BeginFrame(frames[i], dt);
        // The recorder gets the raw frame, including the spoiled values. They come back in
        // sanitised form, which is why later comparisons go through `SanitizedFrameInput`.
        recorder.Record(frames[i], dt);
        if (seen) seen->push_back(observe(input));
    }
    return recorder.ToBytes();
}

TEST(InputRecordingTest, ReplayReproducesEveryFrameOfTheRun) {
    std::vector<FrameInput> frames = randomFrames(100, 7);
    std::vector<Observation> recorded;
    std::vector<std::uint8_t> bytes = record(frames, &recorded);

    std::string error;
    std::optional<InputReplay> replay = InputReplay::FromBytes(bytes, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->frameCount(), 100u);
    EXPECT_EQ(replay->Metadata("seed"), "4321");
    EXPECT_EQ(replay->Metadata("level"), "3");
    EXPECT_EQ(replay->metadata().size(), 2u);
    EXPECT_FALSE(replay->Metadata("rifle"));

    InputSystem input;
    std::size_t i = 0;
    while (!replay->finished()) {
        const RecordedFrame& frame = replay->Next();
        // Guards the index into `frames` and `recorded` in case the replay yields more frames than
        // were recorded. The check after the loop catches too few.
        ASSERT_LT(i, frames.size());
        EXPECT_EQ(frame.input, SanitizedFrameInput(frames[i])) << "frame " << i;
        EXPECT_EQ(frame.unscaledDeltaTime, i % 7 == 0 ? kStep * 2 : kStep);
        input.BeginFrame(frame.input, frame.unscaledDeltaTime);
        // The virtual input set by `observe` is not in the file. It can only match if the replayed
        // touches and their order match.
        EXPECT_EQ(observe(input), recorded[i]) << "frame " << i;
        ++i;
    }
    EXPECT_EQ(i, frames.size());

    // Past the end: no input at the last frame time. Stepping back decodes the same frame.
    const RecordedFrame& after = replay->Next();
    EXPECT_EQ(after.input, FrameInput{});
    // The last recorded frame has index 99, and 99 % 7 is 1, so its time was a single step.
    EXPECT_EQ(after.unscaledDeltaTime, kStep);
    EXPECT_TRUE(replay->finished());
    // Going to a frame by number moves the replay's position, so it is no longer finished. Frame
    // 42 also has to decode correctly after the whole run has been read.
    EXPECT_EQ(replay->Frame(42).input, SanitizedFrameInput(frames[42]));
    EXPECT_FALSE(replay->finished());
}

TEST(InputRecordingTest, SavesAndLoadsThroughAFile) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quarry-input-test";
    std::filesystem::create_directories(dir);
    std::filesystem::path path = dir / "run.qrin";

    InputRecorder recorder;
    recorder.SetMetadata("rifle", "2");
    std::vector<FrameInput> frames = randomFrames(20, 3);
    // Twenty frames are enough to include the spoiled frame 10.
    for (const FrameInput& f : frames) recorder.Record(f, kStep);
    std::string error;
    ASSERT_TRUE(recorder.Save(path, &error)) << error;

    std::optional<InputReplay> replay = InputReplay::Load(path, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Metadata("rifle"), "2");
    // The last frame depends on everything before it being read correctly, since held state
    // carries over.
    EXPECT_EQ(replay->Frame(19).input, SanitizedFrameInput(frames[19]));

    EXPECT_FALSE(InputReplay::Load(dir / "missing.qrin", &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

TEST(InputRecordingTest, AnEmptyRecordingIsFinishedAtOnce) {
    std::string error;
    std::optional<InputReplay> replay = InputReplay::FromBytes(InputRecorder().ToBytes(), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->finished());
    EXPECT_EQ(replay->Next().input, FrameInput{});
    // There is no last frame whose time could be repeated, so the time is 0.
    EXPECT_EQ(replay->Next().unscaledDeltaTime, 0.0f);
}

TEST(InputRecordingTest, EveryTruncatedPrefixIsRefused) {
    std::vector<std::uint8_t> bytes = record(randomFrames(30, 11), nullptr);
    // Stops one short of the full length, because the complete file is valid. Each shorter length,
    // including 0, has to give an error and not a partial recording.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(InputReplay::FromBytes(prefix, &error)) << "prefix of " << n << " bytes loaded";
        EXPECT_NE(error.find("input recording: "), std::string::npos) << error;
    }
}

// Builds a file by hand: header fields, then the caller's frames, then a correct checksum, so
// each case reaches the check it means to exercise.
std::vector<std::uint8_t> handMade(std::uint32_t version, const std::function<void(RecordingWriter&)>& body) {
    RecordingWriter out;
    out.bytes(kRecordingMagic);
    out.u32(version);
    // The magic and the version take four bytes each, so whatever the caller writes starts at byte
    // 8.
    body(out);
    // Covers everything written so far and must come last; a byte added afterwards would no longer
    // be covered.
    out.u32(Crc32(out.data()));
    return out.take();
}

// Header with no metadata, the given names and `frames` frames to follow.
void header(RecordingWriter& out, std::uint32_t frames, std::vector<std::string> names = {}) {
    // Each small count takes one byte: metadata at 8, names at 9, frames at 10, so the first frame
    // starts at byte 11. A name is stored as its length and its letters, so a table holding Fire1
    // adds six bytes and moves the first frame to byte 17.
    out.varuint(0);
    out.varuint(static_cast<std::uint32_t>(names.size()));
    for (const std::string& n : names) out.string(n);
    out.varuint(frames);
}

TEST(InputRecordingTest, CorruptFilesAreRefusedWithTheFieldAndOffset) {
    // `error` is a part of the expected message, usually the field and its offset; the message
    // itself may say more.
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    std::vector<std::uint8_t> valid = record(randomFrames(5, 5), nullptr);
    std::vector<std::uint8_t> badMagic = valid;
    // The old checksum no longer fits either, but the magic is examined first and so must be the
    // thing reported.
    badMagic[0] = 'X';
    // The lowest bit of the first frame's time: still a sound value, so only the checksum sees it.
    std::vector<std::uint8_t> flipped = handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(kStep); o.u8(0); });
    // Byte 11 is the first byte of the frame's time. The change comes after the checksum was
    // written, so the two disagree.
    flipped[11] ^= 0x01;
    std::vector<std::uint8_t> padded = valid;
    // Inserted ahead of the four checksum bytes, so the extra byte sits between the last frame and
    // the checksum.
    padded.insert(padded.end() - 4, 0x00);

    // In a file without names, the first frame has its time at bytes 11 to 14 and its flags at 15,
    // so the first count or value is at 16 and a first key at 17. If there is a second frame after
    // an empty one, its time is at 16 to 19, its flags at 20 and its next field at 21. Huge counts
    // must be refused by comparing them with the bytes that remain, before any space is set aside
    // for them.
    const std::vector<Case> cases = {
        {"empty", {}, "too short for a header"},
        {"magic", badMagic, "magic at byte 0"},
        {"version", handMade(2, [](RecordingWriter& o) { header(o, 0); }), "version at byte 4: version 2"},
        {"huge metadata count", handMade(1, [](RecordingWriter& o) { o.varuint(0xFFFFFFFFu); }),
         "metadata count at byte 8: 4294967295 entries"},
        {"metadata longer than the file",
         handMade(1, [](RecordingWriter& o) { o.varuint(1); o.varuint(1000); o.u8('k'); }),
         "metadata key at byte 9: length 1000"},
        {"repeated metadata key",
         handMade(1, [](RecordingWriter& o) {
             o.varuint(2);
             o.string("seed"); o.string("1");
             o.string("seed"); o.string("2");
             // Completes the file with no names and no frames, so the repeated key is the only
             // thing wrong with it.
             o.varuint(0); o.varuint(0);
         }),
         "\"seed\" appears twice"},
        {"huge frame count", handMade(1, [](RecordingWriter& o) { header(o, 1000000); }), "frame count at byte 10"},
        {"overlong number", handMade(1, [](RecordingWriter& o) { for (int i = 0; i < 6; ++i) o.u8(0x80); }),
         "metadata count at byte 8: number larger than 32 bits"},
        {"negative frame time", handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(-1.0f); o.u8(0); }),
         "frame 0 frame time at byte 11: negative"},
        {"NaN frame time",
         handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(std::numeric_limits<float>::quiet_NaN()); o.u8(0); }),
         "frame 0 frame time at byte 11: not a finite number"},
        {"unknown key code",
         handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(kStep); o.u8(0x01); o.varuint(1); o.u8(250); }),
         "frame 0 held key at byte 17: no key has code 250"},
        {"repeated key code",
         handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(kStep); o.u8(0x01); o.varuint(2); o.u8(5); o.u8(5); }),
         "key codes out of order or repeated"},
        {"too many keys",
         handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(kStep); o.u8(0x01); o.varuint(200); }),
         "frame 0 held key count at byte 16: 200 keys"},
        {"stick out of range",
         handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(kStep); o.u8(0x10); o.f32(1.5f); }),
         "frame 0 gamepad axis at byte 16: value 1.5 out of range"},
        {"touch count beyond the file",
         handMade(1, [](RecordingWriter& o) { header(o, 1); o.f32(kStep); o.u8(0x20); o.varuint(100000); }),
         "frame 0 touch count at byte 16: 100000 entries"},
        {"touch phase",
         handMade(1, [](RecordingWriter& o) {
             // After the count at 16 come the touch's number at 17 to 20 and four floats at 21 to
             // 36, which puts the phase at byte 37.
             header(o, 1); o.f32(kStep); o.u8(0x20); o.varuint(1);
             o.i32(0); o.f32(1); o.f32(1); o.f32(0); o.f32(0); o.u8(9);
         }),
         "frame 0 touch phase at byte 37: no phase 9"},
        {"name index outside the table",
         handMade(1, [](RecordingWriter& o) { header(o, 1, {"Fire1"}); o.f32(kStep); o.u8(0x40); o.varuint(1); o.varuint(3); o.u8(1); }),
         "frame 0 injected button at byte 23: name 3 of a table of 1"},
        {"button state not a bool",
         handMade(1, [](RecordingWriter& o) { header(o, 1, {"Fire1"}); o.f32(kStep); o.u8(0x40); o.varuint(1); o.varuint(0); o.u8(7); }),
         "injected button state at byte 24: not 0 or 1"},
        {"name repeated in a frame",
         handMade(1, [](RecordingWriter& o) {
             // Both entries use name 0 with values inside the range, so the repetition is the only
             // fault.
             header(o, 1, {"Horizontal"}); o.f32(kStep); o.u8(0x80); o.varuint(2);
             o.varuint(0); o.f32(1); o.varuint(0); o.f32(-1);
         }),
         "name repeated in one frame"},
        {"second frame cut short",
         handMade(1, [](RecordingWriter& o) { header(o, 2); o.f32(kStep); o.u8(0); o.f32(kStep); o.u8(0x01); }),
         "frame 1 held key count at byte 21: needs 1 bytes, 0 remain"},
        {"trailing bytes", padded, "1 unexpected bytes before it"},
        {"flipped bit", flipped, "does not match the contents"},
    };
    for (const Case& c : cases) {
        // Adds the case's label to a failure, since the checks below are the same lines for all
        // cases.
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(InputReplay::FromBytes(c.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace quarry

namespace quarry {
namespace {

// Frame times come from the file, so they are held to what a frame can take: a time of
// 1e11 s would stall the mixer (and overflow its sample count from about 1.9e14 s).
TEST(InputRecordingTest, FrameTimesFromAFileAreHeldToASaneRange) {
    InputRecorder recorder;
    // Three times far too long, the largest close to the limit of a float, followed by three
    // ordinary ones that must come through unchanged. Zero is among them, because a frame may take
    // no time.
    const float times[] = {1e11f, 1e15f, 3.0e38f, 0.5f, kStep, 0.0f};
    for (float t : times) recorder.Record(FrameInput{}, t);
    std::string error;
    std::optional<InputReplay> replay = InputReplay::FromBytes(recorder.ToBytes(), &error);
    // A time that is too long is shortened and the file still loads, whereas a negative or NaN
    // time in a file is refused, as the cases above show.
    ASSERT_TRUE(replay) << error;
    const float expected[] = {kMaxFrameSeconds, kMaxFrameSeconds, kMaxFrameSeconds, 0.5f, kStep, 0.0f};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(replay->Frame(i).unscaledDeltaTime, expected[i]) << i;
    EXPECT_EQ(ClampFrameSeconds(1e11f), kMaxFrameSeconds);
    // The function also serves callers that have not checked their value, so it turns a negative
    // time into 0.
    EXPECT_EQ(ClampFrameSeconds(-1.0f), 0.0f);
    // Comparisons with NaN are false, so testing only for too small and too large would let it
    // through; it has to end up as 0 as well.
    EXPECT_EQ(ClampFrameSeconds(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(ClampFrameSeconds(0.25f), 0.25f);
}

}  // namespace
}  // namespace quarry
