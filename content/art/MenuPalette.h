#pragma once
// The colours the menu screens share, so the main menu, the store and the settings screen
// read as one front end.
#include "platform/core/Color.h"

namespace quarry::menu_palette {

/// Main actions (play, buy, back).
inline constexpr Color kButton{0.78f, 0.55f, 0.2f, 1.0f};
/// Secondary actions and key-binding cells.
inline constexpr Color kQuiet{0.32f, 0.38f, 0.34f, 1.0f};
/// Headings and highlights.
inline constexpr Color kGold{0.93f, 0.76f, 0.2f, 1.0f};
/// Selected and switched-on marks.
inline constexpr Color kMarker{0.35f, 0.85f, 0.35f, 1.0f};

}  // namespace quarry::menu_palette
