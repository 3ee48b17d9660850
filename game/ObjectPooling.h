#pragma once
// Short-lived objects are recycled by template name: an object goes back to the pool by being
// deactivated, and CreatePooling hands out an inactive one of the same name before making a new one.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "base/Singleton.h"

namespace gunman {

class ObjectPooling : public Singleton<ObjectPooling> {
public:
    using PoolList = std::vector<gm::Ref<gm::Component>>;

    // Lives for the whole run; entries of destroyed objects stay until a lookup meets them.
    static std::map<std::string, PoolList>& dic_PoolingObject();

    template <class T>
    static T* CreatePooling(const gm::PrefabRef& _obj) {
        if (!_obj) {
            gm::Log::Error("CreatePooling: the template is not set");
            return nullptr;
        }
        const std::string key = gm::TemplateObjectName(*_obj);
        auto& dic = dic_PoolingObject();
        auto it = dic.find(key);
        if (it == dic.end()) {
            T* made = Make<T>(_obj);
            if (made) dic[key].emplace_back(made);
            return made;
        }
        PoolList& list = it->second;
        for (size_t i = 0; i < list.size();) {
            gm::Component* entry = list[i].Get();
            if (!entry) {
                // The freed place is taken by the next entry, which this walk does not look at.
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                ++i;
                continue;
            }
            if (!entry->gameObject()->activeSelf()) {
                if (T* found = dynamic_cast<T*>(entry)) {
                    found->gameObject()->SetActive(true);
                    return found;
                }
                gm::Log::Errorf("Pool \"{}\" holds a {} where a {} was asked for; making a new one", key,
                                gm::TypeName(typeid(*entry)), gm::TypeName(typeid(T)));
            }
            ++i;
        }
        T* made = Make<T>(_obj);
        if (made) list.emplace_back(made);
        return made;
    }

private:
    template <class T>
    static T* Make(const gm::PrefabRef& prefab) {
        gm::GameObject* o = gm::Instantiate(prefab);
        if (!o) return nullptr;
        T* c = o->GetComponent<T>();
        if (!c) {
            gm::Log::Errorf("Template {} has no {}", prefab.path(), gm::TypeName(typeid(T)));
            o->scene().DestroyImmediate(o);
        }
        return c;
    }
};

} // namespace gunman
