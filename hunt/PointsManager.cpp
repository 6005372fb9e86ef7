/*
 * Adds a zone's points to the stored lifetime score and shows that zone's popup for a short time.
 * The three public scoring methods differ only in the points, popup, picture method and animation
 * flag they hand to score, which does the work. Awake registers the instance through which bullets
 * reach it, and Start fills in the popup texts.
 */
#include "hunt/PointsManager.h"

#include <array>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/ui/Text.h"

namespace quarry {

namespace {

// These indexes follow the child order of the popup objects, so reordering those children breaks
// the lookup.
constexpr int kPictureChild = 0;
constexpr int kPointsTextChild = 2;

/// Animal clone names the popup picture knows. The goose is known but has no picture.
constexpr std::array<std::string_view, 12> kPictured = {
    "Zebra(Clone)",          "Cape_buffalo(Clone)",     "Deer_Female_prefab(Clone)", "Cattle_prefab(Clone)",
    "Ibex_prefab(Clone)",    "Wild_rabbit_prefab(Clone)", "African_elephant(Clone)",  "Dear(Clone)",
    "Rhinoceros(Clone)",     "Comodo_dragon(Clone)",    "goat_prefab(Clone)",        "Iron_age_pig_prefab(Clone)",
};

// Gives null for a missing popup, child or component, so callers need a single check.
template <typename T>
T* childComponent(GameObject* popup, int index) {
    if (!popup) return nullptr;
    Transform* t = popup->transform().GetChild(index);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

void showPoints(GameObject* popup, int points) {
    if (Text* text = childComponent<Text>(popup, kPointsTextChild)) text->text = std::to_string(points);
}

}  // namespace

// Compares the whole name, including the "(Clone)" ending, so "Zebra" alone is not recognised.
bool PointsManager::ShowsPicture(std::string_view animalName) {
    for (std::string_view known : kPictured)
        if (known == animalName) return true;
    return false;
}

void PointsManager::Awake() { Instance = *this; }

// The texts are written once here; changing a point value later alters the score but not the
// number shown.
void PointsManager::Start() {
    showPoints(HeadShoot.get(), HeadShootPoint);
    showPoints(BodyShoot.get(), BodyShootPoint);
    showPoints(LegShoot.get(), LegShootPoint);
}

// With 100 stored and 50 points scored, 150 is saved before the popup is looked at, so a missing
// popup costs only the display.
void PointsManager::score(int points, GameObject* popup, bool animate,
                          void (PointsManager::*show)(std::string_view, Image*), const std::string& name) {
    // The lifetime score is written on every scoring hit, whatever the level's outcome.
    PrefKeys::TotalScore.Set(PrefKeys::TotalScore.Get() + points);
    if (popup) {
        popup->SetActive(true);
        (this->*show)(name, childComponent<Image>(popup, kPictureChild));
        // Head shots pass false here, so this call starts the animation for body and leg popups
        // only.
        if (animate) {
            if (Animator* animator = popup->GetComponent<Animator>()) animator->Play("PointsAnim");
        }
    } else {
        Debug::LogError("PointsManager: a points popup is missing");
    }
    // The string has to match the name registered in DeclareOperations.
    Invoke("DisableObj", kPopupSeconds);
}

void PointsManager::HeadShootPoints(const std::string& name) {
    score(HeadShootPoint, HeadShoot.get(), false, &PointsManager::ShowHeadImage, name);
}
void PointsManager::BodyShootPoints(const std::string& name) {
    score(BodyShootPoint, BodyShoot.get(), true, &PointsManager::ShowBodyImage, name);
}
void PointsManager::LegShootPoints(const std::string& name) {
    score(LegShootPoint, LegShoot.get(), true, &PointsManager::ShowLegImage, name);
}

// The name only decides whether the picture is set; every recognised animal gets the same head
// sprite.
void PointsManager::ShowHeadImage(std::string_view name, Image* image) {
    if (image && ShowsPicture(name)) image->sprite = DeerHead;
}
void PointsManager::ShowBodyImage(std::string_view name, Image* image) {
    if (image && ShowsPicture(name)) image->sprite = DeerBody;
}
void PointsManager::ShowLegImage(std::string_view name, Image* image) {
    if (image && ShowsPicture(name)) image->sprite = DeerLeg;
}

void PointsManager::DisableObj() {
    for (GameObject* popup : {HeadShoot.get(), BodyShoot.get(), LegShoot.get()})
        if (popup) popup->SetActive(false);
}

}  // namespace quarry
