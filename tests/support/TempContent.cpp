/*
 * Switches the engine's content root to a temporary folder, then back, dropping cached resources.
 */
#include "support/TempContent.h"

#include "engine/content/Resources.h"

namespace gm::test {

TempContent::TempContent() { Resources::SetContentRoot(dir_.Path()); }

TempContent::~TempContent() {
    Resources::SetContentRoot(Resources::DefaultContentRoot());
    Resources::ClearCache();
}

} // namespace gm::test
