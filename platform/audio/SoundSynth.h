#pragma once
// The game's default sounds, made from noise, filters and decaying partials when first
// asked for, so the game needs no sound files. Each sound has its own fixed seed: the same
// name gives the same samples on every run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace quarry {

/// Sample rate of the synthesised sounds (Hz).
inline constexpr int kSynthRate = 48000;

/// Names of the sounds SynthesiseSound can make: "shot", "bolt", "reload_start",
/// "reload_end", "dry_click", "case_drop", "hit_flesh", "hit_ground", "footstep",
/// "footstep_heel", "stab", "swish", "pain_1", "pain_2", "explosion", "menu_click",
/// "animal_call", "music".
const std::vector<std::string>& SynthesisedSoundNames();

/// Makes the sound called `name`; null for a name not in the list.
std::shared_ptr<AudioClip> SynthesiseSound(std::string_view name);

}  // namespace quarry
