#pragma once
#include "tests/support/ScratchDir.h"

namespace quarry::prefstest {
/// Scratch folders of the preference tests ("quarry-prefs-<pid>-<n>").
class ScratchDir : public quarry::testing::ScratchDir {
public:
    ScratchDir() : quarry::testing::ScratchDir("quarry-prefs") {}
};
}  // namespace quarry::prefstest
