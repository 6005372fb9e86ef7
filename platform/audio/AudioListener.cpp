/*
 * Holds the global volumes and the pause flag, and multiplies the volumes into one gain per sound
 * group. Setters keep the old value when given a non-finite one and clamp the rest, so the product
 * also stays within 0 to 1. AudioMixer reads gains and pause once per block, so a change is heard
 * from the next Mix call.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Statics.h"

namespace quarry {

namespace {
float g_volume = 1;
float g_settingsVolume = 1;
float g_groupVolume[kSoundGroupCount] = {1, 1};
bool g_pause = false;

bool usable(float v, const char* what) {
    if (std::isfinite(v)) return true;
    Debug::LogError(Concat("AudioListener ", what, " ", v, " refused"));
    return false;
}

std::size_t indexOf(SoundGroup group) {
    auto i = static_cast<std::size_t>(group);
    // A value outside the known groups shares slot 0, which keeps the index inside the array.
    return i < kSoundGroupCount ? i : 0;
}
}  // namespace

// These values must match the initialisers above.
QUARRY_SHARED_STATICS(AudioListener, [] {
    g_volume = 1;
    g_settingsVolume = 1;
    for (float& v : g_groupVolume) v = 1;
    g_pause = false;
});

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError(Concat("AudioListener volume ", v, " refused"));
        return;
    }
    g_volume = Mathf::Clamp01(v);
}

float AudioListener::settingsVolume() { return g_settingsVolume; }

void AudioListener::SetSettingsVolume(float v) {
    if (usable(v, "settings volume")) g_settingsVolume = Mathf::Clamp01(v);
}

float AudioListener::groupVolume(SoundGroup group) { return g_groupVolume[indexOf(group)]; }

void AudioListener::SetGroupVolume(SoundGroup group, float v) {
    if (usable(v, "group volume")) g_groupVolume[indexOf(group)] = Mathf::Clamp01(v);
}

float AudioListener::gain(SoundGroup group) { return g_volume * g_settingsVolume * groupVolume(group); }

bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool on) { g_pause = on; }

}  // namespace quarry
