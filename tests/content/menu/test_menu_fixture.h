#pragma once
// The game's own front-end scenes, with a stand-in for the hunt scene, worked through
// clicks on the menu's controls by object name.
#include <gtest/gtest.h>

#include <string>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/menu/MenuScene.h"
#include "frontend/MenuManager.h"
#include "hunt/GUIManager.h"
#include "platform/core/Engine.h"
#include "platform/services/UrlOpener.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/UiTesting.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

class MenuSceneTest : public EngineTest {
public:  // the case tables arrange through the fixture
    MenuSceneTest() {
        Prefs::ResetForTests();
        RegisterScenes(*engine);
        // The hunt's outcome screen is the real one; the rest of the hunt is left out.
        engine->scenes().Register(scenes::kHunt.buildIndex, scenes::kHunt.name, [] {
            CreateGameObject("HuntStandIn").AddComponent<GUIManager>();
        });
    }
    ~MenuSceneTest() override { Prefs::ResetForTests(); }

    /// Loads the menu scene and runs its first frame.
    void OpenMenu() {
        ASSERT_TRUE(engine->LoadSceneNow(scenes::kMenu.buildIndex));
        frames(1);
    }
    /// Clicks a control as a player would, then lets a frame pass.
    void Click(const std::string& name) {
        UiClickResult result = UiTesting::Click(name);
        ASSERT_TRUE(result) << name << ": " << result.reason;
        frames(1);
    }
    /// Waits for an animated panel to finish sliding.
    void Settle() { frames(30); }

    static GameObject& Object(const std::string& name) {
        GameObject* go = Engine::current().FindObject(name, true);
        if (!go) ADD_FAILURE() << "no object " << name;
        return go ? *go : CreateGameObject("missing " + name);
    }
    static bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
    static bool ShownSelf(const std::string& name) { return Object(name).activeSelf(); }
    static bool Usable(const std::string& name) { return Object(name).GetComponent<Button>()->interactable; }
    static std::string TextOf(const std::string& name) { return Object(name).GetComponent<Text>()->text; }
    static MenuManager& Menu() { return *FindObjectOfType<MenuManager>(); }
};

}  // namespace quarry::testing
