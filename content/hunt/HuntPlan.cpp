#include "content/hunt/HuntPlan.h"

namespace quarry::hunt_plan {

const std::vector<Species>& AllSpecies() {
    // Sizes are roughly those of the real animals; speeds in metres per second. Every
    // species dies to one normal bullet except the elephant, whose head reaction takes
    // every hit and which needs two.
    using L = Look;
    using R = Reaction;
    static const std::vector<Species> species = {
        {"Dear", L::Stag, {0.5f, 1.2f, 1.6f}, {0.55f, 0.36f, 0.2f}, {0.88f, 0.8f, 0.66f}, 1.6f, 6.0f, 2.0f, false, R::Body, 100, 1},
        {"Deer_Female_prefab", L::Doe, {0.45f, 1.05f, 1.45f}, {0.62f, 0.44f, 0.27f}, {0.92f, 0.85f, 0.72f}, 1.5f, 5.5f, 2.0f, false, R::Body, 100, 1},
        {"Zebra", L::Zebra, {0.6f, 1.35f, 2.2f}, {0.95f, 0.95f, 0.92f}, {0.07f, 0.07f, 0.07f}, 1.7f, 6.0f, 2.5f, false, R::Head, 100, 1},
        {"Cape_buffalo", L::Buffalo, {1.0f, 1.55f, 2.8f}, {0.16f, 0.13f, 0.12f}, {0.26f, 0.22f, 0.2f}, 1.2f, 5.0f, 3.0f, false, R::Body, 100, 1},
        {"Rhinoceros", L::Rhino, {1.3f, 1.7f, 3.4f}, {0.52f, 0.5f, 0.48f}, {0.62f, 0.6f, 0.57f}, 1.0f, 4.5f, 3.5f, false, R::Body, 100, 1},
        {"African_elephant", L::Elephant, {2.0f, 3.0f, 4.6f}, {0.46f, 0.44f, 0.43f}, {0.54f, 0.52f, 0.5f}, 0.9f, 4.0f, 4.0f, false, R::Head, 150, 1},
        {"Cattle_prefab", L::Cattle, {0.8f, 1.4f, 2.3f}, {0.95f, 0.93f, 0.9f}, {0.42f, 0.27f, 0.18f}, 1.0f, 4.5f, 2.5f, false, R::Body, 100, 1},
        {"Ibex_prefab", L::Ibex, {0.45f, 0.95f, 1.35f}, {0.52f, 0.43f, 0.32f}, {0.78f, 0.72f, 0.62f}, 1.4f, 5.5f, 2.0f, false, R::Head, 100, 1},
        {"goat_prefab", L::Goat, {0.4f, 0.8f, 1.1f}, {0.86f, 0.84f, 0.79f}, {0.62f, 0.57f, 0.52f}, 1.2f, 5.0f, 1.8f, false, R::Body, 100, 1},
        {"Iron_age_pig_prefab", L::Pig, {0.5f, 0.8f, 1.3f}, {0.36f, 0.26f, 0.2f}, {0.47f, 0.37f, 0.31f}, 1.1f, 4.5f, 1.8f, false, R::Body, 100, 1},
        {"Wild_rabbit_prefab", L::Rabbit, {0.25f, 0.32f, 0.5f}, {0.56f, 0.49f, 0.41f}, {0.92f, 0.9f, 0.87f}, 1.2f, 4.5f, 1.2f, false, R::Body, 100, 1},
        {"Comodo_dragon", L::Dragon, {0.5f, 0.5f, 2.6f}, {0.34f, 0.35f, 0.26f}, {0.47f, 0.47f, 0.36f}, 0.8f, 3.5f, 2.0f, false, R::Head, 100, 1},
        {"Swan_goose_prefab", L::Goose, {0.35f, 0.8f, 0.75f}, {0.56f, 0.51f, 0.43f}, {0.95f, 0.93f, 0.88f}, 0.9f, 3.5f, 1.5f, false, R::Body, 100, 1},
    };
    return species;
}

const Species* FindSpecies(std::string_view templateName) {
    for (const Species& s : AllSpecies())
        if (s.templateName == templateName) return &s;
    return nullptr;
}

const std::array<Ground, 3>& Grounds() {
    // Three grounds far apart, each on flat open land inside the hills.
    static const std::array<Ground, 3> grounds = {{
        {"Meadow", {0, 0, 140}, 24, 7},
        {"Savanna", {-170, 0, -90}, 26, 7},
        {"Jungle", {170, 0, -90}, 22, 7},
    }};
    return grounds;
}

const std::array<Level, kLevelCount>& Levels() {
    // Each level's rifle looks over its ground from 75 to 90 m out, so the herd roams 50 to
    // 115 m away, inside what every scope reaches. Countdowns leave about 20 s per animal.
    static const std::array<Level, kLevelCount> levels = {{
        {{{"Dear", 1}}, 100, 0, 180, 75},
        {{{"Dear", 2}}, 120, 1, 45, 80},
        {{{"Deer_Female_prefab", 1}, {"Dear", 1}}, 120, 0, 215, 80},
        {{{"Dear", 2}, {"Deer_Female_prefab", 2}}, 160, 0, 145, 80},
        {{{"Cape_buffalo", 5}}, 180, 0, 250, 85},
        {{{"Rhinoceros", 6}}, 200, 1, 80, 85},
        {{{"Zebra", 2}, {"Dear", 2}, {"goat_prefab", 2}, {"Wild_rabbit_prefab", 1}}, 220, 1, 10, 80},
        {{{"Zebra", 2}, {"Cattle_prefab", 2}, {"Ibex_prefab", 2}, {"Swan_goose_prefab", 2}}, 240, 1, 115, 85},
        {{{"Iron_age_pig_prefab", 3}, {"Comodo_dragon", 2}, {"Deer_Female_prefab", 2}, {"goat_prefab", 2}}, 260, 2, 315, 80},
        {{{"African_elephant", 2}, {"Zebra", 2}, {"Cape_buffalo", 2}, {"Rhinoceros", 2}, {"Dear", 2}}, 280, 2, 280, 85},
        {{{"Ibex_prefab", 2}, {"Cattle_prefab", 2}, {"Wild_rabbit_prefab", 2}, {"Swan_goose_prefab", 2}, {"Iron_age_pig_prefab", 3}}, 300, 2, 350, 80},
        {{{"African_elephant", 2}, {"Rhinoceros", 2}, {"Cape_buffalo", 2}, {"Comodo_dragon", 2}, {"Zebra", 2}, {"Dear", 2}}, 320, 2, 245, 90},
    }};
    return levels;
}

int AnimalCount(const Level& level) {
    int n = 0;
    for (const Herd& h : level.herds) n += h.count;
    return n;
}

const std::array<Rifle, kRifleCount>& Rifles() {
    // From the starter rifle to the long-range one: more zoom steps, tighter spread, a
    // bigger clip, a quicker bolt and less kick.
    static const std::array<Rifle, kRifleCount> rifles = {{
        {"Ranger .243", {30, 18, 10}, 60, 2, 5, 0.8f, 1.0f, 2.2f, 0.2f, 10, 1.0f, {0.42f, 0.25f, 0.12f}, {0.2f, 0.2f, 0.22f}, 0.7f, 0.32f},
        {"Tracker .308", {28, 15, 8}, 60, 2, 6, 0.7f, 0.9f, 2.0f, 0.2f, 9, 1.0f, {0.12f, 0.12f, 0.13f}, {0.36f, 0.36f, 0.39f}, 0.75f, 0.36f},
        {"Stalker .300", {25, 12, 6, 4}, 60, 1, 8, 0.6f, 0.8f, 1.8f, 0.2f, 8, 0.9f, {0.33f, 0.37f, 0.22f}, {0.18f, 0.18f, 0.16f}, 0.8f, 0.4f},
        {"Titan .416", {22, 10, 5, 3}, 55, 1, 10, 0.5f, 0.7f, 1.6f, 0.15f, 7, 0.85f, {0.72f, 0.62f, 0.45f}, {0.5f, 0.5f, 0.52f}, 0.9f, 0.45f},
    }};
    return rifles;
}

const Bullets& BulletTuning() {
    // The slow bullet: 80 force units on 2 grams cross 100 m in about 0.07 s of game time,
    // some 3.5 s of real time at the kill shot's 2 percent.
    static const Bullets bullets{850, 1, 100, 50, 5, 0.002f, 0.12f, 0.01f, 0.02f};
    return bullets;
}

const Points& ZonePoints() {
    static const Points points{50, 25, 10};
    return points;
}

const World& WorldPlan() {
    static const World world{{800, 40, 800}, 129, 20240611u, 0.05f, 0.35f, 115, 70,
                             18, 0.75f, 0.12f, 0.4f, 10, 34, 46, 6, 36, 0.03f};
    return world;
}

}  // namespace quarry::hunt_plan
