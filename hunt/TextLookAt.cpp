#include "hunt/TextLookAt.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

namespace {
/// Rig layout: child 2 is the camera holder, its child 0 the scope camera.
constexpr int kCameraHolderChild = 2;
constexpr int kCameraChild = 0;
}  // namespace

void TextLookAt::LateUpdate() {
    // Removal does not depend on the rig: a popup must never stay for good.
    if (!scheduled_) {
        scheduled_ = true;
        Invoke("DestoryText", kLifetime);
    }
    GameObject* rig = GameObject::FindWithTag("Player");
    Transform* holder = rig ? rig->transform().GetChild(kCameraHolderChild) : nullptr;
    Transform* camera = holder ? holder->GetChild(kCameraChild) : nullptr;
    if (!camera) {
        if (reported_.First("no camera"))
            Debug::LogError("TextLookAt on '" + gameObject().name +
                            "': no \"Player\"-tagged rig with a camera on child 0 of its child 2 to face");
        return;
    }
    Vector3 target = camera->position();
    Vector3 own = transform().position();
    target.y = own.y;  // turn about the vertical axis only
    transform().LookAt(target);
}

void TextLookAt::DestoryText() { Destroy(gameObject()); }

}  // namespace quarry
