#pragma once
// The thermal view's material helper.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/core/Object.h"

namespace quarry {

class MaterialScript final : public Component {
public:
    static inline Ref<MaterialScript> instance;

    QUARRY_STATICS_RESET(MaterialScript, [] { instance.reset(); });
};

}  // namespace quarry
