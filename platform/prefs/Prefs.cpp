/*
 * Keeps the process's one store in a function-local static, built on first call, so even static
 * initialisers can reach it.
 */
#include "platform/prefs/Prefs.h"

#include "platform/core/Statics.h"

namespace quarry {
namespace {

std::unique_ptr<PrefsStore>& installed() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

}  // namespace

void Prefs::Install(std::unique_ptr<PrefsStore> store) {
    // Assigning destroys the previous store, whose destructor tries its pending writes once more;
    // references from earlier Store() calls then dangle.
    installed() = store ? std::move(store) : PrefsStore::InMemory();
}

PrefsStore& Prefs::Store() {
    auto& store = installed();
    if (!store) store = PrefsStore::InMemory();
    return *store;
}

void Prefs::ResetForTests() {
    installed() = PrefsStore::InMemory();
}

// Tests start from an empty in-memory store.
QUARRY_SHARED_STATICS(Prefs, [] { Prefs::ResetForTests(); });

}  // namespace quarry
