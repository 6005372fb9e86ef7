/*
 * Drives a physical bullet and sorts what it strikes by name or tag, recording in the shared
 * hitincocent flag whether a scenery or bystander hit has occurred since a bullet last started.
 */
#include "hunt/onhit.h"

#include "hunt/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace quarry {

void onhit::Start() {
    hitincocent = false;
    body_ = GetComponent<Rigidbody>();
}

void onhit::Update() {
    if (Rigidbody* body = body_.get()) body->AddForce(transform().forward() * kPush);
}

void onhit::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    if (other->name == "Enemy") {
        // An enemy without a DamageManager still triggers the hit message.
        if (DamageManager* damage = other->GetComponent<DamageManager>()) damage->hp = 0;
        // This branch hides the tracer but does not remove the bullet.
        if (LineRenderer* tracer = GetComponent<LineRenderer>()) tracer->SetEnabled(false);
        SendMessageUpwards(DoHitMethodName);
    }
    if (other->CompareTag("Finish") || other->CompareTag("girl")) {
        Destroy(gameObject());
        hitincocent = true;
    }
    if (other->name == "Untagged") {
        Destroy(gameObject());
        SendMessageUpwards(DoHitMethodName);
        hitincocent = true;
    }
}

}  // namespace quarry
