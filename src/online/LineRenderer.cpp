#include "online/LineRenderer.h"

#include "core/Exception.h"

namespace online {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

host::ColorF Lerp(host::ColorF a, host::ColorF b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void LineRenderer::SetVertexCount(int32_t count) {
    if (count < 0) throw tfw::ArgumentOutOfRangeException("count");
    positions_.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int32_t index, const tfw::Vector3& position) {
    if (index < 0 || static_cast<size_t>(index) >= positions_.size())
        throw tfw::ArgumentOutOfRangeException("index");
    positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::Draw(Sink& sink) const {
    if (positions_.size() < 2) return;
    const MaterialAsset::Placement place =
        sharedMaterial ? sharedMaterial->TexturePlacement(u"_MainTex") : MaterialAsset::Placement{};
    const float last = static_cast<float>(positions_.size() - 1);
    for (size_t i = 0; i + 1 < positions_.size(); ++i) {
        const float t0 = static_cast<float>(i) / last, t1 = static_cast<float>(i + 1) / last;
        sink.Segment(positions_[i], positions_[i + 1], Lerp(startWidth, endWidth, t0),
                     Lerp(startWidth, endWidth, t1), Lerp(startColor, endColor, t0),
                     Lerp(startColor, endColor, t1), place.offsetX + place.scaleX * t0,
                     place.offsetX + place.scaleX * t1);
    }
}

void LineRenderer::CopyTo(host::SceneObject& target) const {
    auto& copy = target.AddComponent<LineRenderer>();
    copy.useWorldSpace = useWorldSpace;
    copy.startWidth = startWidth;
    copy.endWidth = endWidth;
    copy.startColor = startColor;
    copy.endColor = endColor;
    copy.sharedMaterial = sharedMaterial;
    copy.positions_ = positions_;
}

}  // namespace online
