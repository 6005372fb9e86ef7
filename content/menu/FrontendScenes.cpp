#include "content/menu/FrontendScenes.h"

#include "content/menu/MenuScene.h"
#include "frontend/AdsManager.h"
#include "platform/core/Engine.h"

namespace quarry {
namespace {

void BuildBootScene() {
    const AdIdentifiers ids;
    GameObject& go = CreateGameObject("AdsManager");
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads.velmoID = ids.velmoID;
    ads.bannerID = ids.bannerID;
    ads.interstitialID = ids.interstitialID;
    ads.rewardID = ids.rewardID;
    // The load happens at the end of the first frame, once the ad service has started.
    SceneManager::LoadScene(kMenuSceneIndex);
}

}  // namespace

void RegisterFrontendScenes(Engine& engine) {
    engine.scenes().Register(kBootSceneIndex, kBootSceneName, BuildBootScene);
    engine.scenes().Register(kMenuSceneIndex, kMenuSceneName, [] { BuildMenuScene(); });
}

}  // namespace quarry
