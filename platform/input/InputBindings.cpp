#include "platform/input/InputBindings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace quarry {
namespace {

using K = KeyCode;

InputBinding button(std::vector<KeyCode> keys, std::optional<GamepadAxis> trigger = std::nullopt) {
    InputBinding b;
    b.positive = std::move(keys);
    b.gamepad = trigger;
    b.deadZone = 0.05f;  // triggers rest close to 0 and have no stick drift
    return b;
}

// Movement axes ease in and out from the keyboard, as players expect from a walk.
InputBinding movement(std::vector<KeyCode> positive, std::vector<KeyCode> negative, GamepadAxis stick) {
    InputBinding b;
    b.positive = std::move(positive);
    b.negative = std::move(negative);
    b.gamepad = stick;
    b.sensitivity = 3.0f;
    b.gravity = 3.0f;
    b.snap = true;
    return b;
}

InputBinding look(PointerAxis pointer, GamepadAxis stick) {
    InputBinding b;
    b.pointer = pointer;
    b.gamepad = stick;
    b.gamepadRate = 20.0f;  // full stick turns about as fast as a brisk mouse sweep
    return b;
}

std::vector<KeyCode> withoutDuplicates(std::vector<KeyCode> keys) {
    std::vector<KeyCode> out;
    for (KeyCode k : keys) {
        if (k != KeyCode::None && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

void appendKeys(std::string& out, const std::vector<KeyCode>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) out += ',';
        out += KeyCodeName(keys[i]);
    }
}

// "A, LeftArrow" -> keys; an empty list is allowed, an empty item is not.
bool parseKeyList(std::string_view text, std::vector<KeyCode>& out, std::string& problem) {
    text = trim(text);
    if (text.empty()) return true;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view item = trim(text.substr(0, comma));
        if (item.empty()) {
            problem = "empty key name";
            return false;
        }
        std::optional<KeyCode> key = ParseKeyCode(item);
        if (!key) {
            problem = Concat("no key named \"", item, "\"");
            return false;
        }
        out.push_back(*key);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

void InputBindings::add(std::string name, InputBinding binding) {
    entries_.push_back({std::move(name), std::move(binding)});
}

InputBindings InputBindings::Defaults() {
    // Keys that game code reads directly (Escape, the digits, Z, X, C, V) carry no named
    // button that the same scene also reads, so one press never means two things: the hunt
    // reads Escape and Z/X/C/V with Fire1, Fire2, Reload, Jump, its own buttons below and
    // the axes; the infantry kit reads Escape and the digits with the other buttons.
    InputBindings b;
    b.add("Fire1", button({K::Mouse0, K::LeftControl}, GamepadAxis::RightTrigger));
    // Scope zoom in the hunt, sprint in the infantry kit; kept off the aim button so that
    // aiming while walking forward never starts a sprint.
    b.add("Fire2", button({K::Mouse1, K::LeftAlt, Gamepad::LeftShoulder, Gamepad::LeftStick}));
    b.add("Aim", button({K::Mouse2, K::E}, GamepadAxis::LeftTrigger));
    b.add("Reload", button({K::R, Gamepad::West}));
    b.add("ThrowGrenade", button({K::G, Gamepad::RightShoulder}));
    b.add("Melee", button({K::F, Gamepad::RightStick}));
    b.add("Jump", button({K::Space, Gamepad::South}));
    b.add("Crouch", button({K::C, Gamepad::East}));
    b.add("Inventory", button({K::I, K::Tab, Gamepad::North}));
    b.add("Submit", button({K::Return, Gamepad::South}));
    // The hunt's own: zoom steps by key (the wheel and the D-pad step through
    // "Mouse ScrollWheel"), the next rifle, running (which lets go of the held breath) and
    // the thermal view.
    InputBinding zoomStep = button({K::E});
    zoomStep.negative = {K::F};
    b.add("ZoomStep", zoomStep);
    b.add("NextRifle", button({K::Q, Gamepad::North}));
    b.add("HoldBreath", button({K::LeftShift, Gamepad::East}));
    b.add("Thermal", button({K::T, Gamepad::RightShoulder}));
    b.add("Cancel", button({K::Escape, K::Backspace, Gamepad::East, Gamepad::Back}));
    b.add("Horizontal", movement({K::D, K::RightArrow}, {K::A, K::LeftArrow}, GamepadAxis::LeftStickX));
    b.add("Vertical", movement({K::W, K::UpArrow}, {K::S, K::DownArrow}, GamepadAxis::LeftStickY));
    b.add("Mouse X", look(PointerAxis::X, GamepadAxis::RightStickX));
    b.add("Mouse Y", look(PointerAxis::Y, GamepadAxis::RightStickY));
    InputBinding wheel;
    wheel.pointer = PointerAxis::ScrollWheel;
    wheel.positive = {Gamepad::DPadUp};
    wheel.negative = {Gamepad::DPadDown};
    b.add("Mouse ScrollWheel", wheel);
    return b;
}

std::optional<std::size_t> InputBindings::Find(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return i;
    }
    return std::nullopt;
}

bool InputBindings::SetKeys(std::string_view name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                            std::string* error) {
    std::optional<std::size_t> index = Find(name);
    if (!index) {
        if (error) *error = Concat("no input named \"", name, "\"");
        return false;
    }
    InputBinding& b = entries_[*index].binding;
    b.positive = withoutDuplicates(std::move(positive));
    b.negative = withoutDuplicates(std::move(negative));
    return true;
}

std::string InputBindings::Serialize() const {
    std::string out;
    for (const Entry& e : entries_) {
        out += e.name;
        out += '=';
        appendKeys(out, e.binding.positive);
        if (!e.binding.negative.empty()) {
            out += '|';
            appendKeys(out, e.binding.negative);
        }
        out += '\n';
    }
    return out;
}

bool InputBindings::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::size_t line, const std::string& problem) {
        if (error) *error = Concat("bindings line ", line, ": ", problem);
        return false;
    };
    if (text.size() > kMaxTextBytes) {
        if (error) *error = Concat("bindings text is ", text.size(), " bytes, more than the ", kMaxTextBytes, " allowed");
        return false;
    }
    InputBindings updated = *this;
    std::vector<bool> seen(entries_.size(), false);
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;

        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(lineNumber, "expected name=keys");
        std::string_view name = trim(line.substr(0, eq));
        std::optional<std::size_t> index = Find(name);
        if (!index) return fail(lineNumber, Concat("no input named \"", name, "\""));
        if (seen[*index]) return fail(lineNumber, Concat("\"", name, "\" is bound twice"));
        seen[*index] = true;

        std::string_view keys = line.substr(eq + 1);
        std::size_t bar = keys.find('|');
        std::vector<KeyCode> positive, negative;
        std::string problem;
        if (!parseKeyList(keys.substr(0, bar), positive, problem)) return fail(lineNumber, problem);
        if (bar != std::string_view::npos) {
            std::string_view rest = keys.substr(bar + 1);
            if (rest.find('|') != std::string_view::npos) return fail(lineNumber, "more than one '|'");
            if (!parseKeyList(rest, negative, problem)) return fail(lineNumber, problem);
        }
        InputBinding& b = updated.entries_[*index].binding;
        b.positive = withoutDuplicates(std::move(positive));
        b.negative = withoutDuplicates(std::move(negative));
    }
    *this = std::move(updated);
    return true;
}

}  // namespace quarry
