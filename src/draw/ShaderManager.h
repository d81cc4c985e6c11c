#pragma once
// The cache of engine shaders by name: what the engine can find by name is registered on first
// use; the rest are generated and registered by the material cache.

#include <memory>
#include <unordered_map>

#include "core/String.h"

namespace host {
class Shader;
}

namespace tfw::graphics {

class ShaderManager {
public:
    static ShaderManager& GetInstance();

    /// The cached shader of that name; on a miss the engine's lookup among the shaders the
    /// application carries (registered when found). Null when neither knows it.
    std::shared_ptr<const host::Shader> Find(const String& name);
    /// Stores the shader under its own name, replacing an earlier entry.
    void Regist(std::shared_ptr<const host::Shader> shader);
    /// Forgets every shader (tests).
    void ResetForTest() { shaders_.clear(); }

private:
    ShaderManager() = default;
    std::unordered_map<String, std::shared_ptr<const host::Shader>> shaders_;
};

}  // namespace tfw::graphics
