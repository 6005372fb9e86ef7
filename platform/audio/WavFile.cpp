/*
 * Turns the bytes of a WAV file into an AudioClip of float samples. LoadWavFile reads the file
 * under a size cap and hands the bytes to ParseWav, which walks the chunks in file order, checks
 * the format through ReadFormat and converts the first sound data it meets. The format has to come
 * first, because the data length is checked against its frame size. A failure gives null and a
 * message in the error string.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace quarry {

namespace {
constexpr std::size_t kMaxWavBytes = std::size_t{64} << 20;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Is(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
std::string Tag(const std::uint8_t* p) {
    std::string s(reinterpret_cast<const char*>(p), 4);
    // Unprintable bytes must not reach an error message. The two tests also catch bytes of 128 and
    // up, whether char is signed (negative, so below 32) or unsigned (above 126).
    for (char& c : s)
        if (c < 32 || c > 126) c = '?';
    return s;
}

struct Format {
    int channels = 0, rate = 0, bits = 0, blockAlign = 0;
};

// Success is judged by the error string still being empty at the end, so it must be empty on
// entry; ParseWav clears it first.
bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = Concat("format chunk of ", size, " bytes is too short");
        return false;
    }
    std::uint16_t tag = U16(p);
    f.channels = U16(p + 2);
    // Capping at 2^30 keeps the cast to int from going negative; a capped rate still fails the
    // range check below.
    f.rate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
    std::uint32_t byteRate = U32(p + 8);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format identifier.
        if (size < 40 || U16(p + 16) < 22) {
            error = "extensible format chunk is too short";
            return false;
        }
        tag = U16(p + 24);
    }
    if (tag != kFormatPcm) {
        error = Concat("format ", tag, " is not PCM");
    } else if (f.bits != 16) {
        error = Concat(f.bits, "-bit samples (16-bit supported)");
    } else if (f.channels != 1 && f.channels != 2) {
        error = Concat(f.channels, " channels (mono or stereo supported)");
    } else if (f.rate < 1000 || f.rate > 384000) {
        error = Concat("sample rate ", f.rate, " Hz out of range");
    } else if (f.blockAlign != f.channels * 2 || byteRate != static_cast<std::uint32_t>(f.rate) * f.blockAlign) {
        error = Concat("inconsistent frame size ", f.blockAlign, " / byte rate ", byteRate);
    }
    return error.empty();
}
}  // namespace

std::shared_ptr<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error) {
    error.clear();
    const std::uint8_t* b = bytes.data();
    const std::size_t n = bytes.size();
    if (n < 12 || !Is(b, "RIFF") || !Is(b + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    Format fmt;
    bool haveFormat = false;
    std::size_t at = 12;
    // At least 8 bytes are left on each pass, so the subtraction for the remaining length cannot
    // wrap. A tail shorter than a chunk header ends the walk.
    while (at + 8 <= n) {
        const std::uint8_t* chunk = b + at;
        std::uint32_t size = U32(chunk + 4);
        std::size_t remaining = n - at - 8;
        if (size > remaining) {
            error = Concat("chunk '", Tag(chunk), "' claims ", size, " bytes but only ", remaining, " remain");
            return nullptr;
        }
        const std::uint8_t* body = chunk + 8;
        if (Is(chunk, "fmt ")) {
            if (!ReadFormat(body, size, fmt, error)) return nullptr;
            haveFormat = true;
        } else if (Is(chunk, "data")) {
            if (!haveFormat) {
                error = "sound data comes before its format";
                return nullptr;
            }
            // The frame size is 2 or 4 once ReadFormat has passed, so this never divides by zero.
            // Stereo data of 10 bytes is refused, since 10 % 4 leaves 2.
            if (size == 0 || size % static_cast<std::uint32_t>(fmt.blockAlign) != 0) {
                error = Concat("sound data of ", size, " bytes is not a whole, non-zero number of frames");
                return nullptr;
            }
            std::vector<float> samples(size / 2);
            // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(body + 2 * i))) / 32768.0f;
            return AudioClip::Create(name, fmt.channels, fmt.rate, std::move(samples), &error);
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14. If the last chunk lacks its padding byte, the
        // position lands one past the end and the loop stops.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no sound data" : "no format chunk";
    return nullptr;
}

std::shared_ptr<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, &error, kMaxWavBytes)) return nullptr;
    return ParseWav(bytes, path.stem().string(), error);
}

}  // namespace quarry
