#include "draw/MeshManager.h"

#include <algorithm>

#include "core/Log.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/Material.h"
#include "resources/Image.h"

namespace tfw::graphics {

MeshManager::MeshManager(ui::Graphics* g, Offscreen* offscreen, bool dynamic)
    : graphics_(g),
      offscreen_(offscreen),
      dynamic_(dynamic),
      isLowDepth_(g != nullptr && g->GetDepthBits() < 17) {}

MeshManager::MeshManager(const MeshManager& other)
    : graphics_(other.graphics_),
      offscreen_(other.offscreen_),
      dynamic_(other.dynamic_),
      isLowDepth_(other.isLowDepth_) {}

MeshManager::~MeshManager() = default;

MeshBuilder* MeshManager::GetMeshBuilder(Material* material) {
    auto found = meshList_.find(material);
    if (found != meshList_.end()) return found->second.get();
    auto builder = std::make_unique<MeshBuilder>(this, !material->UntiColor);
    MeshBuilder* result = builder.get();
    meshList_.emplace(material, std::move(builder));
    auto at = std::find_if(sortedMeshList_.begin(), sortedMeshList_.end(), [&](const auto& entry) {
        return entry.first->RenderQueue() >= material->RenderQueue();
    });
    sortedMeshList_.insert(at, {material, result});
    return result;
}

void MeshManager::BeginMesh() {
    // Batches of disposed materials or images go; a material never drawn counts as disposed.
    for (size_t i = sortedMeshList_.size(); i-- > 0;) {
        Material* material = sortedMeshList_[i].first;
        const Image* image = material->GetImage();
        if (material->IsDisposed() || (image != nullptr && image->IsDisposed())) {
            meshList_.erase(material);
            sortedMeshList_.erase(sortedMeshList_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (auto& entry : sortedMeshList_)
        entry.second->Reset();
    CurrentDepth = 1498976.0f;
    CurrentDepthLayer = 0;
}

void MeshManager::EndMesh() {}

void MeshManager::RenderMesh(const Matrix4x4& matrix) {
    RenderMeshGL(matrix);
}

void MeshManager::RenderMeshGL(const Matrix4x4&) {
    GL::PushMatrix();
    GL::LoadPixelMatrix();
    GL::Viewport(0, 0, GL::ScreenWidth(), GL::ScreenHeight());
    for (auto& [material, builder] : sortedMeshList_) {
        if (builder->indexCount < 1) continue;
        material->NotAccessFrame = 0;
        material->SetPass(0);
        GL::Begin(GL::TRIANGLES);
        for (int32_t i = 0; i < builder->indexCount; ++i) {
            const auto index = static_cast<size_t>(builder->indicies[static_cast<size_t>(i)]);
            const MeshBuilder::Vertex& v = builder->verticies.at(index);
            if (builder->vertexColor) GL::Color(builder->colors.at(index));
            GL::TexCoord2(v.u, v.v);
            GL::Vertex3(v.x, v.y, v.z * -99.9f / 1500000.0f);
        }
        GL::End();
        if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(material, 1);
    }
    GL::PopMatrix();
}

void MeshManager::Clear() {
    meshList_.clear();
    sortedMeshList_.clear();
}

MeshBuilder::MeshBuilder(MeshManager* manager, bool colours) : meshMan(manager), vertexColor(colours) {
    const bool fine = manager->GetOffscreen() != nullptr && !manager->IsLowDepth();
    DEPTH_SCALE = fine ? 1.0f : 1024.0f;
    DEPTH_STEP = fine ? 0.1f : 102.4f;
}

void MeshBuilder::ReadyAddition() {
    meshMan->CurrentDepth -= DEPTH_STEP;
    head = vertexCount;
}

void MeshBuilder::AddVertex(float x, float y, float z, float u, float v, const Color& colour) {
    const auto at = static_cast<size_t>(vertexCount);
    const Vertex vertex{x, y, DEPTH_SCALE * z + meshMan->CurrentDepth, u, v};
    if (verticies.size() <= at) {
        verticies.push_back(vertex);
    } else {
        verticies[at] = vertex;
    }
    if (vertexColor) {
        if (colors.size() <= at) {
            colors.push_back(colour);
        } else {
            colors[at] = colour;
        }
    }
    ++vertexCount;
}

void MeshBuilder::AddIndicies(const int32_t* given, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = head + given[i];
        const auto at = static_cast<size_t>(indexCount);
        if (indicies.size() <= at) {
            indicies.push_back(index);
        } else {
            indicies[at] = index;
        }
        ++indexCount;
    }
}

void MeshBuilder::AddQuadIndicies() {
    static constexpr int32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    AddIndicies(kQuad, 6);
}

void MeshBuilder::Reset() {
    vertexCount = 0;
    indexCount = 0;
    head = 0;
}

void MeshBuilder::Dispose() {
    Reset();
    verticies = {};
    colors = {};
    indicies = {};
}

}  // namespace tfw::graphics
