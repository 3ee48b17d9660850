#pragma once
// A model drawn inside the canvas: it hands its mesh and material to the canvas model on its node
// (UIModel) whenever it becomes enabled, and takes them back when disabled.
#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/visual/Model.h"

namespace gm {
class UIModel;
} // namespace gm

namespace gunman {

// A flat material: the colour every part of the model is multiplied by. Content writes a colour, or
// null for none.
struct UIMeshMaterial {
    bool set = false;
    gm::Color color = gm::Color::White();
};

} // namespace gunman

template <>
struct gm::FieldCodec<gunman::UIMeshMaterial> {
    static const char* TypeName() { return "material"; }
    static bool Read(const Json& j, gunman::UIMeshMaterial& v, Fields& f, std::string& e) {
        if (j.is_null()) return v = gunman::UIMeshMaterial(), true;
        if (!FieldCodec<Color>::Read(j, v.color, f, e)) return false;
        v.set = true;
        return true;
    }
    static Json Write(const gunman::UIMeshMaterial& v, Fields& f) { return v.set ? FieldCodec<Color>::Write(v.color, f) : Json(nullptr); }
};

namespace gunman {

class UIMeshRenderer : public gm::Component {
public:
    gm::ModelRef mesh;
    UIMeshMaterial material;
    float scale = 1;

    void Awake() override;
    void OnEnable() override { SetMesh(); }
    void OnDisable() override;
    void SetMesh();

    void Describe(gm::Fields& f) override;

private:
    gm::Ref<gm::UIModel> canvasRenderer;
};

} // namespace gunman
