/*
 * Loads text tables from JSON files, looks texts up by key, and rewrites the registered labels
 * when the language changes. Two tables are held: the current language's and the English one that
 * lookups fall back to. reInitRes works out a language and country and hands them to Select, which
 * rereads the tables, swaps in the new one and then calls setText on each label; the labels in
 * turn read back through getStringWithKey, so the swap has to come first.
 */
#include "ui/LanguageTexts.h"

#include <algorithm>

#include "base/SavedSetting.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "sdk/GameHelper.h"
#include "ui/LocalisedText.h"

namespace gunman {

namespace {

// The code becomes part of a file name, so only two or three lowercase letters pass: "en" does,
// "en-US" and "EN" do not.
bool IsLanguageCode(const std::string& code) {
    return code.size() >= 2 && code.size() <= 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

LanguageTexts& LanguageTexts::Instance() {
    static LanguageTexts store;
    return store;
}

LanguageTexts::LanguageTexts() {
    // Only English is read here; another language comes in with reInitRes or Select.
    ReadTable(kEnglish, english_);
    dicStringCurr = english_;
}

// Clears the table first, so a false return leaves it empty. Entries that are not strings are
// logged and skipped, and the rest still count as a usable table.
bool LanguageTexts::ReadTable(const std::string& language, std::map<std::string, std::string>& table) const {
    table.clear();
    if (!IsLanguageCode(language)) return false;
    const auto file = gm::Resources::ContentRoot() / "lang" / (language + ".json");
    std::error_code ec;
    // A language without a table is an ordinary case and fails silently; a file that exists but
    // can't be used is logged below.
    if (!std::filesystem::exists(file, ec)) return false;
    gm::Json doc;
    std::string error;
    if (!gm::Resources::ReadDocument(file, doc, error) || !doc.is_object()) {
        gm::Log::Warning("MutilLanguage: the text table is not usable: " + (error.empty() ? file.string() : error));
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
        else gm::Log::Warningf("MutilLanguage: {} of {} is not a text", it.key(), file.string());
    }
    return true;
}

std::string LanguageTexts::getStringWithKey(const std::string& key, StateCapText stateCap, const std::string& defaulttxt) const {
    // Only a missing key falls through; a key whose text is empty is returned as it is.
    if (auto it = dicStringCurr.find(key); it != dicStringCurr.end()) return ApplyCap(it->second, stateCap);
    if (auto it = english_.find(key); it != english_.end()) return ApplyCap(it->second, stateCap);
    return ApplyCap(defaulttxt, stateCap);
}

void LanguageTexts::reInitRes() {
    std::string language, country;
    if (const GameHelper* helper = GameHelper::Instance()) {
        language = helper->languageCode;
        country = helper->countryCode;
    }
    // A language the player chose in the settings comes before the system's.
    if (const std::string chosen = SavedSetting::Language(); !chosen.empty()) {
        language = chosen;
        // With the country cleared, a chosen language that has no table ends at English instead of
        // the country's language.
        country.clear();
    }
    Select(language, country);
}

void LanguageTexts::Select(const std::string& language, const std::string& country) {
    // The fallback table is read again too, from the content root in use now.
    ReadTable(kEnglish, english_);
    std::map<std::string, std::string> table;
    std::string chosen = kEnglish;
    if (language != kEnglish && ReadTable(language, table)) {
        chosen = language;
    } else if (!country.empty()) {
        gm::Json countries;
        std::string error;
        const auto file = gm::Resources::ContentRoot() / "lang" / "countries.json";
        if (gm::Resources::ReadDocument(file, countries, error) && countries.is_object() && countries.contains(country) &&
            countries[country].is_string()) {
            const std::string spoken = countries[country].get<std::string>();
            if (spoken != kEnglish && ReadTable(spoken, table)) chosen = spoken;
        }
    }
    // A failed read has left table empty, so English is copied in before the move below.
    if (chosen == kEnglish) table = english_;
    dicStringCurr = std::move(table);
    languageCode = chosen;
    gm::Log::Infof("MutilLanguage reInitRes language={} country={}: {}", language, country, chosen);
    // Writing a label never registers or removes one, so the list stays as it is while it is walked.
    for (const gm::Ref<LocalisedText>& ref : listTxt)
        if (LocalisedText* label = ref.Get()) label->setText();
}

void LanguageTexts::Register(LocalisedText& label) {
    // Labels that are gone are dropped here, which keeps the list from growing with dead
    // references. The label itself is not checked for being in the list already.
    std::erase_if(listTxt, [](const gm::Ref<LocalisedText>& r) { return !r.Get(); });
    listTxt.emplace_back(&label);
}

bool LanguageTexts::Unregister(const LocalisedText& label) {
    auto it = std::find_if(listTxt.begin(), listTxt.end(), [&](const gm::Ref<LocalisedText>& r) { return r.Get() == &label; });
    if (it == listTxt.end()) return false;
    listTxt.erase(it);
    return true;
}

} // namespace gunman
