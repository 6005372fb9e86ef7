#pragma once
// Helpers for tests that work the UI the way a player would.
#include <string_view>

#include "platform/render/GuiFrame.h"
#include "platform/ui/UiSystem.h"

namespace quarry {

struct UiTesting {
    /// Clicks the widget of the object named `objectName` (a path such as "Panel/Play"
    /// works too) through every check a pointer meets; `reason` says why it did not take.
    static UiClickResult Click(std::string_view objectName);
    /// The widget draw list of the last rendered frame.
    static const GuiFrame& Widgets() { return UiSystem::Get().canvasFrame(); }
    /// The GUI pass's draw list of the last rendered frame.
    static const GuiFrame& Gui() { return UiSystem::Get().guiFrame(); }
};

}  // namespace quarry
