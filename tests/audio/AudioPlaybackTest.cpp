// Playback clock, mixing and the devices: a silent run keeps the same time as an audible
// one, the mixer scales by source and master volume, and a missing sound card falls back
// to silence with one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioDevice.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

// Runs sources frame by frame at 1/60 s and checks on which frame each one stops, so a sound's
// length is tested as a count of frames. NewSource makes sources that wait for Play, and Tone
// makes their clips from a fixed formula, so the mixer tests can work out each output sample by
// hand. Those tests call AudioMixer directly, while the device tests pick an SDL driver through
// ScopedEnv before opening the device. Master volume, time scale and the environment are shared
// beyond a single source, so the order of the calls that set them matters.
std::shared_ptr<AudioClip> Tone(float seconds, int rate, int channels = 1) {
    // The cast cuts to whole frames before multiplying by the channels, so the interleaved data
    // never ends in a partial frame: 0.5 s at 44100 Hz gives 22050 frames.
    std::vector<float> s(static_cast<std::size_t>(seconds * rate) * channels);
    // Values run from -1.0 to 0.99 and repeat only after 200 samples (-1.0, -0.63, -0.26 and so
    // on), so a mix that is off by one frame gives visibly different numbers.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>((i * 37) % 200) / 100.0f - 1.0f;
    return AudioClip::Create("tone", channels, rate, std::move(s));
}

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The name is kept as a pointer, not copied, so it must outlive the object; the tests pass
    // literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because that call may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set at all, which the destructor restores by unsetting it
    // rather than by writing an empty string.
    std::optional<std::string> old_;
};

class AudioPlaybackTest : public EngineTest {
protected:
    AudioSource& NewSource(const char* name) {
        auto& s = CreateGameObject(name).AddComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }
};

TEST_F(AudioPlaybackTest, HeadlessPlaybackAdvancesByRealTimeTimesPitch) {
    // A 0.5 s clip at pitch 2 lasts 0.25 s = 15 frames of 1/60 s, at the clip's own rate
    // or resampled; the game being paused at time scale 0 does not hold sounds.
    Time::SetTimeScale(0);
    AudioSource& main = NewSource("Rifle");
    main.clip = Tone(0.5f, 48000);
    main.pitch = 2;
    main.Play();
    AudioSource& shots = NewSource("Shell");
    shots.pitch = 2;
    shots.PlayOneShot(Tone(0.5f, 44100));

    frames(14);
    EXPECT_TRUE(main.isPlaying());
    EXPECT_TRUE(shots.isPlaying());
    // 14 frames at pitch 2 reach 0.467 s of the 0.5 s clip; the next frame reaches the end.
    EXPECT_NEAR(main.time(), 14.0f / 60.0f * 2.0f, 1e-4f);
    frames(1);
    EXPECT_FALSE(main.isPlaying());
    EXPECT_FALSE(shots.isPlaying());

    // Paused sounds hold their place; looping ones go on.
    main.Play();
    // Play after the end starts from the beginning again. The 6 frames here and the 8 after the
    // pause make 14, so the sound may end only on the frame after that; the 30 paused frames would
    // have finished it if they counted.
    frames(6);
    main.Pause();
    frames(30);
    EXPECT_FALSE(main.isPlaying());
    main.UnPause();
    frames(8);
    EXPECT_TRUE(main.isPlaying());
    frames(1);
    EXPECT_FALSE(main.isPlaying());
    main.loop = true;
    main.Play();
    // 100 frames at pitch 2 cover 3.33 s, more than six passes through the clip.
    frames(100);
    EXPECT_TRUE(main.isPlaying());
}

TEST_F(AudioPlaybackTest, MixerScalesBySourceAndMasterVolume) {
    AudioSource& src = NewSource("Source");
    auto clip = Tone(0.1f, 48000);
    src.clip = clip;
    src.volume = 0.5f;
    AudioListener::SetVolume(0.5f);
    AudioSource& muted = NewSource("Muted");
    muted.clip = Tone(0.1f, 48000);
    muted.mute = true;
    src.Play();
    muted.Play();

    // The mixer runs at the clip's own rate, so output frame i is clip frame i with no
    // interpolation, and the samples can be compared directly.
    AudioMixer mixer(48000);
    // The muted source is mixed too, so any sound leaking from it would upset the expected values.
    std::vector<Ref<AudioSource>> sources{src, muted};
    std::vector<float> out(2 * 256);
    for (int block = 0; block < 2; ++block) {  // the second block carries on where the first ended
        mixer.Mix(sources, out, 256);
        for (int i = 0; i < 256; ++i) {
            // 0.5 source volume times 0.5 master gives 0.25, and the mono clip goes to both sides
            // at that level. Frame 0 is -1.0 and comes out as -0.25; frame 256, the first of the
            // second block, is -0.28 and comes out as -0.07.
            float expected = 0.25f * clip->Sample(block * 256 + i, 0);
            ASSERT_FLOAT_EQ(out[2 * i], expected) << "frame " << block * 256 + i;
            ASSERT_FLOAT_EQ(out[2 * i + 1], expected);
        }
    }
    EXPECT_TRUE(muted.isPlaying()) << "a muted source still plays";

    // Volumes above 1 are clamped to 1, not refused.
    AudioListener::SetVolume(2.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioPlaybackTest, NonFiniteSettingsNeitherCrashNorCorruptTheMix) {
    AudioSource& src = NewSource("Source");
    src.clip = Tone(0.5f, 48000);
    src.pitch = std::numeric_limits<float>::quiet_NaN();  // played at pitch 1
    src.volume = std::numeric_limits<float>::infinity();  // silent
    src.Play();
    src.PlayOneShot(Tone(0.1f, 48000), std::numeric_limits<float>::quiet_NaN());
    src.SetTime(std::numeric_limits<float>::infinity());  // ignored
    LogCapture capture;
    AudioListener::SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(capture.count("volume nan refused"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

    AudioMixer mixer(48000);
    std::vector<Ref<AudioSource>> sources{src};
    std::vector<float> out(2 * 800);
    mixer.Mix(sources, out, 800);
    // NaN is unequal to everything, itself included, so this comparison also catches a NaN that
    // got into the mix.
    for (float v : out) ASSERT_EQ(v, 0.0f);
    // The direct Mix already used 800 frames at 48000 Hz, which is 1/60 s. With these 28 frames,
    // 29 of the clip's 30 are gone, so the next one ends it.
    frames(28);
    EXPECT_TRUE(src.isPlaying());
    frames(1);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioPlaybackTest, SoundCardUnderDummyDriverQueuesTheMix) {
    // Must come before OpenDevice, which is when the driver choice takes effect. SDL's dummy
    // driver needs no sound hardware.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(Audio::OpenDevice());
    AudioSource& src = NewSource("Music");
    src.clip = Tone(2.0f, 48000, 2);
    src.Play();
    frames(3);
    // The cast gives null if the system holds some other kind of device, so this also shows that
    // the SDL one is in use.
    auto* sdl = dynamic_cast<SdlAudioDevice*>(&AudioSystem::Get().device());
    ASSERT_NE(sdl, nullptr);
    EXPECT_GT(sdl->queuedFrames(), 0);
    EXPECT_TRUE(src.isPlaying());
    Audio::CloseDevice();
    EXPECT_FALSE(Audio::deviceOpen());
}

TEST_F(AudioPlaybackTest, MissingSoundCardFallsBackToSilenceWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture capture;
    EXPECT_FALSE(Audio::OpenDevice());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("playing silently"), std::string::npos);

    AudioSource& src = NewSource("Rifle");
    src.clip = Tone(0.5f, 48000);
    src.Play();
    // 0.5 s is 30 frames, so a sound on the silent fallback ends on the same frame as it would on
    // a working device.
    frames(29);
    EXPECT_TRUE(src.isPlaying());
    frames(1);
    EXPECT_FALSE(src.isPlaying());
}

}  // namespace
}  // namespace quarry
