#pragma once
// Switches a glow image on and off from animation events or buttons.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Image;

class foranimglow final : public Component {
public:
    static void DeclareOperations(Operations<foranimglow>& ops) {
        ops.add("opag11", &foranimglow::opag11);
        ops.add("opag", &foranimglow::opag);
    }

    /// The image `opag` switches off.
    Ref<Image> oooteri;

    /// Switches on the image of this object.
    void opag11();
    /// Switches off `oooteri`.
    void opag();
};

}  // namespace quarry
