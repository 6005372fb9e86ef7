/*
 * Registers a small scene that brings camera, light, animation, particles, looping music and
 * interface widgets together. RegisterDemoScene only hands BuildDemo to the engine's scene list;
 * the objects are made when that function is run. The spinning cube is the hub: an event in its
 * clip and a click on the button both reach the counter component on it, and the counter writes
 * its totals to a label each update. Both calls are made by name, so those strings must match the
 * ones the counter declares.
 */
#include "tests/support/DemoScene.h"

#include <memory>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry {
namespace {

/// Counts what the demo's clip and widgets ask of it, and shows it on a label.
class DemoCounter final : public Component {
public:
    // These strings are what the clip's event and the button's call look up. Renaming one here
    // without changing its user breaks the link, and the compiler will not notice.
    static void DeclareOperations(Operations<DemoCounter>& ops) {
        ops.add("Beat", &DemoCounter::Beat);
        ops.add("Clicked", &DemoCounter::Clicked);
    }
    Ref<Text> label;
    int beats = 0, clicks = 0;
    void Beat() { ++beats; }
    void Clicked() { ++clicks; }
    void Update() override {
        // The label is assigned only after the panel is built, well after this component is added,
        // so an unset one is skipped.
        if (label) label->text = Concat("beats ", beats, "  clicks ", clicks);
    }
};

std::shared_ptr<const AnimationClip> SpinClip() {
    auto clip = std::make_shared<AnimationClip>("Spin", 2.0f, WrapMode::Loop);
    // A full turn in 2 s is 180 degrees a second. 360 and 0 are the same facing, so the loop has
    // no visible jump.
    clip->SetCurve("", TransformProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 2, 360));
    // Start and end are both 0.5, so the curve holds the cube at that height, the point the camera
    // is aimed at.
    clip->SetCurve("", TransformProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0.5f, 2, 0.5f));
    // Halfway through the 2 s loop, so the count goes up by one each time round.
    clip->AddEvent({1.0f, "Beat", {}});
    return clip;
}

/// Placed from the parent's top-left corner.
WidgetRect At(Vector2 at, Vector2 size) {
    // The anchor (0, 1) is the top-left with y pointing up, so callers pass negative y to move
    // down.
    return WidgetRect::Anchored({0, 1}, at, size);
}

void BuildDemo() {
    GameObject& cameraObject = CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition({0, 2, -6});
    cameraObject.transform().LookAt(Vector3{0, 0.5f, 0});

    GameObject& sun = CreateGameObject("Directional Light");
    sun.AddComponent<Light>().intensity = 1.1f;
    sun.transform().SetEulerAngles({50, -30, 0});

    GameObject& cube = CreateGameObject("Spinner");
    cube.AddComponent<MeshFilter>().mesh = MeshShapes::Box({1, 1, 1});
    auto material = std::make_shared<Material>();
    material->SetColor(Color{0.8f, 0.45f, 0.2f});
    cube.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    // The counter sits on the same object as the Animation, where the clip's Beat event is meant
    // to find it.
    DemoCounter& counter = cube.AddComponent<DemoCounter>();
    Animation& animation = cube.AddComponent<Animation>();
    animation.clip = SpinClip();

    // As a child of the cube, the emitter turns and moves with it.
    GameObject& dust = CreateGameObject("Dust", &cube.transform());
    ParticleSystem& particles = dust.AddComponent<ParticleSystem>();
    particles.emission.rateOverTime = 20;

    GameObject& music = CreateGameObject("Music");
    AudioSource& source = music.AddComponent<AudioSource>();
    source.clip = SoundLibrary::Get("music");
    source.loop = true;
    source.playOnAwake = true;

    const WidgetBuilder ui({{22, TextAnchor::UpperLeft, Color::white()}, {}});
    GameObject& canvasObject = WidgetBuilder::MakeCanvas("Canvas");
    GameObject& panel = ui.AddPanel(canvasObject, "Panel", At({20, -20}, {360, 300}), Color{0, 0, 0, 0.4f});
    panel.AddComponent<CanvasGroup>();

    counter.label = ui.AddLabel(panel, "Label", At({10, -10}, {340, 40}), "");

    // The button is bound to this counter instance and names its operation as text.
    ui.AddButton(panel, "Press", At({10, -60}, {160, 50}), "").onClick.AddCall(counter, "Clicked");

    ui.AddToggle(panel, "Toggle", At({10, -120}, {40, 40}), Color::white());

    Slider& slider = ui.AddSlider(panel, "Slider", At({10, -180}, {300, 30}), Color::white());
    slider.SetMaxValue(4);
    // With a maximum of 4, the slider moves in whole steps instead of gliding.
    slider.SetWholeNumbers(true);

    std::shared_ptr<Texture2D> icon = TextureShapes::Crosshair(32);
    ui.AddImage(panel, "Icon", At({10, -230}, {48, 48}), std::make_shared<Sprite>(icon), Color::white(),
                Pointers::Catch);
}

}  // namespace

void RegisterDemoScene(Engine& engine) { engine.scenes().Register(kDemoSceneIndex, "Demo", BuildDemo); }

}  // namespace quarry
