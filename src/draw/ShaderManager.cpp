/*
 * Keeps shaders by name: Find answers from the map, else asks host::Shader and registers a hit, so
 * a miss is asked again.
 */
#include "draw/ShaderManager.h"

#include "host/Shader.h"

namespace tfw::graphics {

ShaderManager& ShaderManager::GetInstance() {
    static ShaderManager instance;
    return instance;
}

std::shared_ptr<const host::Shader> ShaderManager::Find(const String& name) {
    auto found = shaders_.find(name);
    if (found != shaders_.end()) return found->second;
    auto shader = host::Shader::Find(name.ToUtf8());
    if (shader) Regist(shader);
    return shader;
}

void ShaderManager::Regist(std::shared_ptr<const host::Shader> shader) {
    if (!shader) return;
    const String name = String::FromUtf8(shader->Name());
    // A name already present takes the new shader.
    shaders_[name] = std::move(shader);
}

}  // namespace tfw::graphics
