#pragma once
// The counters that go with analytics reports. Each is a saved integer (default 0) read and written
// straight through the store, so it survives restarts; a write replaces the value.
//   AnalyticCommonParam::Instance().totalEarnMoney = 120;
//   int spent = AnalyticCommonParam::Instance().spendMoneyBuyGun;
#include <string>

namespace gunman {

class AnalyticCommonParam {
public:
    // One saved integer under a fixed key.
    class Property {
    public:
        explicit Property(std::string key) : key_(std::move(key)) {}
        Property(const Property&) = delete;
        Property& operator=(const Property& other) {
            Set(other.Get());
            return *this;
        }

        int Get() const;
        void Set(int value);
        operator int() const { return Get(); }
        Property& operator=(int value) {
            Set(value);
            return *this;
        }
        const std::string& Key() const { return key_; }

    private:
        std::string key_;
    };

    static AnalyticCommonParam& Instance();

    Property spendMoneyBuyGun{"analy_pr_spendMoneyBuyGun"};
    Property totalEarnMoney{"analy_pr_totalEarnMoney"};
    Property selectCurrentGun{"analy_pr_selectCurrentGun"};
    Property countShowAdsFull{"analy_pr_countShowAdsFull"};
    Property countShowAdsGift{"analy_pr_countShowAdsGift"};

private:
    AnalyticCommonParam() = default;
};

} // namespace gunman
