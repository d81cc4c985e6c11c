#include "draw/MaterialManager.h"

#include <cstdio>

#include "draw/Graphics.h"
#include "draw/ShaderManager.h"
#include "host/Shader.h"

namespace tfw::graphics {

using ui::Graphics;

MaterialManager* MaterialManager::instance_ = nullptr;

MaterialManager& MaterialManager::GetInstance() {
    static MaterialManager instance;
    instance_ = &instance;
    return instance;
}

void MaterialManager::ForgetImage(const Image* image) {
    if (instance_ == nullptr || image == nullptr) return;
    auto found = instance_->materlas_.find(image);
    if (found == instance_->materlas_.end()) return;
    for (auto& entry : found->second) {
        entry.second->ForgetImage();
        instance_->retired_.push_back(std::move(entry.second));
    }
    instance_->materlas_.erase(found);
    instance_->ForgetRecent(image);
}

void MaterialManager::ForgetRecent(const Image* image) {
    for (Recent& r : recent_)
        if (r.image == image) r = Recent{};
}

void MaterialManager::ResetForTest() {
    if (instance_ == nullptr) return;
    instance_->materlas_.clear();
    instance_->retired_.clear();
    instance_->recent_.fill(Recent{});
}

Material* MaterialManager::GetMaterial(const Graphics& g, Image* image, const Color* colors,
                                       int32_t colorCount, float alpha, bool clipRegion,
                                       int32_t opaTransOrder, bool clearDepth, bool clearColor,
                                       bool clearStencil) {
    clipRegion = clipRegion || g.setFigureClip_;
    builder_.Init(g, image, colors, colorCount, alpha, clipRegion, opaTransOrder, clearDepth, clearColor,
                  clearStencil);
    const int32_t bits = builder_.GetNameId();
    const bool blendKey = !clipRegion && g.blendMode_ == Graphics::BLEND_COLOR;
    const int32_t queue = g.GetRenderQueue();
    const int32_t blendArgb = blendKey ? Graphics::ColorToArgb(g.blendColor_) : 0;
    // Images lie a fixed stride apart in memory, so the pointer's low bits alone would put every
    // image in a handful of slots: the whole key is mixed, and the product's top bits taken.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(image)) ^
                           static_cast<uint64_t>(static_cast<uint32_t>(bits)) << 32 ^
                           static_cast<uint64_t>(static_cast<uint32_t>(queue)) * 0x85EBCA77u ^
                           static_cast<uint64_t>(static_cast<uint32_t>(blendArgb)) << 16;
    const auto slot = static_cast<size_t>((mixed * 0x9E3779B97F4A7C15u) >> (64 - kRecentBits));
    Recent& recent = recent_[slot];
    if (recent.material != nullptr && recent.image == image && recent.bits == bits && recent.queue == queue &&
        recent.blendKey == blendKey && recent.blend == blendArgb) {
        recent.material->NotAccessFrame = 0;
        return recent.material;
    }
    const String& name = ShaderBuilder::GetName(bits);
    Table& table = materlas_[image];
    String key = name;
    if (blendKey || queue != 0) {
        std::string extra;
        char text[64];
        if (blendKey) {
            // The colour's bytes tell apart every colour whose channels are multiples of 1/255.
            std::snprintf(text, sizeof text, ":%08X",
                          static_cast<unsigned>(Graphics::ColorToArgb(g.blendColor_)));
            extra += text;
        }
        if (queue != 0) {
            std::snprintf(text, sizeof text, ",q%s%d", queue > 0 ? "+" : "", queue);
            extra += text;
        }
        key = key + String::FromUtf8(extra);
    }
    auto found = table.find(key);
    if (found != table.end()) {
        found->second->NotAccessFrame = 0;
        recent = {image, bits, queue, blendArgb, blendKey, found->second.get()};
        return found->second.get();
    }
    // Looked up by name, not by key: materials that differ in blend colour or queue share it.
    ShaderManager& shaders = ShaderManager::GetInstance();
    std::shared_ptr<const host::Shader> shader = shaders.Find(name);
    if (!shader) {
        shader = builder_.ToShader();
        shaders.Regist(shader);
    }
    auto material = std::make_unique<Material>(std::move(shader), image);
    material->key_ = key;
    material->UntiColor = builder_.untiColor;
    material->SetRenderQueueOffset(queue);
    if (blendKey) {
        const Color blend = g.blendColor_;
        material->SetBlend(Color{blend.r, blend.g, blend.b, 1.0f}, blend.a);
        material->GetMaterial();
    }
    Material* result = material.get();
    table.emplace(key, std::move(material));
    result->NotAccessFrame = 0;
    recent = {image, bits, queue, blendArgb, blendKey, result};
    return result;
}

}  // namespace tfw::graphics
