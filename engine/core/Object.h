#pragma once
// Everything a scene owns (game objects and components) is an Object with a generational handle.
// A handle outlives its object safely: once the object is gone the handle resolves to null.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

namespace gm {

// The key of everything a scene owns: a slot and the generation that slot had when the object was
// made. Hash it (and pack it into 64 bits) with Key(), never by hand.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
    uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
};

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

template <>
struct std::hash<gm::ObjectId> {
    size_t operator()(gm::ObjectId id) const noexcept { return std::hash<uint64_t>()(id.Key()); }
};
