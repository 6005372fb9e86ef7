#pragma once
// A launched rocket: pushes itself forward every frame, explodes on its first contact with
// anything (the explosion object does the push and the damage), and is removed after
// `waitTime` seconds if it meets nothing.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class rocket final : public Component {
public:
    /// Forward force added every frame, in its own axes.
    float speed = 100;
    /// Cloned where the rocket hits (normally carries explosionForce).
    TemplateRef explosion;
    /// Lifetime in seconds if it hits nothing.
    float waitTime = 5;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision&) override;

private:
    bool exploded_ = false;
};

}  // namespace quarry
