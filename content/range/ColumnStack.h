#pragma once
// Lays a weapon bar column's cells out top to bottom: the bar adds its cells under the
// column with no layout of their own, and a column of several rows must not stack them on
// one spot. Runs while the bar is shown and only moves cells when their count changes.
#include "platform/core/Component.h"

namespace quarry {

class ColumnStack final : public Component {
public:
    /// Distance from one cell's top to the next one's (canvas units).
    float spacing = 60;

    void Update() override;

private:
    int laidOut_ = -1;
};

}  // namespace quarry
