#pragma once
// The text store: the game's own texts by key, in the player's language. Tables are content
// (content/lang/<language>.json, key -> text); the device's language picks one when there is a table
// for it, else the country's language (content/lang/countries.json), else English. A key the chosen
// table lacks falls back to English, and a key no table has gives the caller's own text, so a label
// never goes blank. Labels with a LocalisedText register here and are written again when the store
// reloads (the country arrives after the first scene has shown its labels).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/StateCapText.h"

namespace gunman {

class LocalisedText;

class LanguageTexts {
public:
    static inline const std::string langDefault = "default";
    static inline const std::string kEnglish = "en";

    std::map<std::string, std::string> dicStringCurr;
    // The language whose table is in use.
    std::string languageCode = kEnglish;
    std::vector<gm::Ref<LocalisedText>> listTxt;

    // The shared store, its tables read on first use.
    static LanguageTexts& Instance();

    // The text of key (defaulttxt when no table has it), recased by stateCap.
    std::string getStringWithKey(const std::string& key, StateCapText stateCap, const std::string& defaulttxt) const;
    // Chooses the language again from the device's language and country, reads its table and writes
    // every registered label.
    void reInitRes();
    // The same for a language and country named by the caller (tests pin English with it).
    void Select(const std::string& language, const std::string& country);

    void Register(LocalisedText& label);
    // False when the label was not registered.
    bool Unregister(const LocalisedText& label);

private:
    LanguageTexts();
    bool ReadTable(const std::string& language, std::map<std::string, std::string>& table) const;

    std::map<std::string, std::string> english_;
};

} // namespace gunman
