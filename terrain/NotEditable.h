#pragma once
// Marks an object whose placement is fixed: hidden from property views, and put back at
// the origin (no rotation, unit scale) whenever a scene editor draws it selected.
#include "platform/core/Component.h"

namespace quarry {

class NotEditable final : public Component {
public:
    void OnEnable() override { hiddenFromEditor_ = true; }
    /// Whether property views should leave this object's transform and this component out.
    bool hiddenFromEditor() const { return hiddenFromEditor_; }
    /// For a scene editor, when it draws the object as selected.
    void OnDrawSelected();

private:
    bool hiddenFromEditor_ = false;
};

}  // namespace quarry
