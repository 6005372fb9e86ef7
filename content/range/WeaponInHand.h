#pragma once
// One look at whichever of the range's thirteen weapons a weapon object carries: the
// weapon classes share no base, so this finds the class on the object once and reads
// the few things the range watches (magazine, reload, melee clip) through it, and sets
// the poses the range holds each weapon at.
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Component;
class GameObject;

class WeaponInHand {
public:
    /// The weapon on `weapon`, or an empty view when it carries none of the thirteen.
    static WeaponInHand Of(GameObject& weapon);

    explicit operator bool() const { return kind_ != nullptr && component_; }
    /// The class's name, as the weapon object is named.
    const char* className() const;
    /// Whole rounds in the magazine, or -1 for a weapon without one (knife, disc cutter).
    int rounds() const;
    int capacity() const;
    /// Whole rounds in reserve, or -1.
    int reserve() const;
    bool reloading() const;
    /// It fires rounds (the knife and the disc cutter strike and cut instead).
    bool shoots() const;
    /// It has a melee strike of its own ("Melee").
    bool hasMelee() const;
    /// Its melee clip is playing.
    bool striking() const;
    /// It has an aim pose ("Aim").
    bool aims() const;
    bool aiming() const;
    /// Sets the hip pose (and the put-away and running poses from it) and the aim pose.
    void place(Vector3 hip, Vector3 aim) const;

    struct Kind;

private:
    const Kind* kind_ = nullptr;
    Ref<Component> component_;
};

}  // namespace quarry
