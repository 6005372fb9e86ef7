/*
 * Attaches components to a game object, routes named messages to them and looks objects up by name
 * or tag. The three ways of sending share one delivery step, which finds the operation in each
 * component's type record, calls it and counts the receivers. That count decides whether a missing
 * receiver is logged. The engine is told of active changes and new components, and supplies the
 * objects that lookups search.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace quarry {

GameObject::GameObject(Engine& engine, std::string name_) : name(std::move(name_)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    engine_->OnActiveChanged(*this);
}

// Owner and type are set before the engine is told, because deliver() reads the type record and
// component lookups go through the owner. `ref` outlives the move, which transfers only the
// pointer.
void GameObject::attach(std::unique_ptr<Component> c, const ComponentTypeInfo& info) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.type_ = &info;
    components_.push_back(std::move(c));
    engine_->OnComponentAttached(ref);
}

int GameObject::deliver(std::string_view op, const Arg& arg) {
    if (!activeInHierarchy_ || destroying_) return 0;
    int receivers = 0;
    // A receiver may add components; only those present when the message arrived get it.
    std::size_t n = components_.size();
    // Indexing survives a reallocation when a receiver adds components, and the second bound
    // covers a list that became shorter.
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (const Operation* o = c->type_->ops->find(op)) {
            // Counted before the call, so a component whose operation fails is logged but still
            // counts as a receiver.
            ++receivers;
            std::string error;
            if (!o->call(*c, arg, error)) Debug::LogError(std::string(c->type_->name) + "." + error);
        }
    }
    return receivers;
}

int GameObject::broadcast(std::string_view op, const Arg& arg) {
    int receivers = deliver(op, arg);
    auto children = transform_.children();  // receivers may re-parent
    for (Transform* child : children) receivers += child->gameObject().broadcast(op, arg);
    return receivers;
}

namespace {
void requireReceiver(int receivers, std::string_view op, SendMessageOptions o, const std::string& from) {
    if (receivers == 0 && o == SendMessageOptions::RequireReceiver)
        Debug::LogError("message " + std::string(op) + " sent to '" + from + "' has no receiver");
}
}  // namespace

void GameObject::SendMessage(std::string_view op, const Arg& arg, SendMessageOptions o) {
    requireReceiver(deliver(op, arg), op, o, name);
}

void GameObject::SendMessageUpwards(std::string_view op, const Arg& arg, SendMessageOptions o) {
    int receivers = 0;
    Ref<GameObject> self(*this);
    // Starts with this object and climbs to the root. Counts add up, so one receiver anywhere on
    // the way meets RequireReceiver.
    for (Transform* t = &transform_; t; t = t->parent()) receivers += t->gameObject().deliver(op, arg);
    requireReceiver(receivers, op, o, name);
}

void GameObject::BroadcastMessage(std::string_view op, const Arg& arg, SendMessageOptions o) {
    requireReceiver(broadcast(op, arg), op, o, name);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::current().FindObject(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Engine::current().AllObjects())
        if (go->activeInHierarchy_ && !go->destroying_ && go->tag == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::current().AllObjects())
        if (go->activeInHierarchy_ && !go->destroying_ && go->tag == tag) out.push_back(go);
    return out;
}

}  // namespace quarry
