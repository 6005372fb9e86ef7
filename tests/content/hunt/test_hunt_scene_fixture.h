#pragma once
// The full hunt scene, loaded the way the menu loads it ("Sniper" and "StartDeerlevel"
// stored, then build index 2), and played through the named inputs and the widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/hunt/HuntScene.h"
#include "hunt/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/UiTesting.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LookToward.h"

namespace quarry::testing {

class HuntSceneTest : public EngineTest {
protected:
    HuntSceneTest() {
        Prefs::ResetForTests();
        Input::system().Reset();
        RegisterScenes(*engine);
    }
    ~HuntSceneTest() override { Input::system().Reset(); }

    /// Loads the hunt for `level` with `rifle`; false if the scene is not there.
    bool load(int level, int rifle = 1) {
        Prefs::SetInt("StartDeerlevel", level);
        Prefs::SetInt("Sniper", rifle);
        return engine->LoadSceneNow(scenes::kHunt.buildIndex);
    }

    /// A fresh engine and shared state, for tables of cases that each need a scene.
    void restart() {
        engine.reset();
        SharedStatics::ResetAll();
        Prefs::ResetForTests();
        Input::system().Reset();
        engine = std::make_unique<Engine>();
        RegisterScenes(*engine);
    }

    /// One frame with this raw input.
    void step(const FrameInput& input = {}, double dt = 1.0 / 60.0) {
        Input::system().BeginFrame(input, static_cast<float>(dt));
        engine->RunFrame(dt);
    }
    /// Frames until `done` holds, at most `limit`; false if it never did.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    GameManager& manager() { return *GameManager::Instance; }

    /// Clicks the briefing's close button as soon as it is up; false if it never came.
    bool closeBriefing(int limit = 1200) {
        if (!until([] { return GameObject::Find("HUD/Briefing/Close") != nullptr; }, limit)) return false;
        return static_cast<bool>(UiTesting::Click("HUD/Briefing/Close"));
    }

    /// Input that turns the rig's view toward `target` this frame, as a drag would; sets
    /// `aligned` when the view already points at it within `tolerance` degrees.
    FrameInput aimAt(Vector3 target, bool& aligned, float tolerance = 0.2f) {
        GameObject& rig = *manager().finalSniper;
        return LookToward(rig, *rig.transform().GetChild(2)->GetChild(0), target, aligned, tolerance);
    }
};

}  // namespace quarry::testing
