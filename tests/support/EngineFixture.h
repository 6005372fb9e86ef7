#pragma once
// A fresh engine per test, with shared statics back at their program-start values.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace quarry::testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
    }
    ~EngineTest() override {
        engine.reset();
        SharedStatics::ResetAll();
    }
    /// Runs `n` frames of `dt` real seconds each.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->RunFrame(dt);
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace quarry::testing
