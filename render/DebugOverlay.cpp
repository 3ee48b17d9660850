/*
 * Draws Dear ImGui windows over the game: a scene tree, an inspector that edits the live object
 * chosen there, frame timings, stored preferences and advert diagnostics. TreeNode sets selected_
 * and Inspector reads it later in the same frame. Until Init has succeeded, events are ignored,
 * Draw does nothing and no input is claimed. Each window's Begin is matched by an End on every
 * path, which ImGui requires even when the window is collapsed.
 */
#include "render/DebugOverlay.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/platform/AdDiagnostics.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/prefs/PlayerPrefs.h"
#include "render/FrameStats.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace gm::render {

namespace {

// Paths from the scene's root, as scene files write them.
class SceneResolver final : public NodeResolver {
public:
    explicit SceneResolver(Scene& scene) : scene_(&scene) {}
    GameObject* FindNode(std::string_view path) override { return scene_->Find(path); }
    std::string PathOf(const GameObject& object) override {
        std::string path;
        // Walks up to the root, putting each name in front, so a Button under Canvas gives
        // /Canvas/Button.
        for (const Transform* t = &object.transform(); t; t = t->parent()) path = "/" + t->gameObject().name + path;
        return path;
    }

private:
    Scene* scene_;
};

std::string ComponentName(const Component& c) {
    std::string name = ComponentRegistry::NameOf(c);
    return name.empty() ? TypeName(typeid(c)) : name;
}

} // namespace

DebugOverlay::~DebugOverlay() {
    if (!initialised_) return;
    // The backends must shut down while the ImGui context still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugOverlay::Init(Window& window, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With no ini file, window positions start from the FirstUseEver values below on each run;
    // after that the user can move them.
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext()) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the debug overlay could not start";
        ImGui::DestroyContext();
        return false;
    }
    initialised_ = true;
    return true;
}

void DebugOverlay::ProcessEvent(const SDL_Event& event) {
    // Events are passed on while the overlay is hidden too, so ImGui's view of keys and buttons is
    // current when it is shown.
    if (initialised_) ImGui_ImplSDL2_ProcessEvent(&event);
}

// A hidden overlay claims nothing, even if ImGui's capture flags are left over from the last frame
// drawn.
bool DebugOverlay::wantsMouse() const { return initialised_ && visible_ && ImGui::GetIO().WantCaptureMouse; }
bool DebugOverlay::wantsKeyboard() const { return initialised_ && visible_ && ImGui::GetIO().WantCaptureKeyboard; }

void DebugOverlay::Draw(Scene& scene, const FrameStats& frames, const RenderStats& render) {
    if (!initialised_ || !visible_) return;
    // The backends feed size, time and input into ImGui before its own NewFrame; the windows must
    // be built between that and Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    SceneTree(scene);
    Inspector(scene);
    Timings(frames, render);
    Preferences();
    Adverts();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::SceneTree(Scene& scene) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(260, 380), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("%s - %zu objects", scene.name().c_str(), scene.ObjectCount());
        for (GameObject* root : scene.RootObjects()) TreeNode(*root);
    }
    ImGui::End();
}

void DebugOverlay::TreeNode(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_ == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    // The object's address is the id, so siblings with the same name open and close separately.
    // The name goes through %s so that a percent sign in it is plain text.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name.c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked asks about the last item, so it must come before the children are drawn.
    if (ImGui::IsItemClicked()) selected_ = &object;
    if (open) {
        for (Transform* child : object.transform().children()) TreeNode(child->gameObject());
        ImGui::TreePop();
    }
}

void DebugOverlay::Inspector(Scene& scene) {
    ImGui::SetNextWindowPos(ImVec2(8, 396), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 420), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Inspector")) {
        ImGui::End();
        return;
    }
    GameObject* object = selected_.Get();
    if (!object) {
        ImGui::TextUnformatted("Select an object in the scene tree.");
        ImGui::End();
        return;
    }
    bool active = object->activeSelf();
    if (ImGui::Checkbox("active", &active)) object->SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  tag %s  layer %d", object->name.c_str(), object->tag.c_str(), object->layer);
    Transform& t = object->transform();
    Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    // The drag widget writes three floats, starting at p.x, into a copy; the transform is set only
    // when a value changed.
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.SetLocalScale(s);

    SceneResolver resolver(scene);
    for (const auto& c : object->components()) {
        const std::string name = ComponentName(*c);
        // The component's address keeps the ids apart, as the checkbox label is the same for each
        // component and field names may repeat.
        ImGui::PushID(c.get());
        bool enabled = c->enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) c->SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Fields are read afresh each frame, so changes made by the game show up too. Each
            // value is shown as JSON, a string with its quotes.
            const Json fields = WriteComponentFields(*c, &resolver);
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                std::string text = it.value().dump();
                char buffer[1024];
                std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
                // Nothing is applied until Enter. While a box is being edited ImGui holds the
                // typed text itself, so refilling the buffer each frame does not undo it.
                if (ImGui::InputText(it.key().c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
                    std::string parseError;
                    const Json value = ParseContentJson(buffer, parseError);
                    if (!parseError.empty()) {
                        fieldError_ = it.key() + ": " + parseError;
                    } else {
                        // Only the edited key is sent back. Both outcomes go to the one
                        // fieldError_, so a successful edit clears an earlier message, even one
                        // from another component.
                        Json in = Json::object();
                        in[it.key()] = value;
                        const auto errors = ReadComponentFields(*c, in, &resolver);
                        fieldError_ = errors.empty() ? std::string() : errors.front();
                    }
                }
            }
        }
        ImGui::PopID();
    }
    if (!fieldError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", fieldError_.c_str());
    ImGui::End();
}

void DebugOverlay::Timings(const FrameStats& frames, const RenderStats& render) {
    ImGui::SetNextWindowPos(ImVec2(276, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(256, 150), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) {
        const std::vector<float> recent = frames.Recent(240);
        ImGui::Text("median %.2f ms  p95 %.2f ms  max %.2f ms", frames.Median(), frames.P95(), frames.Max());
        // The plot's scale is fixed at 0 to 40 ms, so heights stay comparable from frame to frame.
        if (!recent.empty())
            ImGui::PlotLines("##frames", recent.data(), static_cast<int>(recent.size()), 0, nullptr, 0.0f, 40.0f, ImVec2(-1, 50));
        ImGui::Text("meshes %d  particles %d  ui draws %d", render.meshes, render.particles, render.canvasDrawCalls);
    }
    ImGui::End();
}

void DebugOverlay::Adverts() {
    ImGui::SetNextWindowPos(ImVec2(276, 394), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(256, 200), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Adverts"))
        for (const std::string& line : AdDiagnostics::Lines()) ImGui::TextWrapped("%s", line.c_str());
    ImGui::End();
}

void DebugOverlay::Preferences() {
    ImGui::SetNextWindowPos(ImVec2(276, 166), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(256, 220), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Preferences")) {
        // Unlike Begin, BeginTable needs its EndTable only when it returned true.
        if (ImGui::BeginTable("prefs", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Resizable)) {
            for (const PrefEntry& e : PlayerPrefs::Store().All()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.key.c_str());
                ImGui::TableNextColumn();
                // The temporary string supplies the terminating zero and lives until the call
                // ends.
                ImGui::TextUnformatted(std::string(PrefTypeName(e.type)).c_str());
                ImGui::TableNextColumn();
                if (e.type == PrefType::Int) ImGui::Text("%lld", e.intValue);
                else if (e.type == PrefType::Float) ImGui::Text("%g", e.floatValue);
                else ImGui::TextUnformatted(e.stringValue.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

} // namespace gm::render
