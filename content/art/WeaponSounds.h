#pragma once
// The firearm family's own synthesised sounds, one voice per weapon: a shot's crack and
// boom sized to the weapon (pistol, rifle, shotgun, machine gun, sniper rifle, launcher),
// the launcher's rocket whoosh, and the loops of the continuous weapons (the coil gun's hum,
// the flame thrower's roar, the disc cutter's whine). Made once per name, from a fixed seed,
// so every run sounds the same.
#include <memory>
#include <string_view>
#include <vector>

namespace quarry {

class AudioClip;

struct WeaponSounds {
    /// The names Get knows: "pistol_shot", "rifle_shot", "shotgun_shot", "lmg_shot",
    /// "sniper_shot", "launcher_thump", "rocket_whoosh", "coil_hum", "flame_roar", "disc_whine".
    static const std::vector<std::string_view>& Names();
    /// The sound called `name` ("weapon.<name>"), or null for a name it does not know.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
};

}  // namespace quarry
