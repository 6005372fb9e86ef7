/*
 * Folds each object the engine lists into one running 64-bit hash, in list order, so the same
 * objects in another order give another digest.
 */
#include "content/run/RunDigest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/Engine.h"

namespace quarry {
namespace {
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void f(float v) {
        // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but give different
        // digests.
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
};
}  // namespace

std::string RunDigest(const Engine& engine) {
    Fnv fnv;
    for (GameObject* go : engine.AllObjects()) {
        fnv.bytes(go->name.data(), go->name.size());
        bool active = go->activeInHierarchy();
        fnv.bytes(&active, 1);
        Vector3 p = go->transform().position();
        Quaternion q = go->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) fnv.f(v);
    }
    // Sixteen hex digits and the terminator; zero padding keeps the length fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv.h));
    return text;
}

}  // namespace quarry
