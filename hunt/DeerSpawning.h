#pragma once
// An animal's spawn spot inside a level's content: clones the animal when the content is
// switched on and hands it to the level manager's list.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace quarry {

class DeerSpawning final : public Component {
public:
    /// The animal template to clone.
    TemplateRef deerInstance;
    /// The parent the clone is created under (it is detached right after).
    Ref<Transform> animalSpawner;

    void Awake() override;
};

}  // namespace quarry
