#include "content/range/RangePause.h"

#include "content/settings/SettingsScreen.h"
#include "infantry/LookPointer.h"
#include "infantry/camerarotate.h"
#include "infantry/playerrotate.h"
#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"

namespace quarry {

bool RangePause::endPanelUp() const {
    for (const Ref<GameObject>& end : endPanels)
        if (end && end->activeSelf()) return true;
    return false;
}

bool RangePause::playerGone() const {
    const GameObject* body = player.get();
    return !body || body->destroying();
}

bool RangePause::canOpen() const {
    return !open_ && !playerGone() && !endPanelUp() && !(settings && settings->isOpen());
}

void RangePause::Update() {
    if (!open_) {
        if (Input::GetKeyDown(KeyCode::Escape) && canOpen()) Open();
        return;
    }
    if (playerGone() || endPanelUp()) {
        giveWay();
        return;
    }
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    if (Input::GetKeyDown(KeyCode::Escape)) Resume();
}

void RangePause::LateUpdate() {
    // After every update of the frame: the key that closed the panel is not seen again, and a
    // click on RESUME is not taken for a shot.
    if (!releasePending_ || Input::GetButton("Fire1")) return;
    releasePending_ = false;
    for (const Ref<Component>& c : held_)
        if (Component* comp = c.get()) comp->SetEnabled(true);
    held_.clear();
}

void RangePause::holdControls() {
    std::vector<Ref<Component>> list = controls;
    if (const weaponselector* s = selector.get())
        for (const Ref<GameObject>& weapon : s->Weapons) {
            if (!weapon || !weapon->activeInHierarchy()) continue;
            for (const auto& c : weapon->components())
                if ((c->hooks() & kHookUpdate) && !dynamic_cast<Animation*>(c.get()) && !dynamic_cast<AudioSource*>(c.get()))
                    list.emplace_back(*c);
        }
    for (const Ref<Component>& c : list) {
        Component* comp = c.get();
        if (!comp || !comp->enabled()) continue;
        comp->SetEnabled(false);
        held_.push_back(c);
    }
}

void RangePause::Open() {
    if (!canOpen()) return;
    open_ = true;
    if (!panel && buildPanel) buildPanel(*this);
    // Controls still held from a resume whose click has not let go stay in the list.
    releasePending_ = false;
    if (panel) panel->SetActive(true);
    Time::SetTimeScale(0);
    holdControls();
    // As the Escape that opened it: the pointer is released, and captured again on resume.
    if (playerrotate* y = yaw.get()) y->stop = true;
    if (camerarotate* p = pitch.get()) p->stop = true;
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

void RangePause::Resume() {
    if (!open_) return;
    open_ = false;
    if (panel) panel->SetActive(false);
    Time::SetTimeScale(1);
    if (playerrotate* y = yaw.get()) y->stop = false;
    if (camerarotate* p = pitch.get()) p->stop = false;
    look::ApplyPointer(false);
    releasePending_ = true;
}

void RangePause::giveWay() {
    open_ = false;
    if (panel) panel->SetActive(false);
    // An end panel keeps the world stopped itself; a death needs the clock for its fall.
    if (!endPanelUp()) Time::SetTimeScale(1);
    releasePending_ = true;
}

void RangePause::OpenSettings() {
    if (open_ && settings) settings->Open();
}

void RangePause::Home() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(menuScene);
}

}  // namespace quarry
