#include "firearms/rocket.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

void rocket::Start() {
    Destroy(gameObject(), waitTime);
}

// A push per frame, so a faster frame rate pushes harder.
void rocket::Update() {
    if (auto* body = GetComponent<Rigidbody>()) body->AddRelativeForce({0, 0, speed}, ForceMode::Force);
}

void rocket::OnCollisionEnter(const Collision&) {
    if (exploded_) return;
    exploded_ = true;
    if (explosion) Instantiate(*explosion, transform().position(), Quaternion::identity());
    Destroy(gameObject());
}

}  // namespace quarry
