/*
 * Keeps a shader's colours and floats in a list searched by name, and passes the tint and main
 * texture to immediate drawing in SetPass. The setters overwrite the entry they find or append
 * one, so setting a name again adds no second entry. Destroy leaves the values readable but makes
 * SetPass refuse.
 */
#include "host/Material.h"

#include "host/HostError.h"
#include "host/ImmediateGL.h"

namespace host {

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) throw HostError("Material: no shader");
    for (const ShaderProperty& p : shader_->Properties()) {
        // Textures get no entry here: the main texture has its own pointer, and the list holds
        // colours and floats.
        if (p.kind == ShaderProperty::Kind::Texture) continue;
        values_.push_back(Value{p.name, p.color, p.value});
    }
}

Material::Value* Material::Find(std::string_view name) {
    for (Value& v : values_) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

const Material::Value* Material::Find(std::string_view name) const {
    for (const Value& v : values_) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

void Material::SetColor(std::string_view name, ColorF value) {
    if (Value* v = Find(name)) {
        v->color = value;
        return;
    }
    // The float of a new colour entry is 0, the same as GetFloat gives for an unknown name, so
    // adding a colour changes no float reading.
    values_.push_back(Value{std::string(name), value, 0});
}

void Material::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name)) {
        v->value = value;
        return;
    }
    values_.push_back(Value{std::string(name), ColorF::White(), value});
}

ColorF Material::GetColor(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr ? v->color : ColorF::White();
}

float Material::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr ? v->value : 0.0f;
}

bool Material::SetPass(ImmediateGL& gl, int32_t pass) const {
    if (destroyed_ || pass < 0 || pass >= shader_->PassCount()) return false;
    PassProperties properties;
    properties.mainTexture = mainTexture_;
    // Without a tint property the PassProperties defaults stand: white, with weight 1.
    if (!shader_->TintColorProperty().empty()) {
        properties.blendColor = GetColor(shader_->TintColorProperty());
        properties.blendAlpha = GetFloat(shader_->TintWeightProperty());
    }
    gl.SetPass(shader_->Pass(), properties);
    return true;
}

void Material::Destroy() {
    destroyed_ = true;
    mainTexture_ = nullptr;
}

}  // namespace host
