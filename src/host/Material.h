#pragma once
// An engine material: a shader with its property values (main texture, colours, floats). Its
// pass becomes the state of immediate drawing with SetPass.
//
// The engine may destroy a material while others still hold it (as engines do on unloading):
// holders keep it by shared pointer and check IsDestroyed before use.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Color.h"
#include "host/PipelineState.h"
#include "host/Shader.h"

namespace host {

class ImmediateGL;
class Texture;

class Material {
public:
    /// A material of the shader, its properties at the shader's defaults. Throws HostError for
    /// a null shader.
    explicit Material(std::shared_ptr<const Shader> shader);

    const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
    int32_t RenderQueue() const { return shader_->RenderQueue(); }

    /// "_MainTex". The texture is not owned; it must outlive the material's use or be replaced.
    void SetMainTexture(const Texture* texture) { mainTexture_ = texture; }
    const Texture* MainTexture() const { return mainTexture_; }
    /// Property values by name; a name the shader does not declare is kept all the same.
    void SetColor(std::string_view name, ColorF value);
    void SetFloat(std::string_view name, float value);
    /// The value, or the default (white, 0) when never set nor declared.
    ColorF GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    /// Makes pass `pass` the state of the following immediate draws of `gl`. False, changing
    /// nothing, when the material is destroyed or has no such pass.
    bool SetPass(ImmediateGL& gl, int32_t pass) const;

    /// The engine's destruction: the material stops drawing and drops its texture.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

private:
    struct Value {
        std::string name;
        ColorF color = ColorF::White();
        float value = 0;
    };
    Value* Find(std::string_view name);
    const Value* Find(std::string_view name) const;

    std::shared_ptr<const Shader> shader_;
    const Texture* mainTexture_ = nullptr;
    std::vector<Value> values_;
    bool destroyed_ = false;
};

}  // namespace host
