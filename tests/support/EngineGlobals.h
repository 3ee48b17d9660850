#pragma once
#include <gtest/gtest.h>

namespace gm::test {

// Puts the engine's process-wide state back to a fresh start, as a new process would have it: no
// active scene, nothing queued for the main thread, an empty in-memory preference store, default
// settings, clocks at zero, no input held, the default screen.
void ResetEngineGlobals();

// A fixture that starts and ends every test with ResetEngineGlobals(); a derived fixture that
// overrides SetUp/TearDown calls these first/last.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineGlobals(); }
    void TearDown() override { ResetEngineGlobals(); }
};

} // namespace gm::test
