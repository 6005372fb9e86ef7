/*
 * Shows the player's health and hits, and decides when the player is finished. Which components
 * Awake finds selects the mode: with a playercontroller, hits are passed to it and the bar only
 * mirrors its points; without one, the fill amount itself is the health. Every accepted hit sets
 * hitalpha to 1, and OnGUI fades it out again.
 */
#include "infantry/SelfDamage.h"

#include <cmath>

#include "infantry/playercontroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/Screen.h"
#include "platform/services/Handheld.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenFader.h"

namespace quarry {

void SelfDamage::Awake() {
    movement_ = GetComponent<SniperRigController>();
    controller_ = GetComponent<playercontroller>();
    audio_ = GetComponent<AudioSource>();
}

void SelfDamage::Start() { gameOver = false; }

ScreenFader* SelfDamage::findFader() {
    if (!fader) fader = FindObjectOfType<ScreenFader>();
    if (!fader && reported_.First("no fader"))
        Debug::LogWarning(Concat("SelfDamage on '", gameObject().name,
                                 "': no fade overlay in the scene; the player can go down but not be finished"));
    return fader.get();
}

void SelfDamage::Update() {
    if (damage) {
        Damage(kRequestedHit);
        damage = false;
    }
    if (controller_) mirrorHitpoints();
}

void SelfDamage::LateUpdate() {
    // The controller ends the player in its own update (the object goes at the end of
    // the frame, and regeneration may already have lifted the points above 0 again).
    if (controller_ && !finished_ && (controller_->hitpoints <= 0 || gameObject().destroying())) finish();
    // A second mirror after Update shows hits the controller took later in the same frame.
    if (controller_) mirrorHitpoints();
}

void SelfDamage::mirrorHitpoints() {
    if (!healthFill) return;
    const float full = controller_->maxhitpoints;
    // A maximum of 0 or less shows an empty bar and avoids the division.
    healthFill->SetFillAmount(full > 0 ? Mathf::Clamp01(controller_->hitpoints / full) : 0.0f);
}

// finished_ keeps LateUpdate from running this again. Here gameOver is set at once, without
// waiting for the fade or needing an overlay.
void SelfDamage::finish() {
    finished_ = true;
    if (ScreenFader* overlay = findFader()) overlay->FadeToBlack();
    gameOver = true;
    Handheld::Vibrate();
}

// The unit of d depends on the mode: hit points beside a controller, otherwise a fraction of the
// bar.
void SelfDamage::onDamageMessage(float d) {
    // The controller beside this display takes the message's hit points itself.
    if (controller_) {
        if (std::isfinite(d)) hitalpha = 1;
        return;
    }
    Damage(d);
}

void SelfDamage::Damage(float d) {
    if (!std::isfinite(d)) {
        if (reported_.First("bad damage")) Debug::LogError(Concat("SelfDamage: refused damage ", d));
        return;
    }
    if (playercontroller* pc = controller_.get()) {
        // A hit of 0.3 with maxhitpoints 100 takes 30 points; a controller already at 0 is not hit
        // again.
        if (pc->hitpoints > 0) pc->Damage(d * pc->maxhitpoints);
        mirrorHitpoints();
        hitalpha = 1;
        return;
    }

    const float fill = healthFill ? healthFill->fillAmount() : 0.0f;
    if (!healthFill && reported_.First("no fill"))
        Debug::LogWarning(Concat("SelfDamage on '", gameObject().name, "': no health bar (healthFill); counted as empty"));
    // From a full bar, hits of 0.3 leave about 0.7, 0.4 and 0.1, and the fourth empties it; only
    // the fifth gets here and starts the fade.
    if (fill <= 0) {
        // Down: the screen darkens, and a hit once it is dark enough finishes the player.
        ScreenFader* overlay = findFader();
        if (overlay) overlay->FadeToBlack();
        if (movement_) movement_->stun = kStun;
        if (overlay && overlay->alpha() >= kFinishAlpha) {
            gameOver = true;
            Handheld::Vibrate();
        }
    } else if (SniperRigController* move = movement_.get()) {
        move->stun = kStun;
        if (audio_ && playerHit) audio_->PlayOneShot(playerHit);
        // healthFill needs no test here: a fill above 0 can only have come from an existing bar.
        healthFill->SetFillAmount(fill - d);
    }
    hitalpha = 1;
}

void SelfDamage::OnGUI() {
    // Loses 1% per call, not per second: 1, 0.99, 0.9801, and about 0.37 after 100 calls.
    hitalpha += (0 - hitalpha) / 100;
    GUI::color = Color(1, 1, 1, hitalpha);
    if (TextureDamage)
        GUI::DrawTexture(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                         TextureDamage.get());
}

}  // namespace quarry
