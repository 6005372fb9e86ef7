#pragma once
// Weapon-owned timers and emitter sets of the firearm variants, so that a weapon firing
// every frame allocates nothing: the action stroke after a shot (bolt or pump), and the
// particle systems that a continuous weapon switches on and off.
#include <vector>

#include "infantry/WeaponContacts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace quarry::firearm {

/// The shot sequence of a bolt or pump gun after its shot clip: when the magazine held 2
/// or more before the shot, the stroke (sound, clip, a case) follows the shot clip and
/// aiming is off for the stroke's length. Ticked at the start of the weapon's frame.
class ActionStroke {
public:
    /// The shot clip of `shotLength` seconds started; `stroke`: a cartridge is left to chamber.
    void Start(float shotLength, bool stroke) {
        stage_ = stroke ? Stage::AfterShot : Stage::Idle;
        due_ = Time::timeAsDouble() + shotLength;
    }
    template <typename W>
    void Tick(W& w, const weapon::ClipRef& clip, const std::shared_ptr<const AudioClip>& sound) {
        if (stage_ == Stage::Idle || Time::timeAsDouble() < due_) return;
        if (stage_ == Stage::Stroking) {
            w.canaim = true;
            stage_ = Stage::Idle;
            return;
        }
        if (w.myAudioSource) {
            w.myAudioSource->clip = sound;
            w.myAudioSource->Play();
        }
        w.canaim = false;
        weapon::Play(*w.myanimation, clip);
        w.ejectshell(w.shellejectdelay);
        due_ = Time::timeAsDouble() + (clip ? clip->length() : 0.0f);
        stage_ = Stage::Stroking;
    }
    /// The weapon went inactive: the sequence is dropped (becoming ready sets aiming again).
    void Drop() { stage_ = Stage::Idle; }
    bool stroking() const { return stage_ == Stage::Stroking; }

private:
    enum class Stage { Idle, AfterShot, Stroking };
    Stage stage_ = Stage::Idle;
    double due_ = 0;
};

/// The particle systems on a root and its descendants, found once per root, given an
/// emission rate every frame.
class Emitters {
public:
    void Rate(const Ref<GameObject>& root, float perSecond) {
        if (!root) return;
        if (root_ != root || !collected_) {
            systems_.clear();
            for (ParticleSystem* s : root->GetComponentsInChildren<ParticleSystem>(true)) systems_.emplace_back(*s);
            root_ = root;
            collected_ = true;
        }
        for (const Ref<ParticleSystem>& s : systems_) {
            if (!s) continue;
            s->emission.rateOverTime = perSecond;
            if (perSecond > 0 && !s->isPlaying()) s->Play(false);
        }
    }

private:
    std::vector<Ref<ParticleSystem>> systems_;
    Ref<GameObject> root_;
    bool collected_ = false;
};

}  // namespace quarry::firearm
