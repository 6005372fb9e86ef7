#include "frontend/Loadiing.h"

#include <string>

#include "catalog/Scenes.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace quarry {

std::string Loadiing::Readout(float value) { return Concat(Mathf::RoundToInt(value * 100.0f), "%"); }

void Loadiing::Start() {
    if (Slider* bar = loadSlider.get()) bar->SetValue(0);
}

void Loadiing::Update() {
    Slider* bar = loadSlider.get();
    if (!bar) return;
    bar->SetValue(bar->value() + Time::deltaTime() * loadTime);
    if (Text* text = loadTxt.get()) text->text = Readout(bar->value());
    // The load replaces the menu at the end of this frame; asking once is enough.
    if (bar->value() >= kLoadAt && !loadRequested_) {
        loadRequested_ = true;
        SceneManager::LoadScene(scenes::kHunt.name);
    }
}

}  // namespace quarry
