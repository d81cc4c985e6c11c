#pragma once
// A material: the shader chosen by a draw's name bits, bound to one image's texture (or none),
// with the cache key and render queue under which batches of it are ordered.
//
// Stand-in for now: the "engine material" is the pipeline state that the host builds from the
// name bits, made on first use; no shader text exists anywhere.

#include <cstdint>

#include "core/Object.h"
#include "core/String.h"
#include "draw/Color.h"

namespace tfw {
class Image;
}

namespace tfw::graphics {

class Material : public Object {
public:
    /// The material of the shader with these name bits and name, drawing `image` (or none).
    Material(int32_t nameBits, const String& shaderName, Image* image);

    /// The queue of the shader of these bits (its queue tag, one below for the darkening
    /// operator variant outside the GUI pass).
    static int32_t ShaderRenderQueue(int32_t nameBits);

    int32_t RenderQueueOffset() const { return renderQueueOffset_; }
    /// Stores the offset; the render queue becomes the shader's queue plus the offset.
    void SetRenderQueueOffset(int32_t offset);
    int32_t RenderQueue() const { return renderQueue_; }

    int32_t GetShaderBits() const { return nameBits_; }
    const String& GetShaderName() const { return shaderName_; }
    Image* GetImage() const { return image_; }

    /// True while the engine material is absent: before the first use, after `Dispose`.
    bool IsDisposed() const { return !made_; }
    /// Makes the engine material when absent (never again once its image is gone).
    void GetMaterial() { made_ = !forgotten_; }
    /// Makes pass `pass` (always 0) the active state of immediate drawing; true when bound.
    bool SetPass(int32_t pass);
    /// Drops the engine material; the next use makes it again.
    void Dispose() { made_ = false; }
    /// The image is going away: the material draws nothing of it and stays disposed, so that
    /// the batches holding it are dropped at the next frame start.
    void ForgetImage() {
        image_ = nullptr;
        made_ = false;
        forgotten_ = true;
    }

    /// Tinting of textured draws ("_BlendColor", "_BlendAlpha"), set for blend-colour materials.
    void SetBlend(Color colour, float alpha);
    Color BlendColor() const { return blendColor_; }
    float BlendAlpha() const { return blendAlpha_; }

    String key_;
    /// Zeroed whenever the material is handed out or drawn; nothing reads it.
    int32_t NotAccessFrame = 0;
    /// Built in the untinted form: batches of it carry no vertex colours.
    bool UntiColor = false;

private:
    int32_t nameBits_;
    String shaderName_;
    Image* image_;
    bool made_ = false;
    bool forgotten_ = false;
    int32_t renderQueueOffset_ = 0;
    int32_t renderQueue_;
    Color blendColor_ = Color::White();
    float blendAlpha_ = 1.0f;
};

}  // namespace tfw::graphics
