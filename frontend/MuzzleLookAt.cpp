#include "frontend/MuzzleLookAt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

void MuzzleLookAt::Start() {
    GameObject* player = GameObject::FindWithTag("Player");
    Transform* child = player ? player->transform().GetChild(kLookChild) : nullptr;
    lookobj = Ref<Transform>(child);
    if (!child)
        Debug::LogError(Concat("MuzzleLookAt on '", gameObject().name,
                               "': no object tagged \"Player\" with a second child to face"));
}

void MuzzleLookAt::Update() {
    if (Transform* target = lookobj.get()) transform().LookAt(*target);
}

}  // namespace quarry
