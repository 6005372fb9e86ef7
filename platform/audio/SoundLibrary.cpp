/*
 * Keeps two name-to-clip maps in one shared store and answers lookups from loaded files first,
 * then from synthesised sounds. Get fills the synthesised map as names are asked for, and
 * SynthesiseAll fills it early by going through Get. LoadFolder writes only to the loaded map, so
 * clearing that map brings the synthesised sounds back.
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"

namespace quarry {

namespace {
// The std::less<> comparators let find take a string_view without building a std::string.
struct Store {
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> builtIn;  // made on demand, kept
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> loaded;
    ReportOnce reported;
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

// The synthesised clips are left alone: their recipes use fixed seeds, so making them again would
// give the same sounds.
QUARRY_SHARED_STATICS(SoundLibrary, [] {
    TheStore().loaded.clear();
    TheStore().reported.Clear();
});

const std::vector<std::string>& SoundLibrary::BuiltInNames() { return SynthesisedSoundNames(); }

std::shared_ptr<const AudioClip> SoundLibrary::Get(std::string_view name) {
    Store& store = TheStore();
    if (auto it = store.loaded.find(name); it != store.loaded.end()) return it->second;
    if (auto it = store.builtIn.find(name); it != store.builtIn.end()) return it->second;
    if (auto made = SynthesiseSound(name)) {
        store.builtIn.emplace(std::string(name), made);
        return made;
    }
    if (store.reported.First(name)) Debug::LogError(Concat("no sound named '", name, "'"));
    return nullptr;
}

void SoundLibrary::SynthesiseAll() {
    // A name that already has a loaded file is answered from it, so nothing is synthesised for it
    // here.
    for (const std::string& name : BuiltInNames()) Get(name);
}

int SoundLibrary::LoadFolder(const std::filesystem::path& assetsFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = assetsFolder / "sounds";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav" && it->is_regular_file(ec)) files.push_back(it->path());
    // A walk cut short by an error still goes on to load the files gathered so far.
    if (ec) Debug::LogWarning(Concat("sounds folder '", folder.string(), "': ", ec.message()));
    std::sort(files.begin(), files.end());  // same order, and the same log, on every machine

    int count = 0;
    for (const fs::path& file : files) {
        std::string error;
        if (auto clip = LoadWavFile(file, error)) {
            // The stem is the key, so shot.wav answers Get("shot"). Loading again replaces the
            // entry, while holders of the earlier shared_ptr keep their clip alive.
            TheStore().loaded[file.stem().string()] = std::move(clip);
            ++count;
        } else {
            const auto& names = BuiltInNames();
            bool builtIn = std::find(names.begin(), names.end(), file.stem().string()) != names.end();
            Debug::LogWarning(Concat("sound file '", file.string(), "' refused: ", error,
                                     builtIn ? "; keeping the built-in sound" : ""));
        }
    }
    return count;
}

void SoundLibrary::ClearLoaded() { TheStore().loaded.clear(); }

}  // namespace quarry
