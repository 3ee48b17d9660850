#pragma once
// The player and battle calls answer their caller exactly once: with the record, or with null on
// any failure.
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "net/SingleTonApi.h"

namespace gunman {

template <class T, class K>
class ServiceApi : public SingleTonApi<T, K> {
public:
    void Process(const K& data) override { Answer(&data); }

    void OnError(std::string error) override {
        SingleTonApi<T, K>::OnError(error);
        Answer(nullptr);
        gm::Log::Warning("mysdk: log err=" + error);
    }

protected:
    void Answer(const K* record) {
        if (!this->callBack) return;
        // A copy, since the callback may start the next call and so replace itself.
        auto callBack = this->callBack;
        // A throwing callback must not come back as a failure and be answered a second time.
        try {
            callBack(record);
        } catch (const std::exception& e) {
            gm::Log::Errorf("mysdk: callback err={}", e.what());
        }
    }
};

} // namespace gunman
