#pragma once
// Physical keys, mouse buttons and gamepad buttons, each with a stable name used in
// bindings, settings and the controls documentation ("R", "Escape", "LeftShift", ...).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarry {

// One list drives the enum and the names so they cannot drift apart. The order is part
// of the recording format (codes are stored as bytes): append, never reorder.
#define QUARRY_KEY_CODES(KEY)                                                           \
    KEY(None) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)\
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)\
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) \
    KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                                 \
    KEY(Escape) KEY(Space) KEY(Return) KEY(Tab) KEY(Backspace) KEY(Delete)              \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)\
    KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                          \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)\
    KEY(Mouse0) KEY(Mouse1) KEY(Mouse2)                                                 \
    KEY(JoystickButton0) KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3) \
    KEY(JoystickButton4) KEY(JoystickButton5) KEY(JoystickButton6) KEY(JoystickButton7) \
    KEY(JoystickButton8) KEY(JoystickButton9) KEY(JoystickButton10) KEY(JoystickButton11)\
    KEY(JoystickButton12) KEY(JoystickButton13) KEY(JoystickButton14) KEY(JoystickButton15)

enum class KeyCode : std::uint8_t {
#define QUARRY_KEY_ENUM(name) name,
    QUARRY_KEY_CODES(QUARRY_KEY_ENUM)
#undef QUARRY_KEY_ENUM
};

/// Number of key codes, None included.
inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::JoystickButton15) + 1;
static_assert(kKeyCodeCount <= 256, "key codes are stored as one byte");

/// Gamepad buttons by position (a standard controller layout), so the platform layer and
/// the bindings agree on which JoystickButton is which.
namespace Gamepad {
inline constexpr KeyCode South = KeyCode::JoystickButton0;   ///< bottom face button
inline constexpr KeyCode East = KeyCode::JoystickButton1;    ///< right face button
inline constexpr KeyCode West = KeyCode::JoystickButton2;    ///< left face button
inline constexpr KeyCode North = KeyCode::JoystickButton3;   ///< top face button
inline constexpr KeyCode LeftShoulder = KeyCode::JoystickButton4;
inline constexpr KeyCode RightShoulder = KeyCode::JoystickButton5;
inline constexpr KeyCode Back = KeyCode::JoystickButton6;
inline constexpr KeyCode Start = KeyCode::JoystickButton7;
inline constexpr KeyCode LeftStick = KeyCode::JoystickButton8;   ///< left stick pressed in
inline constexpr KeyCode RightStick = KeyCode::JoystickButton9;  ///< right stick pressed in
inline constexpr KeyCode DPadUp = KeyCode::JoystickButton10;
inline constexpr KeyCode DPadDown = KeyCode::JoystickButton11;
inline constexpr KeyCode DPadLeft = KeyCode::JoystickButton12;
inline constexpr KeyCode DPadRight = KeyCode::JoystickButton13;
inline constexpr KeyCode Guide = KeyCode::JoystickButton14;
}  // namespace Gamepad

/// The key's name as written in bindings ("R", "Alpha1", "LeftShift", "Mouse0").
std::string_view KeyCodeName(KeyCode key);

/// Parses a key name, ignoring ASCII case ("leftshift" reads as LeftShift). "None" and
/// unknown names give no value.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

/// Index of a key code for bitsets and tables.
constexpr std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

/// The top-row digit key for 0 to 9.
constexpr KeyCode AlphaKey(int digit) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit);
}

}  // namespace quarry
