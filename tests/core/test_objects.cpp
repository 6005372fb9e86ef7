// Objects, lifecycle order, activation, references, templates and calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

// Steps a real engine frame by frame and compares what components saw with exact expectations.
// Recorder appends each callback to the shared g_events list, which LifecycleTest empties before
// every test and the tests empty again between phases, so each comparison covers one phase.
// Receiver turns calls by name into counters that can be read back. Work such as Start, updates
// and destruction happens inside frames(n), so assertions placed before and after that call tell
// immediate effects from deferred ones.
std::vector<std::string> g_events;

// The label is read when a callback fires, not when the component is added, so an event's prefix
// shows whether a field was already set at that moment.
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

class Receiver : public Component {
public:
    // The strings given here are what SendMessage and its variants match. The three signatures
    // cover a float, no argument and a string, so the message tests can check conversion and
    // mismatch.
    static void DeclareOperations(Operations<Receiver>& ops) {
        ops.add("Damage", &Receiver::Damage);
        ops.add("DoHit", &Receiver::DoHit);
        ops.add("Label", &Receiver::Label);
    }
    void Damage(float amount) { damage += amount; }
    void DoHit() { ++hits; }
    void Label(const std::string& s) { label = s; }
    float damage = 0;
    int hits = 0;
    std::string label;
};

class LifecycleTest : public EngineTest {
protected:
    // The list is a global that outlives a test, and exact comparisons would fail on events left
    // by an earlier one.
    void SetUp() override { g_events.clear(); }
};

TEST_F(LifecycleTest, OrderOfCallsOverTheFirstFrames) {
    // Matches the fixed step to the frame length (20 frames are 0.33 s), so every frame holds
    // exactly one FixedUpdate. Another step would change the expected lists.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject& go = CreateGameObject("a");
    go.AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame and comes ahead of its FixedUpdate.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    frames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate",
                                                  "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    // Destroy only schedules the removal: the object still gets one full round of updates, then
    // OnDisable followed by OnDestroy.
    Destroy(go);
    EXPECT_TRUE(g_events.empty()) << "destruction waits for the end of the frame";
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                                  "r.OnDestroy"}));
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilDesignerValuesAreSet) {
    engine->Build([&] {
        GameObject& go = CreateGameObject("a");
        // The label is assigned after AddComponent returns, yet Awake must report "built". Without
        // Build, Awake would already have run with "r".
        go.AddComponent<Recorder>().label = "built";
        EXPECT_TRUE(g_events.empty());
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"built.Awake", "built.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsAndReactivationDoesNotRestart) {
    GameObject& parent = CreateGameObject("parent");
    GameObject& child = CreateGameObject("child", &parent.transform());
    // The parent has to be inactive before the component is added, otherwise Awake and OnEnable
    // would run at once.
    parent.SetActive(false);
    child.AddComponent<Recorder>();
    frames(1);
    EXPECT_TRUE(g_events.empty()) << "nothing runs under an inactive parent, not even Awake";
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    // The first activation gives Awake and OnEnable, and the next frame gives Start. Switching off
    // and on adds one OnDisable and a second OnEnable, hence the counts 1, 1, 2 and 1.
    parent.SetActive(true);
    frames(1);
    parent.SetActive(false);
    parent.SetActive(true);
    frames(1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.Awake"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.Start"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.OnEnable"), 2);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.OnDisable"), 1);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsState) {
    GameObject& go = CreateGameObject("a");
    Recorder& r = go.AddComponent<Recorder>();
    frames(1);
    g_events.clear();
    // OnDisable comes once from the switch itself; the three frames after it add nothing.
    r.SetEnabled(false);
    frames(3);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_FALSE(r.isActiveAndEnabled());
}

class Spawner : public Component {
public:
    TemplateRef animal;
    Ref<GameObject> spawned;
    // Start dereferences the template, so animal must be assigned before the first frame runs.
    void Start() override { spawned = Instantiate(*animal, {1, 2, 3}, Quaternion::Euler(0, 90, 0)); }
};

TEST_F(EngineTest, TemplatesCloneFreshWithCloneNamesAndRefsEmptyAfterDestruction) {
    // The lambda describes the root, a tagged child and a component, so the clone can be checked
    // for all of its hierarchy and not just the root.
    TemplateRef deer = MakeTemplate("Deer", [](GameObject& root) {
        CreateGameObject("head", &root.transform()).tag = "head";
        root.AddComponent<Receiver>();
    });
    GameObject& go = CreateGameObject("spawner");
    Spawner& s = go.AddComponent<Spawner>();
    s.animal = deer;
    frames(1);
    ASSERT_TRUE(s.spawned);
    EXPECT_EQ(s.spawned->name, "Deer(Clone)");
    EXPECT_NEAR(s.spawned->transform().position().y, 2.0f, 1e-6f);
    Transform* head = s.spawned->transform().Find("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject().tag, "head");

    // These references are taken while the clone is alive. After the frame they must turn false by
    // themselves, whereas the raw head pointer may no longer be used.
    Ref<Receiver> receiver(s.spawned->GetComponent<Receiver>());
    Ref<GameObject> headRef(head->gameObject());
    Destroy(*s.spawned);
    EXPECT_TRUE(s.spawned) << "still there until the frame ends";
    frames(1);
    EXPECT_FALSE(s.spawned);
    EXPECT_FALSE(receiver);
    EXPECT_FALSE(headRef) << "children go with their parent";
}

TEST_F(EngineTest, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> go(CreateGameObject("carcass"));
    // At 60 frames per second 0.5 s is 30 frames: 20 frames fall short of it and 32 in total pass
    // it.
    Destroy(*go, 0.5f);
    frames(20);  // 0.33 s
    EXPECT_TRUE(go);
    frames(12);
    EXPECT_FALSE(go);
}

TEST_F(EngineTest, MessagesReachObjectParentsAndChildren) {
    GameObject& animal = CreateGameObject("animal");
    GameObject& body = CreateGameObject("body", &animal.transform());
    GameObject& leg = CreateGameObject("leg", &body.transform());
    Receiver& ra = animal.AddComponent<Receiver>();
    Receiver& rb = body.AddComponent<Receiver>();
    Receiver& rl = leg.AddComponent<Receiver>();

    // Sent from the deepest object, the message reaches the leg itself, then body, then animal.
    leg.SendMessageUpwards("Damage", 10.0f);
    EXPECT_EQ(ra.damage, 10.0f);
    EXPECT_EQ(rb.damage, 10.0f);
    EXPECT_EQ(rl.damage, 10.0f);

    // A plain SendMessage stays on its own object, so the parent's counter remains 0.
    body.SendMessage("DoHit");
    EXPECT_EQ(ra.hits, 0);
    EXPECT_EQ(rb.hits, 1);

    // Broadcasting goes down through all levels: the leg, two levels below, goes from 10 to 12.
    animal.BroadcastMessage("Damage", 2);  // an int argument widens to the float parameter
    EXPECT_EQ(rl.damage, 12.0f);

    LogCapture log;
    animal.SendMessage("pickAmmo", 5, SendMessageOptions::RequireReceiver);
    animal.SendMessage("nobodyListens");
    // The name matches but an int does not convert to a string, so the mismatch is logged and
    // Label is not run, leaving the field empty.
    animal.SendMessage("Label", 3);
    EXPECT_EQ(log.count("pickAmmo"), 1) << "a required receiver that is missing is logged";
    EXPECT_EQ(log.count("nobodyListens"), 0);
    EXPECT_EQ(log.count("Label needs a string"), 1);
    EXPECT_EQ(ra.label, "");
}

TEST_F(EngineTest, TransformHierarchyKeepsWorldPlacementWhenDetached) {
    GameObject& parent = CreateGameObject("parent");
    GameObject& child = CreateGameObject("child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved to (12,
    // 0, 0).
    child.transform().SetLocalPosition({0, 0, 1});
    Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 12.0f, 1e-5f);  // forward of a parent turned 90 degrees is +x, scaled by 2
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);

    // By default the world placement is kept, so the local scale must take over the factor 2 that
    // came from the parent.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR((child.transform().position() - world).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(parent.transform().childCount(), 0);

    // With false the local values are kept instead, so x stays 12 and the child's world position
    // changes.
    child.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().localPosition().x, 12.0f, 1e-5f);
    LogCapture log;
    // The child is below the parent again, so this would close a loop. The request is logged and
    // the parent stays a root.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(log.count("descendant"), 1);
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(EngineTest, LookupByNameTagAndType) {
    GameObject& rig = CreateGameObject("Rig");
    rig.tag = "Player";
    GameObject& holder = CreateGameObject("Holder", &rig.transform());
    holder.AddComponent<Receiver>();
    GameObject& hidden = CreateGameObject("Hidden");
    hidden.SetActive(false);

    EXPECT_EQ(GameObject::Find("Rig"), &rig);
    EXPECT_EQ(GameObject::Find("Rig/Holder"), &holder);
    // Find skips inactive objects, even when the name matches.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &rig);
    EXPECT_NE(rig.GetComponentInChildren<Receiver>(), nullptr);
    // The upward search begins at the object itself, so holder finds its own component.
    EXPECT_EQ(holder.GetComponentInParent<Receiver>(), holder.GetComponent<Receiver>());
    EXPECT_EQ(FindObjectsOfType<Receiver>().size(), 1u);
}

}  // namespace
}  // namespace quarry
