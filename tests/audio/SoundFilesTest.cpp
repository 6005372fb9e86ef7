// WAV decoding (well-formed files and the damaged ones that must be refused) and the sound
// library: built-in sounds, and files in the assets folder that replace them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/core/FileIO.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds WAV files byte by byte in memory, then checks that ParseWav decodes a good one and
// refuses damaged ones with a fitting reason. MakeWav writes a whole file from a WavLayout, and
// the damage cases either change the layout or overwrite single bytes at known offsets. The
// library tests write such files into a temporary folder and load them over the built-in sounds,
// so they rely on the same byte layout. Numbers go in low byte first, as WAV requires.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Takes exactly four characters and leaves out the terminator, so the tag must be at least four
// long.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavLayout {
    int channels = 1, rate = 22050, bits = 16, format = 1;
    // Covers zero, half scale and both ends of the 16-bit range.
    std::vector<std::int16_t> samples = {0, 16384, -32768, 32767};
};

// Only the header follows `bits` and `format`; the samples are written as 16-bit whatever these
// say. That is enough for the refusal cases, which are decided by the header.
Bytes MakeWav(const WavLayout& w) {
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // an unrelated chunk of odd size, padded, must be skipped
    // The size counts the 3 real bytes and not the pad byte after them. A reader that steps on by
    // 3 instead of 4 would look for the next tag one byte early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, static_cast<std::uint32_t>(w.format));
    Put16(b, static_cast<std::uint32_t>(w.channels));
    Put32(b, static_cast<std::uint32_t>(w.rate));
    Put32(b, static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8));
    Put16(b, static_cast<std::uint32_t>(w.channels * w.bits / 8));
    Put16(b, static_cast<std::uint32_t>(w.bits));
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(w.samples.size() * 2));
    for (std::int16_t s : w.samples) Put16(b, static_cast<std::uint16_t>(s));
    // The RIFF size leaves out its own tag and size field, 8 bytes in all. The default layout
    // makes 64 bytes, so 56 is stored, and it can be known only once everything else is written.
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return b;
}

TEST(WavFileTest, DecodesSixteenBitPcm) {
    std::string error;
    WavLayout stereo;
    // The same four samples now make two frames of two channels: (0, 16384) and (-32768, 32767).
    stereo.channels = 2;
    auto clip = ParseWav(MakeWav(stereo), "shot", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
    // 32767 / 32768 is just under 1, hence the tolerance.
    EXPECT_NEAR(clip->Sample(1, 1), 1.0f, 1e-4f);
}

TEST(WavFileTest, DamagedFilesAreRefusedWithTheReason) {
    Bytes good = MakeWav({});
    // Takes the bytes by value, so each case damages its own copy and `good` stays whole.
    auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    // The RIFF header takes 12 bytes, the LIST chunk 12 and the fmt chunk's tag and size 8, so the
    // fmt body starts at 32. Its 16 bytes and the data tag put the data size at 52.
    const std::size_t fmtBody = 12 + 12 + 8, dataSize = fmtBody + 16 + 4;
    WavLayout eightBit;
    eightBit.bits = 8;
    WavLayout threeChannels;
    threeChannels.channels = 3;
    WavLayout compressed;
    compressed.format = 3;
    WavLayout silent;
    silent.samples.clear();
    // Byte offsets give each damage its meaning. Setting the top byte of the data size to 0xFF
    // claims about 4 GB; setting the low byte to 7 leaves half a sample. The first 24 bytes end
    // just before the fmt chunk, and offset 12 in its body is the frame size, which should be 2
    // for 16-bit mono.
    struct Case {
        const char* label;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not RIFF", with(good, 0, 'X'), "not a RIFF/WAVE file"},
        {"data longer than the file", Bytes(good.begin(), good.end() - 2), "claims 8 bytes but only 6 remain"},
        {"huge chunk size", with(good, dataSize + 3, 0xFF), "chunk 'data' claims"},
        {"odd data length", with(good, dataSize, 7), "not a whole, non-zero number of frames"},
        {"8-bit", MakeWav(eightBit), "8-bit samples"},
        {"three channels", MakeWav(threeChannels), "3 channels"},
        {"float format", MakeWav(compressed), "is not PCM"},
        {"no samples", MakeWav(silent), "non-zero number of frames"},
        {"no format chunk", Bytes(good.begin(), good.begin() + 24), "no format chunk"},
        {"bad frame size", with(good, fmtBody + 12, 4), "inconsistent frame size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh for each case, so a reason left by the previous one can't satisfy the check.
        std::string error;
        EXPECT_EQ(ParseWav(c.bytes, "x", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

class SoundLibraryTest : public testing::EngineTest {
protected:
    SoundLibraryTest() {
        // With the process id, the counter gives each test its own folder, even when several test
        // processes run at once.
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("quarry-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(folder / "sounds");
    }
    ~SoundLibraryTest() override {
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& name, const Bytes& bytes) {
        std::string error;
        // A failed ASSERT returns from Write only; the calling test is marked failed but runs on.
        ASSERT_TRUE(WriteFileAtomic(folder / "sounds" / name, bytes, &error)) << error;
    }
    std::filesystem::path folder;
};

TEST_F(SoundLibraryTest, FilesReplaceBuiltInSoundsAndBadFilesKeepThem) {
    // Fetched before loading, so the later comparison can show that the very same clip is still in
    // place.
    auto builtInShot = SoundLibrary::Get("shot");
    ASSERT_NE(builtInShot, nullptr);
    Bytes broken = MakeWav({});
    // The data chunk still claims 8 bytes but has 5 left, so the file is refused.
    broken.resize(broken.size() - 3);
    Write("shot.wav", broken);
    Write("bolt.wav", MakeWav({}));

    LogCapture capture;
    EXPECT_EQ(SoundLibrary::LoadFolder(folder), 1);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("shot.wav' refused"), std::string::npos) << capture.lines()[0];
    EXPECT_NE(capture.lines()[0].find("keeping the built-in sound"), std::string::npos);
    EXPECT_EQ(SoundLibrary::Get("shot"), builtInShot);
    EXPECT_EQ(SoundLibrary::Get("bolt")->frequency(), 22050);

    EXPECT_EQ(SoundLibrary::Get("no_such_sound"), nullptr);
    // Asked for a second time on purpose: the missing name is logged once, not at each lookup.
    SoundLibrary::Get("no_such_sound");
    EXPECT_EQ(capture.count("no sound named 'no_such_sound'"), 1);
}

TEST_F(SoundLibraryTest, EveryBuiltInSoundIsAudibleAndUnclipped) {
    for (const std::string& name : SoundLibrary::BuiltInNames()) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.05f);
        float peak = 0;
        double energy = 0;
        for (float s : clip->data()) {
            // Needed before the peak check, because std::max(peak, NaN) returns the old peak and
            // would hide the bad sample.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 0.96f);
        EXPECT_GT(peak, 0.3f);
        // Mean square catches what the peak can't: a single sample of 0.5 in 4800 silent ones
        // passes the peak check but averages only about 0.00005.
        EXPECT_GT(energy / static_cast<double>(clip->data().size()), 1e-4) << "mostly silence";
    }
    EXPECT_EQ(SoundLibrary::Get("music")->channels(), 2);
    EXPECT_GE(SoundLibrary::Get("music")->length(), 4.0f);
}

}  // namespace
}  // namespace quarry
