#pragma once
// Everything a scene owns (game objects and components) is an Object with a generational handle.
// A handle outlives its object safely: once the object is gone the handle resolves to null.
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/ObjectId.h"

namespace gm {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Handle() const { return id_; }
    // The live object behind a handle, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

// Thrown (after an error line in the log) when game code dereferences a Ref whose object is gone.
// The frame loop catches it at the component boundary, so a stale handle never crashes the game.
class DeadReferenceError : public std::exception {
public:
    explicit DeadReferenceError(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

[[noreturn]] void ThrowDeadReference(const char* typeName);
[[noreturn]] void ThrowDeadReference(const std::type_info& type);

} // namespace gm
