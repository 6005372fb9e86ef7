#pragma once
// The preference store as game code reaches it: one store for the whole process.
// The app installs the file-backed store at start-up; until then (and in tests) the
// values live in memory only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsStore.h"

namespace quarry {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, const std::string& defaultValue = std::string()) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }

    /// Replaces the process-wide store; a null store stands for a fresh memory-only one.
    static void Install(std::unique_ptr<PrefsStore> store);
    /// The installed store, created memory-only on first use if none was installed.
    static PrefsStore& Store();
    /// A fresh, empty memory-only store, so each test starts from a first run.
    static void ResetForTests();
};

}  // namespace quarry
