/*
 * Keeps one map of pools, built at first use and shared by every component type.
 */
#include "game/ObjectPooling.h"

#include "engine/content/ComponentRegistry.h"

namespace gunman {

std::map<std::string, ObjectPooling::PoolList>& ObjectPooling::dic_PoolingObject() {
    static std::map<std::string, PoolList> dic;
    return dic;
}

GM_REGISTER_COMPONENT(ObjectPooling)

} // namespace gunman
