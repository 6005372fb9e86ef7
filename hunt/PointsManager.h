#pragma once
// Scores hit zones into the lifetime score and shows the points popups.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace quarry {

class PointsManager final : public Component {
public:
    static void DeclareOperations(Operations<PointsManager>& ops) {
        ops.add("HeadShootPoints", &PointsManager::HeadShootPoints);
        ops.add("BodyShootPoints", &PointsManager::BodyShootPoints);
        ops.add("LegShootPoints", &PointsManager::LegShootPoints);
        ops.add("DisableObj", &PointsManager::DisableObj);
    }

    static inline Ref<PointsManager> Instance;

    QUARRY_STATICS_RESET(PointsManager, [] { Instance.reset(); });

    // ----- designer values -----
    /// Points popups: child 0 is the picture of the animal part, child 2 the points text;
    /// each has an animator with the state "PointsAnim".
    Ref<GameObject> HeadShoot, BodyShoot, LegShoot;
    /// Pictures for the popups.
    std::shared_ptr<Sprite> DeerHead, DeerBody, DeerLeg;
    /// Points per zone.
    int HeadShootPoint = 0, BodyShootPoint = 0, LegShootPoint = 0;

    /// Seconds a popup stays up.
    static constexpr float kPopupSeconds = 1.0f;

    void Awake() override;
    /// Each popup's text shows its zone's points.
    void Start() override;

    /// Scores a zone; `name` is the struck animal's clone name (empty from the slow bullet).
    void HeadShootPoints(const std::string& name);
    void BodyShootPoints(const std::string& name);
    void LegShootPoints(const std::string& name);

    /// Sets the popup picture for a recognised animal; any other name leaves it unchanged.
    void ShowHeadImage(std::string_view name, Image* image);
    void ShowBodyImage(std::string_view name, Image* image);
    void ShowLegImage(std::string_view name, Image* image);

    /// Hides the three popups.
    void DisableObj();

    /// Whether a clone name gets a popup picture.
    static bool ShowsPicture(std::string_view animalName);

private:
    void score(int points, GameObject* popup, bool animate, void (PointsManager::*show)(std::string_view, Image*),
               const std::string& name);
};

}  // namespace quarry
