/*
 * Builds the full-screen ad panel and keeps its text in step with the ad. Creation reads the
 * overlay state once to decide on a skip button, then fills the labels; each update refreshes them
 * from the current state. When that state is gone the panel destroys its own game object, so it
 * must be created after the show has begun.
 */
#include "platform/ads/AdOverlayPanel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry {

namespace {

/// White text in the middle of its rectangle; a grey skip button.
const WidgetBuilder ui({{}, {Color{0.25f, 0.25f, 0.3f, 1.0f}, nullptr, {28}, "Label"}});

}  // namespace

AdOverlayPanel& AdOverlayPanel::Create() {
    AdOverlayPanel* made = nullptr;
    std::optional<AdOverlayState> state = AdOverlay::current();
    Engine::current().Build([&] {
        GameObject& root = WidgetBuilder::MakeCanvas("AdOverlay", kSortingOrder);
        ui.AddPanel(root, "Backdrop", WidgetRect::Stretched(), Color{0.05f, 0.05f, 0.08f, 0.96f});

        AdOverlayPanel& panel = root.AddComponent<AdOverlayPanel>();
        panel.title = ui.AddLabel(root, "Title", WidgetRect::Anchored({0.5f, 0.6f}, {0, 0}, {800, 120}), "", 64);
        panel.secondsLeft =
            ui.AddLabel(root, "SecondsLeft", WidgetRect::Anchored({0.5f, 0.42f}, {0, 0}, {400, 60}), "", 32);

        if (state && state->skippable) {
            Button& button = ui.AddButton(root, "Skip", WidgetRect::Anchored({0.92f, 0.9f}, {0, 0}, {160, 64}), "Skip");
            // Captures nothing and goes through the overlay, so the listener holds no pointer to
            // the panel or the ad.
            button.onClick.AddListener([] { AdOverlay::Skip(); });
            panel.skip = button;
        }
        DontDestroyOnLoad(root);
        made = &panel;
    });
    // The labels were made with empty text; this fills them without waiting for the first Update.
    made->Refresh();
    return *made;
}

bool AdOverlayPanel::Refresh() {
    std::optional<AdOverlayState> state = AdOverlay::current();
    if (!state) return false;
    if (title) title->text = state->title;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when no time remains.
    if (secondsLeft) secondsLeft->text = Concat(static_cast<int>(std::ceil(state->secondsLeft)));
    return true;
}

void AdOverlayPanel::Update() {
    // A requested skip already empties the overlay state, so the panel can go before the show is
    // wound up.
    if (!Refresh()) Destroy(gameObject());
}

}  // namespace quarry
