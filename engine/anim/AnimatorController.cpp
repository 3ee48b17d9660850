/*
 * Turns controller JSON into const, shared AnimatorController objects and tells what is wrong with
 * a document that does not fit. TryLoad checks the path, looks in the cache, then reads the
 * document and hands it to Parse; Load, the field codec and the content checks all go through it.
 * Parse reads parameters, then states, then transitions, because transitions store names as
 * indices into the two earlier lists. The readers share one error string: parsing goes on while it
 * is empty, and the first message put in it ends the parse. Failures are not cached, so a bad path
 * is tried again on the next call.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace gm {
namespace {

// Controller files are checked as controllers when all content is validated.
GM_REGISTER_ASSET_FOLDER("Animator", [](const std::string& path, std::string& error) {
    // A controller that passes goes into the cache, so a later load of the same path under the
    // same root does not read the file again.
    return AnimatorController::TryLoad(path, &error) != nullptr;
});

constexpr const char* kFolder = "Animator";

// Reads one JSON object, member by member, and remembers the first problem with its place.
class Reader {
public:
    // Keeps references to the value and the error string, so both must outlive the reader. The
    // string is not cleared here: nested readers are built on the same one, and clearing it would
    // lose an earlier problem.
    Reader(const Json& j, std::string where, std::string& error) : j_(j), where_(std::move(where)), error_(error) {
        if (!j_.is_object()) Fail("expected an object");
    }
    // Looks at the shared string, not at this reader alone: a failure inside an event also makes
    // the readers of its state and of the whole document not ok, which is what stops their loops.
    bool ok() const { return error_.empty(); }
    const std::string& where() const { return where_; }

    void Fail(const std::string& what) {
        if (error_.empty()) error_ = (where_.empty() ? "" : where_ + ": ") + what;
    }
    // Null for an absent member and also when the value is not an object, so the typed reads below
    // can still be called after the constructor has failed. The pointer is into the document.
    const Json* Find(const char* key) {
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    bool Has(const char* key) { return Find(key) != nullptr; }

    // Being required means being present: an empty string passes, so a caller that needs text has
    // to check for it.
    void String(const char* key, std::string& out, bool required = false) {
        const Json* v = Find(key);
        if (!v) return required ? Fail(std::string("\"") + key + "\" is missing") : void();
        if (!v->is_string()) return Fail(std::string("\"") + key + "\" must be a string");
        out = v->get<std::string>();
    }
    // An absent member leaves out as it was, so the default from the struct's declaration stands.
    // The other optional reads work the same way.
    void Number(const char* key, float& out) {
        const Json* v = Find(key);
        if (!v) return;
        double d = 0;
        std::string problem;
        if (!ContentNumber(*v, d, problem)) return Fail(std::string("\"") + key + "\": " + problem);
        out = static_cast<float>(d);
    }
    void Integer(const char* key, int& out) {
        const Json* v = Find(key);
        if (!v) return;
        // The unsigned test catches values too big for long long: 18446744073709551615 converts to
        // -1, which would pass the two range tests before it.
        if (!v->is_number_integer() || v->get<long long>() < -kContentNumberLimit || v->get<long long>() > kContentNumberLimit ||
            (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(kContentNumberLimit)))
            return Fail(std::string("\"") + key + "\" must be a whole number from -1000000 to 1000000");
        out = static_cast<int>(v->get<long long>());
    }
    void Bool(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
        out = v->get<bool>();
    }
    const Json* Array(const char* key) {
        const Json* v = Find(key);
        if (!v) return nullptr;
        if (!v->is_array()) {
            Fail(std::string("\"") + key + "\" must be a list");
            return nullptr;
        }
        return v;
    }
    template <class E>
    void Enum(const char* key, E& out) {
        const Json* v = Find(key);
        if (!v) return;
        // The index in the name list becomes the enum value, so the names must stand in the enum's
        // order, counted from 0: "Less" is at index 3 and gives AnimatorConditionMode::Less.
        const auto& names = EnumNames<E>::Names();
        if (v->is_string())
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == v->get<std::string>()) {
                    out = static_cast<E>(i);
                    return;
                }
        // Reached for a value that is not a string as well as for an unknown name; both get the
        // list of accepted names.
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        Fail(std::string("\"") + key + "\" must be one of " + list);
    }
    // Typos in content are errors, not silently ignored members.
    void Only(std::initializer_list<const char*> keys) {
        if (!j_.is_object()) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
                return Fail("unknown member \"" + it.key() + "\"");
    }

private:
    const Json& j_;
    std::string where_;
    std::string& error_;
};

// At("events", 0) gives "events[0]"; joined to the place of its state it reads
// "states[2].events[0]".
std::string At(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The same resource path under two content roots names two different files, so the root is part of
// the key.
struct CacheKey {
    std::string root;
    std::string path;
    bool operator<(const CacheKey& o) const { return std::tie(root, path) < std::tie(o.root, o.path); }
};

// Built on first use, so a load that runs during static initialisation still finds a constructed
// map.
std::map<CacheKey, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// An absent list is fine and leaves the controller without parameters; a list of the wrong kind
// fails through top.ok() at the end.
bool ReadParameters(Reader& top, AnimatorController& c, std::string& error) {
    const Json* list = top.Array("parameters");
    for (size_t i = 0; list && i < list->size() && top.ok(); ++i) {
        Reader r((*list)[i], At("parameters", i), error);
        AnimatorParameter p;
        r.Only({"name", "type", "default"});
        r.String("name", p.name, true);
        // The type has to be read before the default, since it decides which field the default
        // goes to and what kind of value is accepted. Without a type the parameter is a Float.
        r.Enum("type", p.type);
        if (const Json* d = r.Find("default")) {
            switch (p.type) {
            case AnimatorParameterType::Float: r.Number("default", p.defaultFloat); break;
            case AnimatorParameterType::Int: r.Integer("default", p.defaultInt); break;
            case AnimatorParameterType::Bool: r.Bool("default", p.defaultBool); break;
            case AnimatorParameterType::Trigger:
                if (!d->is_boolean()) r.Fail("a trigger's \"default\" must be true or false");
                else p.defaultBool = d->get<bool>();
                break;
            }
        }
        if (!r.ok()) return false;
        // FindParameter gives the first match, so a second parameter of the same name could not be
        // reached by name.
        if (c.FindParameter(p.name) >= 0) return r.Fail("a second parameter named \"" + p.name + "\""), false;
        c.parameters.push_back(std::move(p));
    }
    return top.ok();
}

bool ReadStates(Reader& top, AnimatorController& c, std::string& error) {
    const Json* list = top.Array("states");
    // A "states" of the wrong kind has failed by now. The next check is for an absent or empty
    // list, which would leave the initial defaultState, 0, pointing at no state.
    if (!top.ok()) return false;
    if (!list || list->empty()) return top.Fail("\"states\" must list at least one state"), false;
    for (size_t i = 0; i < list->size(); ++i) {
        Reader r((*list)[i], At("states", i), error);
        AnimatorState s;
        r.Only({"name", "tag", "duration", "loop", "speed", "final", "events"});
        r.String("name", s.name, true);
        r.String("tag", s.tag);
        r.Number("duration", s.duration);
        r.Bool("loop", s.loop);
        r.Number("speed", s.speed);
        r.Bool("final", s.final);
        // Written as a negation so that NaN is refused along with 0 and negative values.
        if (r.ok() && !(s.duration > 0)) r.Fail("\"duration\" must be above 0");
        const Json* events = r.Array("events");
        for (size_t k = 0; events && k < events->size() && r.ok(); ++k) {
            Reader e((*events)[k], r.where() + "." + At("events", k), error);
            AnimatorEvent ev;
            e.Only({"time", "function", "float", "int", "string"});
            // Number passes over an absent member, so without this check an event with no time
            // would quietly land at 0, the start of the state.
            if (!e.Has("time")) e.Fail("\"time\" is missing");
            e.Number("time", ev.time);
            e.String("function", ev.function, true);
            e.Number("float", ev.args.floatParameter);
            e.Integer("int", ev.args.intParameter);
            e.String("string", ev.args.stringParameter);
            if (e.ok() && (ev.time < 0 || ev.time > 1)) e.Fail("\"time\" must be within 0 and 1");
            if (e.ok() && ev.function.empty()) e.Fail("\"function\" must name an operation");
            s.events.push_back(std::move(ev));
        }
        if (!r.ok()) return false;
        if (c.FindState(s.name) >= 0) return r.Fail("a second state named \"" + s.name + "\""), false;
        // The file may list events in any order, but AnimatorState keeps them by time. The sort is
        // stable, so events at the same time stay in file order: 0.9, 0.1, 0.1 becomes the two 0.1
        // events as written, then 0.9.
        std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
        c.states.push_back(std::move(s));
    }
    return true;
}

// Resolves the parameter's name to its index, so the parameters must have been read already, and
// checks that the mode suits the parameter's type.
bool ReadCondition(Reader& r, const AnimatorController& c, AnimatorCondition& out) {
    std::string name;
    r.Only({"parameter", "mode", "threshold"});
    r.String("parameter", name, true);
    r.Enum("mode", out.mode);
    r.Number("threshold", out.threshold);
    if (!r.ok()) return false;
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) return r.Fail("no parameter \"" + name + "\""), false;
    const auto type = c.parameters[out.parameter].type;
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    const bool boolish = type == T::Bool || type == T::Trigger;
    bool fits = false;
    // Equals and NotEqual take an Int only, not a Float. An omitted mode is If, so a condition on
    // a Float parameter that leaves the mode out fails here.
    switch (out.mode) {
    case M::If:
    case M::IfNot: fits = boolish; break;
    case M::Greater:
    case M::Less: fits = type == T::Float || type == T::Int; break;
    case M::Equals:
    case M::NotEqual: fits = type == T::Int; break;
    }
    if (!fits) return r.Fail("mode \"" + EnumNames<M>::Names()[static_cast<size_t>(out.mode)] + "\" does not fit parameter \"" + name + "\""), false;
    return true;
}

// Appends in file order, and that order has meaning: among transitions that could fire, the
// animator takes the earlier one.
bool ReadTransitions(Reader& top, AnimatorController& c, std::string& error) {
    const Json* list = top.Array("transitions");
    for (size_t i = 0; list && i < list->size() && top.ok(); ++i) {
        Reader r((*list)[i], At("transitions", i), error);
        AnimatorTransition t;
        std::string from, to;
        r.Only({"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        r.String("from", from, true);
        r.String("to", to, true);
        // The default exit time is 1, so the number alone cannot tell a written 1 from an absent
        // member; presence is kept separately.
        t.hasExitTime = r.Has("exitTime");
        r.Number("exitTime", t.exitTime);
        r.Number("duration", t.duration);
        r.Number("offset", t.offset);
        r.Bool("canTransitionToSelf", t.canTransitionToSelf);
        if (!r.ok()) return false;
        // kAny and FindState's "not found" are both -1, so the index cannot tell them apart. The
        // next line therefore tests the word "Any" again.
        t.from = from == "Any" ? AnimatorTransition::kAny : c.FindState(from);
        if (from != "Any" && t.from < 0) return r.Fail("no state \"" + from + "\""), false;
        // The index test comes first because kAny is no index into states.
        if (t.from >= 0 && c.states[t.from].final) return r.Fail("state \"" + from + "\" is final: nothing leaves it"), false;
        t.to = c.FindState(to);
        if (t.to < 0) return r.Fail("no state \"" + to + "\""), false;
        if (t.duration < 0) return r.Fail("\"duration\" must not be negative"), false;
        if (t.exitTime < 0) return r.Fail("\"exitTime\" must not be negative"), false;
        if (t.offset < 0 || t.offset > 1) return r.Fail("\"offset\" must be within 0 and 1"), false;
        // An exit time is measured on the playback of the source state, and "Any" names no single
        // source.
        if (t.hasExitTime && t.from == AnimatorTransition::kAny) return r.Fail("a transition from \"Any\" has no exit time"), false;
        const Json* conditions = r.Array("conditions");
        for (size_t k = 0; conditions && k < conditions->size() && r.ok(); ++k) {
            Reader cr((*conditions)[k], r.where() + "." + At("conditions", k), error);
            AnimatorCondition cond;
            // A false result needs no handling here: ReadCondition has put its message in the
            // shared error, which ends this loop and fails the check after it.
            if (ReadCondition(cr, c, cond)) t.conditions.push_back(cond);
        }
        if (!r.ok()) return false;
        // Without either the transition would fire every frame.
        if (t.conditions.empty() && !t.hasExitTime) return r.Fail("a transition needs conditions or an exit time"), false;
        c.transitions.push_back(std::move(t));
    }
    return top.ok();
}

} // namespace

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& doc, std::string path, std::string& error) {
    // ok() means that the string is empty, so text left over from an earlier call would fail a
    // good document.
    error.clear();
    auto c = std::make_shared<AnimatorController>();
    c->path = std::move(path);
    Reader top(doc, "", error);
    top.Only({"parameters", "states", "transitions", "defaultState"});
    // The chain stops at the first failure, so ReadTransitions runs only with complete parameter
    // and state lists.
    if (!top.ok() || !ReadParameters(top, *c, error) || !ReadStates(top, *c, error) || !ReadTransitions(top, *c, error))
        return nullptr;
    std::string initial;
    top.String("defaultState", initial);
    if (!top.ok()) return nullptr;
    // Without the member the index stays 0, which is valid because ReadStates insists on at least
    // one state.
    if (!initial.empty()) {
        c->defaultState = c->FindState(initial);
        if (c->defaultState < 0) {
            top.Fail("\"defaultState\": no state \"" + initial + "\"");
            return nullptr;
        }
    }
    return c;
}

// The error string, when given, is written only on failure. Callers asking for the same cached
// path share one const object, so playback state has to live in the animator.
std::shared_ptr<const AnimatorController> AnimatorController::TryLoad(std::string_view path, std::string* error) {
    std::string problem;
    auto fail = [&](std::string why) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Only resource paths of the controller folder: never a file outside the content.
    const std::string prefix = std::string(kFolder) + "/";
    // "Animator/Pistol" passes; "Animator/" has no name after the folder, and "Animator/../Pistol"
    // is refused for its "..". This runs before the path is used for the cache or the disk.
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size() || path.find("..") != std::string_view::npos ||
        path.find('\\') != std::string_view::npos)
        return fail("\"" + std::string(path) + "\" is not an animation controller path (Animator/<name>)");
    CacheKey key{Resources::ContentRoot().string(), std::string(path)};
    auto& cache = Cache();
    // A hit does not look at the disk, so a file edited after its first load is seen only after
    // ClearCache.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto file = Resources::ContentRoot() / "resources" / (std::string(path) + ".json");
    std::error_code ec;
    // The error_code overload makes a file system error count as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return fail("No animation controller \"" + std::string(path) + "\" (" + file.string() + ")");
    Json doc;
    if (!Resources::ReadDocument(file, doc, problem)) return fail(problem);
    auto controller = Parse(doc, std::string(path), problem);
    if (!controller) return fail(file.string() + ": " + problem);
    cache.emplace(std::move(key), controller);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    std::string error;
    auto c = TryLoad(path, &error);
    if (!c) Log::Error(error);
    return c;
}

namespace {

// Resource paths ("Animator/Pistol") of every controller file under the content root, sorted.
std::vector<std::string> ControllerPaths() {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    const fs::path root = Resources::ContentRoot() / "resources";
    // Entries that cannot be walked are reported when all content is validated.
    std::vector<std::string> unwalkable;
    // Turns a file into the form TryLoad takes: resources/Animator/Pistol.json becomes
    // "Animator/Pistol". generic_string gives forward slashes on Windows too, where TryLoad would
    // refuse backslashes.
    for (const fs::path& file : ContentFiles::Under(root / kFolder, ".json", unwalkable))
        paths.push_back(file.lexically_relative(root).replace_extension().generic_string());
    return paths;
}

} // namespace

std::vector<std::string> AnimatorController::ValidateAll() {
    std::vector<std::string> problems;
    for (const auto& path : ControllerPaths()) {
        std::string error;
        // At most one line comes from each file, since parsing stops at its first problem.
        if (!TryLoad(path, &error)) problems.push_back(error);
    }
    return problems;
}

std::vector<std::string> AnimatorController::UnregisteredEvents() {
    std::vector<std::string> problems;
    for (const auto& path : ControllerPaths()) {
        auto controller = TryLoad(path);
        if (!controller) continue;  // ValidateAll reports it
        // Counts events, not function names: an unregistered name raised by three events gives
        // three lines.
        for (const auto& state : controller->states)
            for (const auto& event : state.events)
                if (!AnimationEvents::IsRegistered(event.function))
                    problems.push_back((Resources::ContentRoot() / "resources" / (path + ".json")).string() + ": state \"" +
                                       state.name + "\" raises \"" + event.function +
                                       "\", which no component answers");
    }
    return problems;
}

// Drops only the cache's share; references held elsewhere keep their controller. A later load
// builds a new object, and a reference to it is unequal to an old one, because
// AnimatorControllerRef compares pointers.
void AnimatorController::ClearCache() { Cache().clear(); }

const std::string& AnimatorControllerRef::path() const {
    // The method returns a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return controller_ ? controller_->path : none;
}

// Null reads as an empty reference, the same form Write gives one. A failed read leaves v as it
// was.
bool FieldCodec<AnimatorControllerRef>::Read(const Json& j, AnimatorControllerRef& v, Fields&, std::string& e) {
    if (j.is_null()) return v = AnimatorControllerRef(), true;
    if (!j.is_string()) return e = "expected an animation controller path", false;
    // TryLoad rather than Load: the reason goes back to the caller in e instead of to the log.
    auto c = AnimatorController::TryLoad(j.get<std::string>(), &e);
    if (!c) return false;
    v = AnimatorControllerRef(std::move(c));
    return true;
}

} // namespace gm
