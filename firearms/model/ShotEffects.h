#pragma once
// The short steps that follow every shot (the muzzle flash and the spent case) as timers
// owned by the weapon rather than started sequences: a weapon firing every frame then
// allocates nothing. They tick at the start of the weapon's frame, which is the first frame
// in which a sequence's wait could have ended, and are dropped, as sequences would be, when
// the weapon's object is deactivated.
#include <array>
#include <vector>

#include "firearms/ClonePool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace quarry::firearm {

/// Seconds the muzzle flash shows per shot.
inline constexpr float kMuzzleFlashTime = 0.05f;
/// Spent cases of one template in the scene at once; the oldest is reused beyond that.
inline constexpr int kCasesPerTemplate = 24;

/// Shows a muzzle object for 0.05 s per shot and plays the particle systems under a root.
class MuzzleFlash {
public:
    /// Plays every system on `particles` and its descendants, turns the muzzle to a random
    /// roll and shows it until 0.05 s from now.
    void Flash(const Ref<GameObject>& muzzle, const Ref<GameObject>& particles) {
        if (particles) {
            if (!collected_ || particlesRoot_ != particles) collect(particles);
            for (const Ref<ParticleSystem>& s : systems_)
                if (s) s->Play(false);
        }
        if (!muzzle) return;
        muzzle->transform().SetLocalEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        muzzle->SetActive(true);
        // Overlapping flashes end with the first: the muzzle is dark from the earliest end on.
        if (!pending_) offAt_ = Time::timeAsDouble() + kMuzzleFlashTime;
        pending_ = true;
        muzzle_ = muzzle;
    }
    void Tick() {
        if (pending_ && Time::timeAsDouble() >= offAt_) {
            pending_ = false;
            if (muzzle_) muzzle_->SetActive(false);
        }
    }
    /// The weapon went inactive: a flash cut short does not stay lit.
    void Drop() {
        if (pending_ && muzzle_) muzzle_->SetActive(false);
        pending_ = false;
    }

private:
    void collect(const Ref<GameObject>& root) {
        systems_.clear();
        for (ParticleSystem* s : root->GetComponentsInChildren<ParticleSystem>(true)) systems_.emplace_back(*s);
        particlesRoot_ = root;
        collected_ = true;
    }
    std::vector<Ref<ParticleSystem>> systems_;
    Ref<GameObject> particlesRoot_;
    Ref<GameObject> muzzle_;
    double offAt_ = 0;
    bool pending_ = false;
    bool collected_ = false;
};

/// Spent cases on their way out: each waits its delay, appears at the case position, and one
/// frame later is pushed and spun in its own axes and turned by a random yaw.
class CaseEjector {
public:
    static constexpr int kInFlight = 16;

    /// Queues one case `delay` seconds from now. Beyond kInFlight waiting cases the oldest
    /// wait is cut short (its case appears at once).
    void Eject(float delay) {
        Pending& p = slots_[static_cast<std::size_t>(next_)];
        if (p.stage != Stage::Idle) finishNow(p);
        p = Pending{};
        p.stage = Stage::Waiting;
        p.due = Time::timeAsDouble() + delay;
        next_ = (next_ + 1) % kInFlight;
    }
    /// Advances every waiting case; `weaponLocal` is the weapon's local rotation (the turn
    /// a case takes after its push).
    void Tick(const TemplateRef& shell, const Ref<GameObject>& shellPos, Quaternion weaponLocal) {
        shell_ = shell;
        shellPos_ = shellPos;
        weaponLocal_ = weaponLocal;
        for (Pending& p : slots_) advance(p);
    }
    void Drop() {
        for (Pending& p : slots_) p = Pending{};
    }
    int waiting() const {
        int n = 0;
        for (const Pending& p : slots_) n += p.stage != Stage::Idle ? 1 : 0;
        return n;
    }

private:
    enum class Stage { Idle, Waiting, Pushing };
    struct Pending {
        Stage stage = Stage::Idle;
        double due = 0;
        std::int64_t frame = 0;
        Ref<GameObject> clone;
    };
    void appear(Pending& p) {
        p.stage = Stage::Idle;
        if (!shell_ || !shellPos_) return;
        const Transform& at = shellPos_->transform();
        GameObject& clone = ClonePool::Spawn(shell_, at.position(), at.rotation(), nullptr, kCasesPerTemplate);
        if (auto* body = clone.GetComponent<Rigidbody>()) {
            // A recycled case starts from rest, as a fresh one does.
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
        p.clone = clone;
        p.frame = Time::frameCount();
        p.stage = Stage::Pushing;
    }
    void push(Pending& p) {
        p.stage = Stage::Idle;
        if (!p.clone) return;
        if (auto* body = p.clone->GetComponent<Rigidbody>()) {
            body->AddRelativeForce({60, 70, 0}, ForceMode::Force);
            body->AddRelativeTorque({500, 20, 800}, ForceMode::Force);
        }
        const float r = Random::Range(-90.0f, 90.0f);
        p.clone->transform().SetRotation(weaponLocal_ * Quaternion::AngleAxis(r, Vector3::up()));
        p.clone.reset();
    }
    void advance(Pending& p) {
        if (p.stage == Stage::Waiting && Time::timeAsDouble() >= p.due)
            appear(p);
        else if (p.stage == Stage::Pushing && Time::frameCount() > p.frame)
            push(p);
    }
    void finishNow(Pending& p) {
        if (p.stage == Stage::Waiting) appear(p);
        if (p.stage == Stage::Pushing) push(p);
    }
    std::array<Pending, kInFlight> slots_{};
    int next_ = 0;
    TemplateRef shell_;
    Ref<GameObject> shellPos_;
    Quaternion weaponLocal_;
};

}  // namespace quarry::firearm
