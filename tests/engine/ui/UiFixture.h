#pragma once
// A scene with an overlay canvas on the headless 540 x 960 screen, and helpers to hang nodes under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/EngineGlobals.h"

namespace gm::test {

class UiTest : public EngineTest {
protected:
    UiTest() {
        Scene::SetActive(&scene);
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A node with a layout rectangle; centred and anchored at the middle unless told otherwise.
    RectTransform* Node(const std::string& name, const Vec2& position, const Vec2& size, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    // The same with an image that catches pointers.
    Image* Picture(const std::string& name, const Vec2& position, const Vec2& size, GameObject* parent = nullptr) {
        return Node(name, position, size, parent)->gameObject()->AddComponent<Image>();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60);
    }
    EventSystem& input() { return scene.Service<EventSystem>(); }

    Scene scene{"UiTest"};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

inline ::testing::AssertionResult SameRect(const Rect& a, const Rect& b, float tolerance = 1e-3f) {
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.width - b.width) <= tolerance &&
        std::abs(a.height - b.height) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

} // namespace gm::test
