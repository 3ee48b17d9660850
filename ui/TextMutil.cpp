/*
 * Fetches a localised text from MutilLanguage and writes it to the gm::Text on the same node, at
 * Awake, at Start or on a direct call. Start also registers the component with the store, and
 * OnDestroy takes it off again.
 */
#include "ui/TextMutil.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "ui/MutilLanguage.h"

GM_REGISTER_COMPONENT(TextMutil)

void TextMutil::Describe(gm::Fields& f) {
    f.Field("key", key).Field("typeText", typeText).Field("stateCap", stateCap);
    f.Field("setOnStart", setOnStart).Field("setOnAwake", setOnAwake);
}

void TextMutil::Awake() {
    if (setOnAwake) setText();
}

void TextMutil::Start() {
    if (setOnStart) setText();
    MutilLanguage::Instance().Register(*this);
    registered_ = true;
}

void TextMutil::OnDestroy() {
    // A component destroyed before its Start ran was never registered, so registered_ keeps it
    // from asking and logging a false warning.
    if (registered_ && !MutilLanguage::Instance().Unregister(*this))
        gm::Log::Warning("TextMutil: " + gameObject()->name + " was not in the text store's list");
}

bool TextMutil::setText(const std::string& newKey) {
    key = newKey;
    return setText();
}

bool TextMutil::setText() {
    if (key.empty()) return false;
    if (typeText != TypeText::Text_UI && typeText != TypeText::Text_Mesh_pro_ui && typeText != TypeText::Text_Mesh_pro)
        return true;
    gm::Text* label = gameObject()->GetComponent<gm::Text>();
    if (!label) return false;
    // Saved on the first write only. A later save would pick up an already translated text and use
    // it as the fallback.
    if (!ownTextKept_) {
        ownText_ = label->text;
        ownTextKept_ = true;
    }
    label->text = MutilLanguage::Instance().getStringWithKey(key, stateCap, ownText_);
    return true;
}
