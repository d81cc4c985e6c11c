#pragma once
// A line-drawing component: a strip through its vertices whose width and colour run from the
// start values to the end values, textured with its shared material's "_MainTex" placement
// along its length. Drawing hands each segment to a sink (the renderer's, or a recording one).

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/Vector3.h"
#include "host/Color.h"
#include "online/resources/EngineAssets.h"

namespace online {

class LineRenderer : public CopiedComponent {
public:
    /// Where a line's segments go.
    class Sink {
    public:
        virtual ~Sink() = default;
        /// One segment: its ends, widths and colours there, and the texture's u there.
        virtual void Segment(const tfw::Vector3& from, const tfw::Vector3& to, float fromWidth, float toWidth,
                             host::ColorF fromColor, host::ColorF toColor, float fromU, float toU) = 0;
    };

    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1;
    host::ColorF startColor = host::ColorF::White(), endColor = host::ColorF::White();
    /// Every line made from one template shares it.
    std::shared_ptr<MaterialAsset> sharedMaterial;

    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(host::ColorF start, host::ColorF end) {
        startColor = start;
        endColor = end;
    }
    /// New vertices start at the origin.
    void SetVertexCount(int32_t count);
    /// ArgumentOutOfRangeException outside the vertices.
    void SetPosition(int32_t index, const tfw::Vector3& position);
    const std::vector<tfw::Vector3>& Positions() const { return positions_; }

    /// The segments between consecutive vertices, in order.
    void Draw(Sink& sink) const;
    void CopyTo(host::SceneObject& target) const override;

private:
    std::vector<tfw::Vector3> positions_;
};

}  // namespace online
