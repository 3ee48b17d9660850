#pragma once
// Base of the concrete server calls: one shared instance per call class T, answers decoded into the
// result record K, and every failure (transport, HTTP status, unreadable answer) turned into OnError.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/TypeName.h"
#include "net/ApiManager.h"
#include "net/ApiRecordReader.h"
#include "net/BaseApi.h"

namespace gunman {

template <class T, class K>
class SingleTonApi : public BaseApi {
public:
    // Receives the record, or null when the call failed. One per instance: a second call made before
    // the first one's answer replaces it, so both answers reach the second caller.
    std::function<void(const K*)> callBack;

    // Made on first use (or taken from ApiManager's registry) and kept for the rest of the run.
    static std::shared_ptr<T> Instance() {
        if (!_instance) {
            if (ApiManager* manager = ApiManager::Instance()) _instance = manager->checkApi<T>();
            if (!_instance) _instance = std::make_shared<T>();
        }
        return _instance;
    }

    void onLoadOk(std::string data) override {
        K record;
        try {
            ApiRecordReader::Decode(data, record, gm::TypeName(typeid(K)));
        } catch (const std::exception& e) {
            OnError(e.what());
            return;
        }
        try {
            Process(record);
        } catch (const std::exception& e) {
            OnError(e.what());
        }
    }

    void onLoadErr(std::string err) override { OnError(err); }

    virtual void OnError(std::string error) {}
    virtual void Process(const K& data) {}

protected:
    static inline std::shared_ptr<T> _instance;
};

} // namespace gunman
