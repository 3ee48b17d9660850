#include "engine/ui/FocusScope.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(FocusScope)

void FocusScope::Describe(Fields& f) { f.Field("defaultButton", defaultButton).Field("cancelButton", cancelButton); }

} // namespace gm
