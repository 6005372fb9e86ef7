#pragma once
// The game's sounds by name ("shot", "bolt", "music", ...). Each is synthesised the first
// time it is asked for; a WAV file `<assets>/sounds/<name>.wav` loaded with LoadFolder
// takes its place (and a WAV of a new name adds a sound).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace quarry {

class SoundLibrary {
public:
    /// The sound called `name`: the loaded file if there is one, else the built-in one.
    /// Null, logged once per name, for a name that is neither.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// Names of the built-in sounds (see SynthesisedSoundNames).
    static const std::vector<std::string>& BuiltInNames();
    /// Makes every built-in sound now rather than on first use (start-up).
    static void SynthesiseAll();
    /// Loads every `*.wav` in `<assetsFolder>/sounds`. A file that cannot be read or
    /// decoded is logged and skipped, so the built-in sound stays. A missing folder is
    /// not an error. Returns how many files were loaded.
    static int LoadFolder(const std::filesystem::path& assetsFolder);
    /// Forgets every loaded file (the built-in sounds are kept).
    static void ClearLoaded();
};

}  // namespace quarry
