#include "draw/MeshManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Exception.h"
#include "core/Log.h"
#include "draw/DrawHooks.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/Material.h"
#include "draw/Offscreen.h"
#include "host/Mesh.h"
#include "resources/Image.h"

namespace tfw::graphics {

namespace {

constexpr int32_t kEmptyFramesToDrop = 100;
constexpr int32_t kLayerQueueStep = 100000;

bool IsBroken(const Material* material) {
    const Image* image = material->GetImage();
    return material->IsDisposed() || (image != nullptr && image->IsDisposed());
}

// A float depth truncated towards zero, kept inside the int range (far outside it the depth is
// meaningless anyway, and the conversion would not be defined).
int32_t TruncateDepth(float value) {
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (!(value > -kLimit)) return std::isnan(value) ? 0 : -static_cast<int32_t>(kLimit);
    if (value > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(value);
}

}  // namespace

// ---- MeshManager ------------------------------------------------------------------------------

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
    // Before the first entry of an equal or higher queue: the newest builder leads its queue.
    const int32_t queue = material->RenderQueue();
    auto at = std::find_if(sortedMeshList_.begin(), sortedMeshList_.end(),
                           [&](const auto& entry) { return entry.first->RenderQueue() >= queue; });
    sortedMeshList_.insert(at, {material, result});
    return result;
}

void MeshManager::BeginMesh() {
    RemoveInvalidMeshes();
    for (auto& entry : sortedMeshList_)
        entry.second->Reset();
    CurrentDepth = static_cast<float>(MeshBuilder::Layer::DEPTH_MAX);
    CurrentDepthLayer = 0;
}

void MeshManager::RemoveInvalidMeshes() {
    removed_.clear();
    for (size_t i = sortedMeshList_.size(); i-- > 0;) {
        Material* material = sortedMeshList_[i].first;
        if (!IsBroken(material)) continue;
        sortedMeshList_[i].second->Dispose();
        for (int32_t k = layerMeshesNum_; k-- > 0;) {
            if (layerMeshes_[static_cast<size_t>(k)].Material != material) continue;
            layerMeshes_.erase(layerMeshes_.begin() + k);
            --layerMeshesNum_;
        }
        sortedMeshList_.erase(sortedMeshList_.begin() + static_cast<std::ptrdiff_t>(i));
        removed_.push_back(material);
    }
    for (Material* material : removed_)
        meshList_.erase(material);
    removed_.clear();
}

bool MeshManager::CheckBrokenMesh() const {
    return std::any_of(meshList_.begin(), meshList_.end(),
                       [](const auto& entry) { return IsBroken(entry.first); });
}

void MeshManager::EndMesh() {
    AlterStaticMesh = false;
    if (DrawHooks::MainWindowOnTop()) {
        removed_.clear();
        for (auto& [material, builder] : meshList_) {
            if (builder->GetTriangleCount() != 0) {
                builder->emptyFrames = 0;
            } else if (++builder->emptyFrames == kEmptyFramesToDrop) {
                removed_.push_back(material);
            }
        }
        for (Material* material : removed_)
            DropBuilder(material);
        removed_.clear();
    }
    UpdateLayerMeshes();
}

void MeshManager::DropBuilder(Material* material) {
    auto found = meshList_.find(material);
    if (found == meshList_.end()) return;
    found->second->Dispose();
    std::erase_if(sortedMeshList_, [&](const auto& entry) { return entry.first == material; });
    // Entries of the last render order that point at it go with it.
    for (int32_t k = layerMeshesNum_; k-- > 0;) {
        if (layerMeshes_[static_cast<size_t>(k)].Material != material) continue;
        layerMeshes_.erase(layerMeshes_.begin() + k);
        --layerMeshesNum_;
    }
    meshList_.erase(found);
}

void MeshManager::EndAlterRender() {
    AlterStaticMesh = false;
    BuildLayerMeshes(true);
}

void MeshManager::UpdateLayerMeshes() {
    BuildLayerMeshes(false);
}

void MeshManager::BuildLayerMeshes(bool changedOnly) {
    layerMeshesNum_ = 0;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (auto& [material, builder] : sortedMeshList_) {
        for (auto& layer : builder->layers) {
            if (layer->GetIndexCount() < 1) continue;
            lowest = std::min(lowest, layer->layer);
            highest = std::max(highest, layer->layer);
            if (layerMeshes_.size() <= static_cast<size_t>(layerMeshesNum_)) layerMeshes_.emplace_back();
            if (offscreen_ != nullptr) {
                for (auto& group : layer->groups) {
                    if (group.indexCount < 1 || (changedOnly && !group.change)) continue;
                    host::Mesh* mesh = builder->ConvertMesh(&group);
                    mesh->Optimize();
                    mesh->RecalculateBounds();
                }
            }
            layerMeshes_[static_cast<size_t>(layerMeshesNum_)].Init(material, layer.get());
            ++layerMeshesNum_;
        }
    }
    if (lowest != highest && layerMeshesNum_ >= 1) QuickSort(layerMeshes_, 0, layerMeshesNum_ - 1);
}

template <typename DrawGroup>
void MeshManager::ForEachDrawnGroup(DrawGroup&& drawGroup) {
    for (int32_t i = 0; i < layerMeshesNum_; ++i) {
        const LayerMesh& entry = layerMeshes_[static_cast<size_t>(i)];
        if (i > 0 && entry.Layer->layer != layerMeshes_[static_cast<size_t>(i) - 1].Layer->layer) {
            graphics_->GLClear(true, false, false, -1);
        }
        bool first = true;
        for (const auto& group : entry.Layer->groups) {
            if (group.indexCount < 1) continue;
            if (first) {
                entry.Material->NotAccessFrame = 0;
                entry.Material->SetPass(0);
                first = false;
            }
            drawGroup(group);
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(entry.Material, 1);
        }
    }
}

void MeshManager::RenderMesh(const Matrix4x4& matrix) {
    if (offscreen_ == nullptr) {
        RenderMeshGL(matrix);
        return;
    }
    ForEachDrawnGroup([&](const MeshBuilder::Group& group) { GL::DrawMesh(*group.mesh, matrix); });
}

void MeshManager::RenderMeshGL(const Matrix4x4&) {
    GL::PushMatrix();
    GL::LoadPixelMatrix();
    GL::Viewport(0, 0, GL::ScreenWidth(), GL::ScreenHeight());
    ForEachDrawnGroup([](const MeshBuilder::Group& group) {
        const auto vertices = static_cast<size_t>(group.vertexCount);
        GL::Begin(GL::TRIANGLES);
        for (int32_t k = 0; k < group.indexCount; ++k) {
            const auto index = static_cast<size_t>(group.indicies[static_cast<size_t>(k)]);
            if (index >= vertices) {
                GL::End();
                throw IndexOutOfRangeException(String("mesh index outside its vertices"));
            }
            if (group.vertexColor) GL::Color(group.colors[index]);
            const Vector2& uv = group.texcoords[index];
            GL::TexCoord2(uv.x, uv.y);
            const Vector3& v = group.verticies[index];
            GL::Vertex3(v.x, v.y, v.z * -99.9f / 1500000.0f);
        }
        GL::End();
    });
    GL::PopMatrix();
}

void MeshManager::SetDepth(int32_t depth, bool back) {
    int64_t d = depth;
    if (back) d += GetDepthBack();
    if (isLowDepth_) d = TruncateDepth(static_cast<float>(d) * Offscreen::lowDepthScaling_);
    CurrentDepth = static_cast<float>(750000 - d);
}

int32_t MeshManager::GetDepthBack() const {
    if (!isLowDepth_) return -750000;
    return TruncateDepth(-750000.0f / Offscreen::lowDepthScaling_);
}

void MeshManager::Clear() {
    for (auto& entry : meshList_) {
        if (entry.second->GetTriangleCount() > 0) entry.second->Dispose();
    }
    meshList_.clear();
    sortedMeshList_.clear();
    layerMeshesNum_ = 0;
}

void MeshManager::QuickSort(std::vector<LayerMesh>& list, int32_t i, int32_t j) {
    // The larger half is sorted in the loop, the smaller by recursion, so the depth stays
    // logarithmic whatever the queues are.
    while (i < j) {
        const int32_t pivot = Pivot(list, i, j);
        if (pivot == -1) return;
        const int32_t k = Partition(list, i, j, list[static_cast<size_t>(pivot)].Queue);
        if (k - i < j - k) {
            QuickSort(list, i, k - 1);
            i = k;
        } else {
            QuickSort(list, k, j);
            j = k - 1;
        }
    }
}

int32_t MeshManager::Pivot(const std::vector<LayerMesh>& list, int32_t i, int32_t j) {
    const int32_t first = list[static_cast<size_t>(i)].Queue;
    for (int32_t k = i + 1; k <= j; ++k) {
        const int32_t queue = list[static_cast<size_t>(k)].Queue;
        if (queue != first) return first > queue ? i : k;
    }
    return -1;
}

int32_t MeshManager::Partition(std::vector<LayerMesh>& list, int32_t i, int32_t j, int32_t x) {
    int32_t l = i;
    int32_t r = j;
    while (l <= r) {
        while (l <= j && list[static_cast<size_t>(l)].Queue < x)
            ++l;
        while (r >= i && list[static_cast<size_t>(r)].Queue >= x)
            --r;
        if (l > r) break;
        std::swap(list[static_cast<size_t>(l)], list[static_cast<size_t>(r)]);
        ++l;
        --r;
    }
    return l;
}

void MeshManager::LayerMesh::Init(graphics::Material* material, MeshBuilder::Layer* layer) {
    Material = material;
    Layer = layer;
    Queue = material->RenderQueue() + kLayerQueueStep * layer->layer;
}

// ---- MeshBuilder ------------------------------------------------------------------------------

MeshBuilder::Group::Group(MeshBuilder* owner)
    : builder(owner), mesh(std::make_unique<host::Mesh>()), vertexColor(owner->vertexColor) {
    mesh->MarkDynamic();
}

MeshBuilder::Group::Group(Group&&) noexcept = default;
MeshBuilder::Group& MeshBuilder::Group::operator=(Group&&) noexcept = default;
MeshBuilder::Group::~Group() = default;

MeshBuilder::Layer::Layer(MeshBuilder* owner, int32_t number) : layer(number) {
    groups.emplace_back(owner);
}

int32_t MeshBuilder::Layer::GetIndexCount() const {
    int32_t count = 0;
    for (const Group& group : groups)
        count += group.indexCount;
    return count;
}

MeshBuilder::MeshBuilder(MeshManager* manager, bool colours) : meshMan(manager), vertexColor(colours) {
    // Fine steps only where an offscreen layer's target has depth bits to hold them.
    const bool fine = manager->GetOffscreen() != nullptr && !manager->IsLowDepth();
    DEPTH_SCALE = fine ? 1.0f : 1024.0f;
    DEPTH_STEP = fine ? 0.1f : 102.4f;
    layers.push_back(std::make_unique<Layer>(this, 0));
    Reset();
}

MeshBuilder::~MeshBuilder() = default;

MeshBuilder::Layer* MeshBuilder::FindLayer(int32_t number) const {
    for (const auto& layer : layers) {
        if (layer->layer == number) return layer.get();
    }
    return nullptr;
}

MeshBuilder::Layer& MeshBuilder::GetLayer() {
    const int32_t number = meshMan->CurrentDepthLayer;
    if (Layer* found = FindLayer(number)) return *found;
    layers.push_back(std::make_unique<Layer>(this, number));
    return *layers.back();
}

MeshBuilder::Layer& MeshBuilder::CheckAndExpandGroup() {
    Layer& layer = GetLayer();
    const Group& current = layer.Current();
    if (current.vertexCount > kGroupVertexLimit || current.indexCount > kGroupIndexLimit) {
        // Groups emptied by the frame start are filled again before new ones are made.
        if (static_cast<size_t>(layer.currentGroup) + 1 >= layer.groups.size())
            layer.groups.emplace_back(this);
        ++layer.currentGroup;
    }
    layer.Current().change = true;
    return layer;
}

void MeshBuilder::ReadyAddition() {
    CheckAndExpandGroup();
    meshMan->CurrentDepth -= DEPTH_STEP;
    currentLayer = &GetLayer();
    Group& group = currentLayer->Current();
    group.head = group.vertexCount;
}

void MeshBuilder::CheckAndExpand(int32_t add) {
    if (currentLayer == nullptr) currentLayer = &GetLayer();
    Group& group = currentLayer->Current();
    const int32_t count = group.vertexCount;
    if (group.verticies.size() >= static_cast<size_t>(count) + static_cast<size_t>(add)) return;
    const auto capacity =
        static_cast<size_t>(add) + static_cast<size_t>(count) + static_cast<size_t>(count / 2);
    group.verticies.resize(capacity);
    group.texcoords.resize(capacity);
    if (vertexColor) group.colors.resize(capacity);
}

void MeshBuilder::AddVertex(float x, float y, float z, float u, float v, const Color& colour) {
    CheckAndExpand(1);
    Group& group = currentLayer->Current();
    const auto at = static_cast<size_t>(group.vertexCount);
    group.verticies[at] = Vector3{x, y, DEPTH_SCALE * z + meshMan->CurrentDepth};
    group.texcoords[at] = Vector2{u, v};
    if (vertexColor) group.colors[at] = colour;
    ++group.vertexCount;
}

void MeshBuilder::GrowIndices(int32_t capacity) {
    Group& group = currentLayer->Current();
    if (group.indicies.size() < static_cast<size_t>(capacity))
        group.indicies.resize(static_cast<size_t>(capacity));
}

void MeshBuilder::AppendIndex(int32_t index) {
    Group& group = currentLayer->Current();
    group.indicies[static_cast<size_t>(group.indexCount)] = group.head + index;
    ++group.indexCount;
}

void MeshBuilder::AddIndicies(const int32_t* given, int32_t count) {
    if (count <= 0) return;
    if (currentLayer == nullptr) currentLayer = &GetLayer();
    const Group& group = currentLayer->Current();
    const int32_t used = group.indexCount;
    if (group.indicies.size() < static_cast<size_t>(used) + static_cast<size_t>(count)) {
        GrowIndices(count + used + used / 2 + 6);
    }
    for (int32_t i = 0; i < count; ++i)
        AppendIndex(given[i]);
}

void MeshBuilder::AddQuadIndicies() {
    if (currentLayer == nullptr) currentLayer = &GetLayer();
    Group& group = currentLayer->Current();
    // Written in one go: a busy paint adds thousands of quads.
    const int32_t used = group.indexCount;
    if (group.indicies.size() < static_cast<size_t>(used) + 6)
        group.indicies.resize(static_cast<size_t>(used + used / 2 + 12));
    int32_t* out = group.indicies.data() + used;
    const int32_t head = group.head;
    out[0] = head, out[1] = head + 1, out[2] = head + 2, out[3] = head, out[4] = head + 2, out[5] = head + 3;
    group.indexCount = used + 6;
}

void MeshBuilder::AddQuad(std::span<const Vector3, 4> corners, float tu, float tv, float tw, float th,
                          const Color& colour) {
    // CheckAndExpandGroup, CheckAndExpand(4) and AddQuadIndicies in one go: a busy frame adds
    // hundreds of quads, and the layer of the last one is nearly always this one's.
    Layer& layer = currentLayer != nullptr && currentLayer->layer == meshMan->CurrentDepthLayer
                       ? *currentLayer
                       : GetLayer();
    if (const Group& full = layer.Current();
        full.vertexCount > kGroupVertexLimit || full.indexCount > kGroupIndexLimit) {
        if (static_cast<size_t>(layer.currentGroup) + 1 >= layer.groups.size())
            layer.groups.emplace_back(this);
        ++layer.currentGroup;
    }
    Group& group = layer.Current();
    group.change = true;
    meshMan->CurrentDepth -= DEPTH_STEP;
    currentLayer = &layer;
    const int32_t count = group.vertexCount;
    if (group.verticies.size() < static_cast<size_t>(count) + 4) {
        const auto capacity =
            static_cast<size_t>(4) + static_cast<size_t>(count) + static_cast<size_t>(count / 2);
        group.verticies.resize(capacity);
        group.texcoords.resize(capacity);
        if (vertexColor) group.colors.resize(capacity);
    }
    group.head = count;
    const float depth = meshMan->CurrentDepth;
    Vector3* positions = group.verticies.data() + count;
    Vector2* uv = group.texcoords.data() + count;
    for (size_t i = 0; i < 4; ++i) {
        const Vector3& c = corners[i];
        positions[i] = Vector3{c.x, c.y, DEPTH_SCALE * c.z + depth};
        uv[i] = Vector2{tu + (i == 1 || i == 2 ? tw : 0.0f), tv + (i == 0 || i == 1 ? th : 0.0f)};
    }
    if (vertexColor) std::fill_n(group.colors.data() + count, 4, colour);
    group.vertexCount = count + 4;
    const int32_t used = group.indexCount;
    if (group.indicies.size() < static_cast<size_t>(used) + 6)
        group.indicies.resize(static_cast<size_t>(used + used / 2 + 12));
    int32_t* out = group.indicies.data() + used;
    out[0] = count, out[1] = count + 1, out[2] = count + 2;
    out[3] = count, out[4] = count + 2, out[5] = count + 3;
    group.indexCount = used + 6;
}

int32_t MeshBuilder::GetTriangleCount() const {
    int32_t count = 0;
    for (const auto& layer : layers)
        count += layer->GetIndexCount();
    return count / 3;
}

host::Mesh* MeshBuilder::ConvertMesh(Group* group) {
    if (group == nullptr) return nullptr;
    const auto used = static_cast<size_t>(group->indexCount);
    group->triangles.assign(group->indicies.begin(),
                            group->indicies.begin() + static_cast<std::ptrdiff_t>(used));
    if (!group->mesh) {
        group->mesh = std::make_unique<host::Mesh>();
        group->mesh->MarkDynamic();
    }
    host::Mesh& mesh = *group->mesh;
    // A group loaded every frame keeps its capacities: its arrays are written over in place, not
    // emptied and zeroed before each load.
    const bool sameShape = mesh.Vertices().size() == group->verticies.size() &&
                           mesh.UV().size() == group->texcoords.size() &&
                           mesh.Colors().size() == (vertexColor ? group->colors.size() : 0);
    if (sameShape) {
        mesh.ResetBounds();
    } else {
        mesh.Clear();
    }
    // The whole arrays go over, as the engine takes them; no index refers past vertexCount.
    // The two sides' vectors and colours hold the same floats in the same order: copied as bytes.
    static_assert(sizeof(Vector3) == sizeof(host::Vec3) && sizeof(Vector2) == sizeof(host::Vec2) &&
                  sizeof(Color) == sizeof(host::ColorF));
    auto positions = mesh.SetVertexCount(group->verticies.size());
    if (!positions.empty())
        std::memcpy(static_cast<void*>(positions.data()), group->verticies.data(), positions.size_bytes());
    auto uv = mesh.SetUVCount(group->texcoords.size());
    if (!uv.empty()) std::memcpy(static_cast<void*>(uv.data()), group->texcoords.data(), uv.size_bytes());
    if (vertexColor) {
        auto colours = mesh.SetColorCount(group->colors.size());
        if (!colours.empty())
            std::memcpy(static_cast<void*>(colours.data()), group->colors.data(), colours.size_bytes());
    }
    mesh.SetTriangles(group->triangles);
    return &mesh;
}

void MeshBuilder::Reset() {
    for (auto& layer : layers) {
        for (Group& group : layer->groups) {
            group.vertexCount = 0;
            group.indexCount = 0;
            group.head = 0;
        }
        layer->currentGroup = 0;
    }
}

void MeshBuilder::Dispose() {
    for (auto& layer : layers) {
        for (Group& group : layer->groups) {
            group.mesh.reset();
            group.verticies = {};
            group.texcoords = {};
            group.colors = {};
            group.indicies = {};
            group.triangles = {};
            group.vertexCount = 0;
            group.indexCount = 0;
            group.head = 0;
        }
    }
}

}  // namespace tfw::graphics
