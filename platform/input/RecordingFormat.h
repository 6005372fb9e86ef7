#pragma once
// The input recording file (".qrin"), shared by InputRecorder and InputReplay.
//
//   "QRIN"                      4 bytes
//   version                     u32 (1)
//   metadata count              varuint, then that many (key string, value string)
//   name count                  varuint, then that many name strings (injected input names)
//   frame count                 varuint, then that many frames
//   checksum                    u32, CRC-32 of every byte before it
//
// Integers are little-endian; a string is a varuint byte length and the bytes. A frame is
//   unscaled frame time         f32, finite and >= 0
//   flags                       u8; each set bit adds one block, in bit order:
//     0x01 held keys changed    varuint n, n key codes (u8, ascending)
//     0x02 pointer moved to     f32 x, f32 y
//     0x04 pointer delta        f32 x, f32 y
//     0x08 wheel delta          f32 x, f32 y
//     0x10 gamepad changed      6 x f32 (sticks -1..1, triggers 0..1)
//     0x20 touches              varuint n, n x (i32 id, f32 x, y, dx, dy, u8 phase)
//     0x40 injected buttons     varuint n, n x (varuint name index, u8 held 0/1)
//     0x80 injected axes        varuint n, n x (varuint name index, f32 value)
// Held keys, pointer position and gamepad axes persist from the frame before unless their
// block is present; the other blocks describe this frame only.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/input/FrameInput.h"
#include "platform/input/RecordingBytes.h"

namespace quarry {

inline constexpr std::array<std::uint8_t, 4> kRecordingMagic = {'Q', 'R', 'I', 'N'};
inline constexpr std::uint32_t kRecordingVersion = 1;
/// Smallest possible frame: the frame time and the flags.
inline constexpr std::size_t kRecordingMinFrameBytes = 5;

/// The longest frame time a run uses or a recording hands out (longer frames are a
/// stopped process or a damaged file, and would make the mixer render that much sound).
inline constexpr float kMaxFrameSeconds = 1.0f;
/// `seconds` held to 0..kMaxFrameSeconds; NaN reads as 0.
inline float ClampFrameSeconds(float seconds) {
    return seconds > 0.0f ? (seconds < kMaxFrameSeconds ? seconds : kMaxFrameSeconds) : 0.0f;
}

/// CRC-32 (the common reflected 0xEDB88320 polynomial).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

/// The values that carry over from one frame to the next, on both sides of the file.
struct RecordingCarry {
    std::bitset<kKeyCodeCount> keys;
    Vector2 mousePosition;
    std::array<float, kGamepadAxisCount> gamepadAxes{};
};

/// Names of injected inputs, numbered in order of first use.
struct RecordingNames {
    std::vector<std::string> names;
    std::map<std::string, std::uint32_t, std::less<>> index;
    std::uint32_t Intern(const std::string& name);
};

/// Appends one frame; `input` must already be sanitised.
void EncodeRecordedFrame(RecordingWriter& out, const FrameInput& input, float unscaledDeltaTime, RecordingCarry& carry,
                         RecordingNames& names);

/// Reads one frame into `input` (replaced entirely) and `unscaledDeltaTime`. On failure the
/// reader holds the message.
bool DecodeRecordedFrame(RecordingReader& in, const std::vector<std::string>& names, RecordingCarry& carry,
                         FrameInput& input, float& unscaledDeltaTime);

}  // namespace quarry
