// Every scene and template the game ships builds without a load error.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/content/BuildPaths.h"

TEST(ShippedContent, EveryFileLoads) {
    gm::Resources::SetContentRoot(gm::build::SourceContent());
    auto problems = gm::ContentLoader::Validate();
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// A misspelt event name would leave a boss that never releases its attack.
TEST(ShippedContent, EveryAnimationEventIsAnswered) {
    gm::Resources::SetContentRoot(gm::build::SourceContent());
    for (const auto& p : gm::AnimatorController::UnregisteredEvents()) ADD_FAILURE() << p;
}
