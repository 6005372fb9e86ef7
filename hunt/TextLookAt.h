#pragma once
// On a floating text (a zone popup at a hit point): keeps it turned toward the player's
// camera about the vertical axis, and removes it 2 seconds after it appeared.
#include "platform/core/Component.h"
#include "platform/core/ReportOnce.h"

namespace quarry {

class TextLookAt final : public Component {
public:
    static void DeclareOperations(Operations<TextLookAt>& ops) { ops.add("DestoryText", &TextLookAt::DestoryText); }

    /// Game-time seconds a floating text stays.
    static constexpr float kLifetime = 2.0f;

    void LateUpdate() override;
    /// Removes its own object.
    void DestoryText();

private:
    // The first scheduling decides; asking again every frame would only pile up calls.
    bool scheduled_ = false;
    ReportOnce reported_;
};

}  // namespace quarry
