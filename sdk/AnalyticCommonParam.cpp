/*
 * Backs each counter with a direct PlayerPrefs lookup, keeping no copy, and creates the shared set
 * on first use.
 */
#include "sdk/AnalyticCommonParam.h"

#include "engine/prefs/PlayerPrefs.h"

namespace gunman {

int AnalyticCommonParam::Property::Get() const { return gm::PlayerPrefs::GetInt(key_, 0); }

void AnalyticCommonParam::Property::Set(int value) { gm::PlayerPrefs::SetInt(key_, value); }

AnalyticCommonParam& AnalyticCommonParam::Instance() {
    static AnalyticCommonParam instance;
    return instance;
}

} // namespace gunman
