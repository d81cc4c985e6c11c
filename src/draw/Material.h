#pragma once
// A material: the engine shader chosen by a draw's name bits, bound to one image's texture (or
// none), with the cache key and render queue under which batches of it are ordered. The engine
// material is made from the shader on first need, and again after it was disposed or destroyed
// by the engine.

#include <cstdint>
#include <memory>

#include "core/Object.h"
#include "core/String.h"
#include "draw/Color.h"

namespace host {
class Material;
class Shader;
}  // namespace host
namespace tfw {
class Image;
}

namespace tfw::graphics {

class Material : public Object {
public:
    /// The material of `shader` (not null) drawing `image` (or none); its key is the shader's name.
    Material(std::shared_ptr<const host::Shader> shader, Image* image);
    ~Material() override;

    int32_t RenderQueueOffset() const { return renderQueueOffset_; }
    /// Stores the offset; the render queue becomes the shader's queue plus the offset.
    void SetRenderQueueOffset(int32_t offset);
    int32_t RenderQueue() const { return renderQueue_; }

    const std::shared_ptr<const host::Shader>& GetShader() const { return shader_; }
    const String& GetShaderName() const { return shaderName_; }
    Image* GetImage() const { return image_; }

    /// True while the engine material is absent: before the first use, after Dispose, after the
    /// engine destroyed it.
    bool IsDisposed() const;
    /// The engine material, made when absent; its main texture is set to the image's current
    /// texture on every call. Null once the image is gone (ForgetImage).
    host::Material* GetMaterial();
    /// Makes pass `pass` (always 0) the state of immediate drawing; the engine's answer.
    bool SetPass(int32_t pass);
    /// Destroys the engine material; the next GetMaterial makes a new one.
    void Dispose();
    /// The image is going away: the material draws nothing of it and stays disposed, so that
    /// the batches holding it are dropped at the next frame start.
    void ForgetImage();

    /// Tinting of textured draws ("_BlendColor", "_BlendAlpha"). Kept here as well, so an engine
    /// material made again after a dispose tints as the first one did.
    void SetBlend(Color colour, float alpha);
    bool HasBlend() const { return hasBlend_; }
    Color BlendColor() const { return blendColor_; }
    float BlendAlpha() const { return blendAlpha_; }

    String key_;
    /// Zeroed whenever the material is handed out or drawn; nothing reads it.
    int32_t NotAccessFrame = 0;
    /// Built in the untinted form: batches of it carry no vertex colours.
    bool UntiColor = false;

private:
    void ApplyBlend();

    std::shared_ptr<const host::Shader> shader_;
    String shaderName_;
    Image* image_;
    std::shared_ptr<host::Material> material_;
    bool forgotten_ = false;
    int32_t renderQueueOffset_ = 0;
    int32_t renderQueue_;
    bool hasBlend_ = false;
    Color blendColor_ = Color::White();
    float blendAlpha_ = 1.0f;
};

}  // namespace tfw::graphics
