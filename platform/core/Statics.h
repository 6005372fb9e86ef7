#pragma once
// Shared state kept in static fields survives scene loads, as the game relies on.
// Each class with such fields registers how to return them to their program-start
// values, so a test (or a fresh run in the same process) can start clean.
#include <functional>


namespace quarry {

struct SharedStatics {
    /// Registers a reset; returns true so it can initialise a static registrar.
    static bool Register(const char* owner, std::function<void()> reset);
    /// Returns every registered static field to its program-start value.
    static void ResetAll();
};

}  // namespace quarry

/// Place in a .cpp: QUARRY_SHARED_STATICS(Random, [] { ... });
#define QUARRY_SHARED_STATICS(Owner, ...) \
    [[maybe_unused]] static const bool quarry_statics_##Owner = ::quarry::SharedStatics::Register(#Owner, __VA_ARGS__)

/// Place inside a class, after its static fields, so the reset sits beside them and is
/// registered wherever the header is used:
///   static inline int deers = 0;
///   QUARRY_STATICS_RESET(GameManager, [] { deers = 0; });
#define QUARRY_STATICS_RESET(Owner, ...) \
    static inline const bool quarry_statics_registered_ = ::quarry::SharedStatics::Register(#Owner, __VA_ARGS__)
