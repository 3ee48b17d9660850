/*
 * Ties each Object's lifetime to a slot in one shared pool: the constructor stores the object's
 * address, the destructor frees the slot, and Resolve looks handles up there.
 */
#include "engine/core/Object.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/internal/SlotPool.h"
#include "engine/core/TypeName.h"

namespace gm {
namespace {

struct Registry {
    SlotPool<Object*> pool;
    // Slot 0 holds null for good, so no live object has index 0.
    Registry() { pool.Add(nullptr); }
};

// Built on first use, so an Object constructed during static initialisation already finds the
// pool.
SlotPool<Object*>& Pool() {
    static Registry r;
    return r.pool;
}

} // namespace

Object::Object() : id_(Pool().Add(this)) {}

Object::~Object() { Pool().Remove(id_); }

Object* Object::Resolve(ObjectId id) {
    Object* const* o = Pool().Get(id);
    return o ? *o : nullptr;
}

void ReportListenerFailure(const char* what) { Log::Errorf("event listener failed: {}", what); }

void ThrowDeadReference(const char* typeName) {
    std::string what = std::string("dereferenced a destroyed or null ") + typeName;
    // Logged before the throw, so the error is recorded even if a caller swallows the exception.
    Log::Error(what);
    throw DeadReferenceError(what);
}

void ThrowDeadReference(const std::type_info& type) { ThrowDeadReference(TypeName(type).c_str()); }

} // namespace gm
