// Key-downs last the one frame after the press, and claims hold only while their owner is active.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace {

using gm::Input;
using gm::KeyCode;

TEST(Input, AKeyIsDownForTheOneFrameAfterItsPress) {
    Input::Reset();
    gm::Scene scene("test");
    Input::PressKey(KeyCode::Space);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "not before the frame's input step";
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::Reset();
}

// Presses that land between two frames (a slow frame) are taken in order, a new frame each time a
// key repeats or an arrow follows a press, so none is lost and a press never acts before the moves
// typed ahead of it. Presses together (the pad's Start as pause and back) stay together.
TEST(Input, PressesBetweenTwoFramesAreTakenInOrderNoneLost) {
    using K = KeyCode;
    Input::Reset();
    gm::Scene scene("test");
    for (K k : {K::Down, K::Down, K::Return, K::Right, K::Left, K::Pause, K::Escape, K::Up}) Input::PressKey(k);
    const std::vector<std::vector<K>> frames = {
        {K::Down}, {K::Down, K::Return}, {K::Right, K::Left, K::Pause, K::Escape}, {K::Up}, {}};
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        scene.Tick(1.0f / 60);
        for (K k : {K::Down, K::Return, K::Right, K::Left, K::Pause, K::Escape, K::Up})
            EXPECT_EQ(Input::GetKeyDown(k), std::find(frames[f].begin(), frames[f].end(), k) != frames[f].end());
    }
    Input::Reset();
}

TEST(Input, AClaimHoldsWhileItsOwnerIsActiveAndGoesWithIt) {
    Input::Reset();
    gm::Scene scene("test");
    gm::Scene::SetActive(&scene);
    gm::GameObject* popup = scene.CreateObject("Popup");
    gm::Component* owner = popup->AddComponent<gm::Component>();
    Input::Claim(KeyCode::Space, *owner);
    Input::Claim(KeyCode::Space, *owner);
    EXPECT_TRUE(Input::Claimed(KeyCode::Space));
    EXPECT_FALSE(Input::Claimed(KeyCode::None));
    popup->SetActive(false);
    EXPECT_FALSE(Input::Claimed(KeyCode::Space)) << "an inactive owner holds nothing";
    popup->SetActive(true);
    Input::Release(KeyCode::Space, *owner);
    EXPECT_FALSE(Input::Claimed(KeyCode::Space)) << "one release undoes a repeated claim";
    Input::Claim(KeyCode::Space, *owner);
    scene.DestroyImmediate(popup);
    EXPECT_FALSE(Input::Claimed(KeyCode::Space));
    gm::Scene::SetActive(nullptr);
    Input::Reset();
}

} // namespace
