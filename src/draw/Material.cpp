#include "draw/Material.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "draw/GL.h"
#include "host/Material.h"
#include "host/Shader.h"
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

namespace {

const std::shared_ptr<const host::Shader>& Checked(const std::shared_ptr<const host::Shader>& shader) {
    if (!shader) throw ArgumentNullException(String("shader"));
    return shader;
}

}  // namespace

Material::Material(std::shared_ptr<const host::Shader> shader, Image* image)
    : key_(String::FromUtf8(Checked(shader)->Name())),
      shader_(std::move(shader)),
      shaderName_(key_),
      image_(image),
      renderQueue_(shader_->RenderQueue()) {}

Material::~Material() = default;

void Material::SetRenderQueueOffset(int32_t offset) {
    renderQueueOffset_ = offset;
    renderQueue_ = shader_->RenderQueue() + offset;
}

bool Material::IsDisposed() const {
    return !material_ || material_->IsDestroyed();
}

host::Material* Material::GetMaterial() {
    if (forgotten_) return nullptr;
    if (IsDisposed()) {
        material_ = std::make_shared<host::Material>(shader_);
        ApplyBlend();
    }
    // Every call: a texture loaded again since is picked up.
    if (image_ != nullptr) material_->SetMainTexture(image_->GetImage());
    return material_.get();
}

bool Material::SetPass(int32_t pass) {
    host::Material* material = GetMaterial();
    return material != nullptr && GL::SetPass(*material, pass);
}

void Material::Dispose() {
    if (material_) material_->Destroy();
    material_.reset();
}

void Material::ForgetImage() {
    Dispose();
    image_ = nullptr;
    forgotten_ = true;
}

void Material::SetBlend(Color colour, float alpha) {
    hasBlend_ = true;
    blendColor_ = colour;
    blendAlpha_ = alpha;
    ApplyBlend();
}

void Material::ApplyBlend() {
    if (!hasBlend_ || !material_) return;
    material_->SetFloat("_BlendAlpha", blendAlpha_);
    material_->SetColor("_BlendColor",
                        host::ColorF{blendColor_.r, blendColor_.g, blendColor_.b, blendColor_.a});
}

}  // namespace tfw::graphics
