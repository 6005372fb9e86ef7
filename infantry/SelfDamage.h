#pragma once
// The player's damage display: a health bar fill, a full-screen hit flash, a hit sound,
// and the game-over flag that the hunt reads. A hit lowers the fill; a hit while the bar
// is empty starts the fade to black, and one more once the fade is 70% dark finishes
// the player.
//
// On a player that also carries playercontroller there is one health, the controller's
// hit points: the fill shows them, a hit given here as a fraction of the bar (a
// soldier's shot, the `damage` request) becomes that fraction of maxhitpoints taken off
// them, a "Damage" message (hit points, which the controller takes itself) only flashes,
// and the frame the controller ends the player finishes it here.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"

namespace quarry {

class AudioClip;
class AudioSource;
class Image;
class ScreenFader;
class SniperRigController;
class Texture2D;
class playercontroller;

class SelfDamage final : public Component {
public:
    static void DeclareOperations(Operations<SelfDamage>& ops) { ops.add("Damage", &SelfDamage::onDamageMessage); }

    /// Value given to the movement component's stun by every hit.
    static constexpr float kStun = 10;
    /// Fade opacity from which a hit on an empty bar finishes the player.
    static constexpr float kFinishAlpha = 0.7f;
    /// Size of a hit asked for through `damage`.
    static constexpr float kRequestedHit = 0.3f;

    /// Full-screen hit flash.
    std::shared_ptr<Texture2D> TextureDamage;
    std::shared_ptr<const AudioClip> playerHit;
    /// Health bar: its fill amount (0..1) is the health.
    Ref<Image> healthFill;
    /// Opacity of the hit flash.
    float hitalpha = 0;
    /// A request from outside for a hit of 0.3, served (and cleared) on the next frame.
    bool damage = false;

    /// The player has been finished by damage; cleared when a display starts.
    static inline bool gameOver = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;

    /// A hit of `d` (a fraction of the bar): see the class comment.
    void Damage(float d);

    /// The fade overlay the display darkens (found in the scene unless set).
    Ref<ScreenFader> fader;

private:
    void onDamageMessage(float d);
    void finish();
    void mirrorHitpoints();
    ScreenFader* findFader();

    Ref<SniperRigController> movement_;
    Ref<playercontroller> controller_;
    Ref<AudioSource> audio_;
    bool finished_ = false;
    ReportOnce reported_;

    QUARRY_STATICS_RESET(SelfDamage, [] { gameOver = false; });
};

}  // namespace quarry
