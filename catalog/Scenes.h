#pragma once
// Every scene of the game by build index and name, in one place. Content registers each
// one from here with the function that builds it (content/SceneTable); behaviours that
// load a scene name it from here.
#include <array>

namespace quarry {

/// A scene as the scene manager knows it: loaded by its build index or by its name.
struct SceneEntry {
    int buildIndex;
    const char* name;
};

namespace scenes {

/// Creates the one ad service (kept across scene loads) and goes on to the menu.
inline constexpr SceneEntry kBoot{0, "Boot"};
/// The main menu; the hunt returns here.
inline constexpr SceneEntry kMenu{1, "MainMenu"};
/// The hunt; the menu's loading panel loads it by name.
inline constexpr SceneEntry kHunt{2, "_Gameplay"};

/// Every scene of the build, in build-index order.
inline constexpr std::array kAll{kBoot, kMenu, kHunt};

}  // namespace scenes
}  // namespace quarry
