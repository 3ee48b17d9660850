#pragma once
// Puts the text store's text for key into the label on its node, recased by stateCap. The label's own
// text is what it shows when no table has the key.
#include <string>

#include "engine/core/Component.h"
#include "ui/StateCapText.h"

namespace gunman {

class LocalisedText : public gm::Component {
public:
    std::string key;
    TypeText typeText = TypeText::Text_UI;
    StateCapText stateCap = StateCapText::None;
    bool isView = false;
    bool setOnStart = true;
    bool setOnAwake = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override { isView = true; }
    void OnDisable() override { isView = false; }
    void OnDestroy() override;
    void Describe(gm::Fields& f) override;

    // True when it wrote (or typeText names no kind); false without a key or a label to write.
    bool setText();
    bool setText(const std::string& newKey);

private:
    // The label's text before the store first wrote it.
    std::string ownText_;
    bool ownTextKept_ = false;
    bool registered_ = false;
};

} // namespace gunman
