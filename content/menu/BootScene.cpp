#include "content/menu/BootScene.h"

#include "catalog/Scenes.h"
#include "frontend/AdsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefKeys.h"

namespace quarry {

namespace {
/// The boot scene goes on to the menu unless only its services are wanted.
bool g_bootGoesToMenu = true;
}  // namespace

void BuildBootScene() {
    const AdIdentifiers ids;
    GameObject& go = CreateGameObject("AdsManager");
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads.velmoID = ids.velmoID;
    ads.bannerID = ids.bannerID;
    ads.interstitialID = ids.interstitialID;
    ads.rewardID = ids.rewardID;
    // The stored music switch holds from the first frame, whichever scene comes next.
    if (PrefKeys::Music.Get() == "Off") AudioListener::SetVolume(0);
    // The load happens at the end of the first frame, once the ad service has started.
    if (g_bootGoesToMenu) SceneManager::LoadScene(scenes::kMenu.buildIndex);
}

bool StartBootServices(Engine& engine) {
    g_bootGoesToMenu = false;
    bool loaded = engine.LoadSceneNow(scenes::kBoot.buildIndex);
    g_bootGoesToMenu = true;
    return loaded;
}

}  // namespace quarry
