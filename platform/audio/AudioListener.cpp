#include "platform/audio/AudioListener.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Statics.h"

namespace quarry {

namespace {
float g_volume = 1;
bool g_pause = false;
}  // namespace

QUARRY_SHARED_STATICS(AudioListener, [] {
    g_volume = 1;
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

bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool on) { g_pause = on; }

}  // namespace quarry
