#pragma once
// A canvas laid out for 1280x720 with a ray-caster, and helpers to hang widgets on it.
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

class UiTest : public EngineTest {
public:  // the case tables arrange scenes through the fixture
    /// A root canvas scaled from the 1280x720 reference.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& go = CreateGameObject(name);
        RectTransform::Of(go);
        Canvas& canvas = go.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        go.AddComponent<CanvasScaler>();
        go.AddComponent<GraphicRaycaster>();
        return canvas;
    }
    /// A child of `parent` placed by its centre, in canvas units from the parent's centre.
    GameObject& MakeRect(const std::string& name, Component& parent, Vector2 centre, Vector2 size) {
        GameObject& go = CreateGameObject(name, &parent.transform());
        RectTransform::Of(go).Place({0.5f, 0.5f}, centre, size);
        return go;
    }
    /// A full-size image covering `parent`.
    Image& MakeCover(const std::string& name, Component& parent) {
        GameObject& go = CreateGameObject(name, &parent.transform());
        RectTransform::Of(go).Stretch();
        return go.AddComponent<Image>();
    }
};

}  // namespace quarry::testing
