#pragma once
// A button that opens and closes a panel.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace quarry {

class justthisbut final : public Component {
public:
    static void DeclareOperations(Operations<justthisbut>& ops) { ops.add("zoompanelopen", &justthisbut::zoompanelopen); }

    Ref<GameObject> zoompanel;

    /// Hides the panel when it is shown in the scene, else shows it.
    void zoompanelopen();
};

}  // namespace quarry
