#pragma once
#include <gtest/gtest.h>

namespace gm::test {

// Puts the engine's process-wide state back to a fresh start, as a new process would have it: no
// active scene, nothing queued for the main thread, an empty in-memory preference store, default
// settings, clocks at zero, no input held, the default screen.
void ResetEngineGlobals();

// A fresh, empty in-memory preference store in place of the one in use.
void UseMemoryPrefs();

// A fixture that starts every test with ResetEngineGlobals() and resets them again once the test is
// over. Both happen in its constructor and destructor, so a derived fixture's members (its scene, say)
// are made after the first reset and gone before the second, and its own SetUp/TearDown need not
// call up.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { ResetEngineGlobals(); }
    ~EngineTest() override { ResetEngineGlobals(); }
};

} // namespace gm::test
