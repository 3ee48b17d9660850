#pragma once
// Base of every server call: starts its requests on ApiManager and routes each outcome to
// onLoadOk or onLoadErr. Calls are owned by shared pointers; an answer arriving after its call
// object is gone is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/ApiManager.h"

namespace gunman {

class BaseApi : public std::enable_shared_from_this<BaseApi> {
public:
    virtual ~BaseApi() = default;

    // Every response or error text is logged after it has been handled.
    bool isLogContent = true;

    virtual void onLoadOk(std::string data) = 0;
    virtual void onLoadErr(std::string err) = 0;

    void GetRequest(std::string url);
    void PostRequest(std::string url);
    void PostRequest(std::string url, std::string data);
    void PostRequest(std::string url, std::vector<std::uint8_t> data);

private:
    ApiManager::Result Outcome();
    // The runner, or null after reporting the failure to this call on the next drain.
    ApiManager* Runner();
};

} // namespace gunman
