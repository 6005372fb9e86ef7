#include "content/menu/BootScene.h"

#include "catalog/Scenes.h"
#include "frontend/AdsManager.h"
#include "platform/core/Engine.h"

namespace quarry {

void BuildBootScene() {
    const AdIdentifiers ids;
    GameObject& go = CreateGameObject("AdsManager");
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads.velmoID = ids.velmoID;
    ads.bannerID = ids.bannerID;
    ads.interstitialID = ids.interstitialID;
    ads.rewardID = ids.rewardID;
    // The load happens at the end of the first frame, once the ad service has started.
    SceneManager::LoadScene(scenes::kMenu.buildIndex);
}

}  // namespace quarry
