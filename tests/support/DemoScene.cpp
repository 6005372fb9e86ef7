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
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace quarry {
namespace {

/// Counts what the demo's clip and widgets ask of it, and shows it on a label.
class DemoCounter final : public Component {
public:
    static void DeclareOperations(Operations<DemoCounter>& ops) {
        ops.add("Beat", &DemoCounter::Beat);
        ops.add("Clicked", &DemoCounter::Clicked);
    }
    Ref<Text> label;
    int beats = 0, clicks = 0;
    void Beat() { ++beats; }
    void Clicked() { ++clicks; }
    void Update() override {
        if (label) label->text = Concat("beats ", beats, "  clicks ", clicks);
    }
};

std::shared_ptr<const AnimationClip> SpinClip() {
    auto clip = std::make_shared<AnimationClip>("Spin", 2.0f, WrapMode::Loop);
    clip->SetCurve("", TransformProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 2, 360));
    clip->SetCurve("", TransformProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0.5f, 2, 0.5f));
    clip->AddEvent({1.0f, "Beat", {}});
    return clip;
}

GameObject& Widget(const char* name, Transform& parent, Vector2 at, Vector2 size) {
    GameObject& go = CreateGameObject(name, &parent);
    RectTransform::Of(go).Place({0, 1}, at, size);
    return go;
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
    DemoCounter& counter = cube.AddComponent<DemoCounter>();
    Animation& animation = cube.AddComponent<Animation>();
    animation.clip = SpinClip();

    GameObject& dust = CreateGameObject("Dust", &cube.transform());
    ParticleSystem& particles = dust.AddComponent<ParticleSystem>();
    particles.emission.rateOverTime = 20;

    GameObject& music = CreateGameObject("Music");
    AudioSource& source = music.AddComponent<AudioSource>();
    source.clip = SoundLibrary::Get("music");
    source.loop = true;
    source.playOnAwake = true;

    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    canvasObject.AddComponent<GraphicRaycaster>();
    RectTransform::Of(canvasObject);
    GameObject& panel = Widget("Panel", canvasObject.transform(), {20, -20}, {360, 300});
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<Image>().color = Color{0, 0, 0, 0.4f};

    Text& label = Widget("Label", panel.transform(), {10, -10}, {340, 40}).AddComponent<Text>();
    label.fontSize = 22;
    counter.label = label;

    GameObject& buttonObject = Widget("Press", panel.transform(), {10, -60}, {160, 50});
    buttonObject.AddComponent<Image>();
    buttonObject.AddComponent<Button>().onClick.AddCall(counter, "Clicked");

    GameObject& toggleObject = Widget("Toggle", panel.transform(), {10, -120}, {40, 40});
    toggleObject.AddComponent<Image>();
    toggleObject.AddComponent<Toggle>();

    GameObject& sliderObject = Widget("Slider", panel.transform(), {10, -180}, {300, 30});
    sliderObject.AddComponent<Image>();
    Slider& slider = sliderObject.AddComponent<Slider>();
    slider.SetMaxValue(4);
    slider.SetWholeNumbers(true);

    std::shared_ptr<Texture2D> icon = TextureShapes::Crosshair(32);
    Widget("Icon", panel.transform(), {10, -230}, {48, 48}).AddComponent<Image>().sprite = std::make_shared<Sprite>(icon);
}

}  // namespace

void RegisterDemoScene(Engine& engine) { engine.scenes().Register(kDemoSceneIndex, "Demo", BuildDemo); }

}  // namespace quarry
