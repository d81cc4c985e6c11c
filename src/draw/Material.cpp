#include "draw/Material.h"

#include "core/Log.h"
#include "draw/GL.h"
#include "draw/ShaderBuilder.h"
#include "host/PipelineState.h"
#include "resources/Image.h"

namespace tfw {

void Log::AddLogDrawCall(const graphics::Material* material, int32_t count) {
    if (material == nullptr) return;
    const Image* image = material->GetImage();
    AddLogDrawCall(MaterialDrawCallName(material->RenderQueue(), material->GetShaderName(), image != nullptr,
                                        image != nullptr ? image->name_ : String()),
                   count);
}

}  // namespace tfw

namespace tfw::graphics {

Material::Material(int32_t nameBits, const String& shaderName, Image* image)
    : key_(shaderName),
      nameBits_(nameBits),
      shaderName_(shaderName),
      image_(image),
      renderQueue_(ShaderRenderQueue(nameBits)) {}

int32_t Material::ShaderRenderQueue(int32_t bits) {
    return host::RenderQueueForShaderBits(static_cast<uint32_t>(bits));
}

void Material::SetRenderQueueOffset(int32_t offset) {
    renderQueueOffset_ = offset;
    renderQueue_ = ShaderRenderQueue(nameBits_) + offset;
}

bool Material::SetPass(int32_t pass) {
    GetMaterial();
    return GL::SetPass(*this, pass);
}

void Material::SetBlend(Color colour, float alpha) {
    blendColor_ = colour;
    blendAlpha_ = alpha;
}

}  // namespace tfw::graphics
