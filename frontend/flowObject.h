#pragma once
// The upgrade workshop: shows the rifle model of the chosen rifle ("Sniper") with the
// scope, muzzle and body colour of its bought levels, previews the next scope or muzzle in
// their views, offers a buy button while a kind has fewer than four levels, and books
// purchases. Levels live in the preference store ("Scope1", "Muzzle2", "bodycolor3", ...).
//
// A level L shows variant min(L, 3) of a part: every part holder has four children and
// every material list four materials.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/prefs/PrefKeys.h"

namespace quarry {

class Material;
class MeshRenderer;

class flowObject final : public Component {
public:
    static void DeclareOperations(Operations<flowObject>& ops) {
        ops.add("scopebool", &flowObject::scopebool);
        ops.add("muzzlebool", &flowObject::muzzlebool);
        ops.add("bodybool", &flowObject::bodybool);
        ops.add("setboolscope", &flowObject::setboolscope);
        ops.add("setboolsilencer", &flowObject::setboolsilencer);
        ops.add("setboolbody", &flowObject::setboolbody);
        ops.add("setboolinfared", &flowObject::setboolinfared);
        ops.add("setdefault", &flowObject::setdefault);
        ops.add("buyscope", &flowObject::buyscope);
        ops.add("buymuzzle", &flowObject::buymuzzle);
        ops.add("buybody", &flowObject::buybody);
    }

    /// Prices of one level, in coins.
    static constexpr int kScopePrice = 200;
    static constexpr int kMuzzlePrice = 300;
    static constexpr int kBodyPrice = 400;
    /// Levels per kind that can be bought; the buy button hides at this level.
    static constexpr int kMaxLevel = 4;
    /// Variants per part holder (children) and per material list.
    static constexpr int kVariants = 4;

    // ----- view state (also settable by the scene) -----
    /// Scope view active.
    bool scope = false;
    /// Muzzle view active.
    bool silencer = false;
    /// Default view: the bought level of every part.
    bool defaultpositon = true;

    // ----- designer values -----
    /// Per rifle (index r - 1) the scope holder; children 0 to 3 are the scope variants.
    std::vector<Ref<GameObject>> gun;
    /// Per rifle the muzzle holder; children 0 to 3 are the muzzle variants.
    std::vector<Ref<GameObject>> gunmuzzle;
    /// Body-colour materials of rifles 1, 2, 3 and 4.
    std::vector<std::shared_ptr<Material>> gunsmat, gunsmat1, gunsmat2, gunsmat3;
    /// Per rifle the body renderer that receives the colour.
    std::vector<Ref<MeshRenderer>> meshrenderer;

    /// A purchase is being booked in the current buy operation.
    bool buybool = false;
    /// The scope tab is chosen.
    bool scopeselect = false;
    /// The muzzle tab is chosen.
    bool muzzle = false;
    /// Body view active.
    bool bodychange = false;
    /// The body tab is chosen.
    bool realybodychange = false;
    /// Buy buttons: scope, muzzle, body colour, and a fourth that is only ever hidden.
    std::vector<Ref<GameObject>> gunonebuybtn;

    /// The views, in order; a later view wins for what two views both touch.
    void Update() override;

    // ----- tabs -----
    void scopebool();
    void muzzlebool();
    void bodybool();
    void setboolscope(bool th);
    void setboolsilencer(bool th);
    void setboolbody(bool th);
    void setboolinfared();
    void setdefault();

    // ----- purchases: one level of the kind for the current rifle -----
    void buyscope();
    void buymuzzle();
    void buybody();

private:
    void buy(const PrefKeyFamily<int>& family, int price);
    /// Shows child `variant` of the holder of rifle r and hides its other variants.
    void showVariant(const std::vector<Ref<GameObject>>& holders, int rifle, int variant, const char* field);
    void putMaterial(int rifle, int index);
    const std::vector<std::shared_ptr<Material>>* materialsOf(int rifle) const;
    void showButton(int index, bool shown);
    void reportOnce(const std::string& message);

    ReportOnce reported_;
};

}  // namespace quarry
