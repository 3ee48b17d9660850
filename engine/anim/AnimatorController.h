#pragma once
// An animation controller: the states a model can be in, the parameters game code sets, the
// transitions between states, and the events each state raises at points of its playback. It is
// content, content/resources/Animator/<name>.json:
//
//   { "parameters": [ { "name": "Speed", "type": "Float", "default": 0 },
//                     { "name": "atk", "type": "Trigger" } ],
//     "defaultState": "Idle",                              // else the first state
//     "states": [
//       { "name": "Idle", "duration": 1, "loop": true },
//       { "name": "Shot", "duration": 0.4, "loop": true, "speed": 1, "tag": "Attack",
//         "events": [ { "time": 0.1, "function": "Shot" }, { "time": 0.9, "function": "EndShot" } ] },
//       { "name": "Die", "duration": 1, "final": true } ],
//     "transitions": [
//       { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ],
//         "duration": 0.1 },
//       { "from": "Any", "to": "Throw", "conditions": [ { "parameter": "atk", "mode": "If" } ] },
//       { "from": "Throw", "to": "Idle", "exitTime": 1, "duration": 0.1 } ] }
//
// Durations are seconds. Event times and exit times are normalised: 0 is a state's start, 1 its end.
// Condition modes: If / IfNot (bools and triggers), Greater / Less (floats and ints), Equals / NotEqual
// (ints). A transition needs conditions, an exit time, or both. A final state, once entered (or being
// blended to), is kept until the animator is rebound: no transition, Play or cross-fade leaves it, so
// nothing a dead character still does can stand its body up again. No transition starts from one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Json.h"

namespace gm {

enum class AnimatorParameterType : int32_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : int32_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// What an event hands to the operation it calls.
struct AnimationEventArgs {
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimatorEvent {
    float time = 0;  // normalised
    std::string function;
    AnimationEventArgs args;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float duration = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    bool final = false;
    std::vector<AnimatorEvent> events;  // in time order
};

struct AnimatorCondition {
    int parameter = -1;  // index into parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAny = -1;
    int from = kAny;  // state index, or kAny
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float duration = 0;  // seconds of blend
    float offset = 0;    // normalised time the destination starts at
    bool canTransitionToSelf = false;  // Any-state transitions only
};

class AnimatorController {
public:
    std::string path;  // "Animator/Pistol"
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Reads a controller document; null with an error naming the member at fault.
    static std::shared_ptr<const AnimatorController> Parse(const Json& doc, std::string path, std::string& error);
    // By resource path ("Animator/Pistol"), read once per content root and kept. Null with an error
    // line when the file is missing or not a valid controller.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    // The same without the error line.
    static std::shared_ptr<const AnimatorController> TryLoad(std::string_view path, std::string* error = nullptr);
    // Checks every controller file under the content root's resources/Animator; one line per problem.
    static std::vector<std::string> ValidateAll();
    // Every event that a controller under the content root raises names an operation some component
    // registered (AnimationEvents); one line per event that none did. Run it with the game linked in.
    static std::vector<std::string> UnregisteredEvents();
    static void ClearCache();
};

// A field that names a controller by its resource path ("Animator/Pistol"); a missing or bad
// controller is a content error.
class AnimatorControllerRef {
public:
    AnimatorControllerRef() = default;
    explicit AnimatorControllerRef(std::shared_ptr<const AnimatorController> c) : controller_(std::move(c)) {}
    // Logs and gives an empty reference when the controller cannot be loaded.
    static AnimatorControllerRef Load(std::string_view path) { return AnimatorControllerRef(AnimatorController::Load(path)); }

    const AnimatorController* get() const { return controller_.get(); }
    const AnimatorController* operator->() const { return controller_.get(); }
    const AnimatorController& operator*() const { return *controller_; }
    explicit operator bool() const { return controller_ != nullptr; }
    const std::string& path() const;
    bool operator==(const AnimatorControllerRef& o) const { return controller_ == o.controller_; }

private:
    std::shared_ptr<const AnimatorController> controller_;
};

template <>
struct FieldCodec<AnimatorControllerRef> {
    static const char* TypeName() { return "animator"; }
    static bool Read(const Json& j, AnimatorControllerRef& v, Fields&, std::string& e);
    static Json Write(const AnimatorControllerRef& v, Fields&) { return v ? Json(v.path()) : Json(nullptr); }
};

} // namespace gm

GM_ENUM_NAMES(gm::AnimatorParameterType, Float, Int, Bool, Trigger)
GM_ENUM_NAMES(gm::AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)
