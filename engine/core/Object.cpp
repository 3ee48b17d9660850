#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace gm {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // index 0 is reserved for null
    std::vector<uint32_t> freeList;
};

Registry& Reg() {
    static Registry r;
    return r;
}

} // namespace

Object::Object() {
    auto& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    id_ = ObjectId{index, r.slots[index].generation};
}

Object::~Object() {
    auto& r = Reg();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    r.freeList.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    auto& r = Reg();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

void ReportListenerFailure(const char* what) { Log::Errorf("event listener failed: {}", what); }

void ThrowDeadReference(const char* typeName) {
    std::string what = std::string("dereferenced a destroyed or null ") + typeName;
    Log::Error(what);
    throw DeadReferenceError(what);
}

void ThrowDeadReference(const std::type_info& type) { ThrowDeadReference(TypeName(type).c_str()); }

} // namespace gm
