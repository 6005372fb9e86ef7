#include "platform/ads/AdOverlayPanel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace quarry {

namespace {

Text& AddText(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, int fontSize) {
    GameObject& go = CreateGameObject(name, &parent.transform());
    RectTransform::Of(go).Place(anchor, {0, 0}, size);
    Text& text = go.AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;
    return text;
}

}  // namespace

AdOverlayPanel& AdOverlayPanel::Create() {
    AdOverlayPanel* made = nullptr;
    std::optional<AdOverlayState> state = AdOverlay::current();
    Engine::current().Build([&] {
        GameObject& root = CreateGameObject("AdOverlay");
        RectTransform::Of(root);
        root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
        root.AddComponent<CanvasScaler>();
        root.AddComponent<GraphicRaycaster>();

        GameObject& backdrop = CreateGameObject("Backdrop", &root.transform());
        RectTransform::Of(backdrop).Stretch();
        backdrop.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.08f, 0.96f};

        AdOverlayPanel& panel = root.AddComponent<AdOverlayPanel>();
        panel.title = AddText(root, "Title", {0.5f, 0.6f}, {800, 120}, 64);
        panel.secondsLeft = AddText(root, "SecondsLeft", {0.5f, 0.42f}, {400, 60}, 32);

        if (state && state->skippable) {
            GameObject& skip = CreateGameObject("Skip", &root.transform());
            RectTransform::Of(skip).Place({0.92f, 0.9f}, {0, 0}, {160, 64});
            skip.AddComponent<Image>().color = Color{0.25f, 0.25f, 0.3f, 1.0f};
            Button& button = skip.AddComponent<Button>();
            button.onClick.AddListener([] { AdOverlay::Skip(); });
            AddText(skip, "Label", {0.5f, 0.5f}, {160, 64}, 28).text = "Skip";
            panel.skip = button;
        }
        DontDestroyOnLoad(root);
        made = &panel;
    });
    made->Refresh();
    return *made;
}

bool AdOverlayPanel::Refresh() {
    std::optional<AdOverlayState> state = AdOverlay::current();
    if (!state) return false;
    if (title) title->text = state->title;
    if (secondsLeft) secondsLeft->text = Concat(static_cast<int>(std::ceil(state->secondsLeft)));
    return true;
}

void AdOverlayPanel::Update() {
    if (!Refresh()) Destroy(gameObject());
}

}  // namespace quarry
