// The model of a canvas node: handed to the canvas model when enabled, taken back when disabled, and
// nothing but a warning without a mesh or a material.
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/UIModel.h"
#include "ui/UIMeshRenderer.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

// This test has no fixture, so it installs the content and sets the active scene itself. Each row
// builds a fresh node, enables it, and checks either the warning or the model that was handed
// over.
TEST(UIMeshRenderer, HandsItsMeshToTheCanvasModelOnlyWithAMeshAndAMaterial) {
    gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
    std::string error;
    ASSERT_TRUE(gm::ContentLoader::Install(error)) << error;
    gm::Scene scene("test");
    gm::Scene::SetActive(&scene);
    const gm::ModelRef gun(gm::Model::Load("Model/Weapon/Sniper"));
    ASSERT_TRUE(gun);
    // With both missing, only the mesh is named, so the mesh is checked before the material.
    struct Case {
        bool mesh, material;
        const char* warning;
    } cases[] = {{false, true, "Mesh is null."}, {true, false, "Material is null."}, {false, false, "Mesh is null."},
                 {true, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh ? "mesh" : "-") + (c.material ? " material" : " -"));
        gm::GameObject* node = scene.CreateObject("Preview");
        // The node stays inactive while its components are added and filled in, so enabling
        // happens once, at SetActive(true), with all fields set and the log already being
        // captured.
        node->SetActive(false);
        node->AddComponent<gm::RectTransform>();
        auto* canvasModel = node->AddComponent<gm::UIModel>();
        canvasModel->model = gun;  // whatever it showed before is cleared
        auto* r = node->AddComponent<UIMeshRenderer>();
        if (c.mesh) r->mesh = gun;
        r->material.set = c.material;
        r->material.color = gm::Color(0.5f, 1, 1, 1);
        r->scale = 1.4f;
        gm::test::LogCapture log;
        node->SetActive(true);
        if (c.warning) {
            EXPECT_TRUE(log.HasLine(c.warning));
            EXPECT_FALSE(canvasModel->model);
            // The scale of 1.4 is applied only together with a model; after a warning the node
            // keeps its own.
            EXPECT_EQ(node->transform().localScale(), gm::Vec3(1));
        } else {
            EXPECT_EQ(canvasModel->model, gun);
            EXPECT_EQ(canvasModel->tint, gm::Color(0.5f, 1, 1, 1));
            EXPECT_EQ(node->transform().localScale(), gm::Vec3(1.4f));
            node->SetActive(false);
            EXPECT_FALSE(canvasModel->model) << "disabled: cleared";
        }
        scene.DestroyImmediate(node);
    }
    // The scene is a local variable, so the global pointer must be cleared before it is destroyed.
    gm::Scene::SetActive(nullptr);
}

} // namespace
