/*
 * Writes the store's text for a key into the Text component on the same object. Awake and Start
 * write it if their flags say so, and Start also registers the label so that the store can call
 * setText again after a language change.
 */
#include "ui/LocalisedText.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/LanguageTexts.h"

namespace gunman {

GM_REGISTER_COMPONENT(LocalisedText)

void LocalisedText::Describe(gm::Fields& f) {
    f.Field("key", key).Field("typeText", typeText).Field("stateCap", stateCap);
    f.Field("setOnStart", setOnStart).Field("setOnAwake", setOnAwake);
}

void LocalisedText::Awake() {
    if (setOnAwake) setText();
}

void LocalisedText::Start() {
    if (setOnStart) setText();
    LanguageTexts::Instance().Register(*this);
    registered_ = true;
}

void LocalisedText::OnDestroy() {
    // A label destroyed before its Start was never registered, so it must not warn.
    if (registered_ && !LanguageTexts::Instance().Unregister(*this))
        gm::Log::Warning("TextMutil: " + gameObject()->name + " was not in the text store's list");
}

bool LocalisedText::setText(const std::string& newKey) {
    key = newKey;
    return setText();
}

bool LocalisedText::setText() {
    if (key.empty()) return false;
    if (typeText != TypeText::Text_UI && typeText != TypeText::Text_Mesh_pro_ui && typeText != TypeText::Text_Mesh_pro)
        return true;
    gm::Text* label = gameObject()->GetComponent<gm::Text>();
    if (!label) return false;
    // Kept once, before the first overwrite; later it would pick up a translation instead of the
    // label's own text.
    if (!ownTextKept_) {
        ownText_ = label->text;
        ownTextKept_ = true;
    }
    label->text = LanguageTexts::Instance().getStringWithKey(key, stateCap, ownText_);
    return true;
}

} // namespace gunman
