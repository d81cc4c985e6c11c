// Graphics: untextured shapes (rectangles, outlines, lines, arcs, sectors) and indexed polygons,
// drawn at once in the GUI pass or batched per material, once for each render pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/JMath.h"
#include "core/Log.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/MaterialManager.h"
#include "draw/MeshManager.h"
#include "draw/TovraMath.h"
#include "resources/Image.h"
#include "resources/ImageAtlas.h"

namespace tfw::ui {

using graphics::Material;
using graphics::MeshBuilder;

namespace {

// Both triangles share the diagonal from corner 0 to corner 2, so the four corners must run round
// the rectangle in order.
constexpr int32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr int32_t kQuadOrder[4] = {0, 1, 2, 3};
// Corners 0 to 3 are the outer rectangle and 4 to 7 the inner one. Each group of six is one side
// of the frame, so the hole in the middle is not covered; kOutlineQuads lists the same four sides
// as quads.
constexpr int32_t kOutlineIndices[24] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                         2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
constexpr int32_t kOutlineQuads[16] = {0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};

struct Trig {
    float c, s;
};

Trig CosSin(float degrees) {
    const double radians = JMath::ToRadians(static_cast<double>(degrees));
    return {static_cast<float>(JMath::Cos(radians)), static_cast<float>(JMath::Sin(radians))};
}

}  // namespace

void Graphics::DrawQuads(std::span<const Vector3> corners, std::span<const int32_t> batchIndices,
                         std::span<const int32_t> quadOrder, const char* logName) {
    // The corners arrive already transformed, so the loop only repeats them for each pass. The
    // immediate branch reads quadOrder and the batched branch batchIndices, and both must describe
    // the same shape.
    for (RenderPass& pass : GetRenderPass(ArgbToColor(color_))) {
        const std::span<const Color> colours = pass.BeginShape();
        // Ends the pass when the loop body is left, also by an exception, so its pushed modes are
        // gone before the next pass begins.
        Finally end{[&] { pass.End(); }};
        Material* material =
            mateMan_->GetMaterial(*this, nullptr, colours[0].a, false, -1, false, false, false);
        if (IsRenderGUIMode()) {
            material->SetPass(0);
            GL::Begin(GL::QUADS);
            GL::Color(colours[0]);
            for (int32_t index : quadOrder) {
                const Vector3& v = corners[static_cast<size_t>(index)];
                GL::Vertex3(v.x, v.y, v.z);
            }
            GL::End();
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(String(logName), 1);
        } else {
            // The indices count from this shape's own first vertex, which is why the same constant
            // tables serve every rectangle and line.
            MeshBuilder* builder = GetMeshManager()->GetMeshBuilder(material);
            builder->ReadyAddition();
            for (const Vector3& v : corners)
                builder->AddVertex(v.x, v.y, v.z, colours[0]);
            builder->AddIndicies(batchIndices);
        }
    }
}

void Graphics::FillRect(float x, float y, float width, float height) {
    static std::array<Vector3, 4> FillRect_Vertices;
    // BeginRenderMatrix can change x and y, so the rectangle is worked out only after it. Its
    // result tells whether an EndRenderMatrix is owed.
    const bool moved = BeginRenderMatrix(x, y);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    UpdateGLClip();
    GetTransRectGL(x, y, width, height, FillRect_Vertices, true);
    DrawQuads(FillRect_Vertices, kQuadIndices, kQuadOrder, "* FillRect");
    if (Config::COUNT_ENABLE) ++Config::drawShapeCount_;
}

void Graphics::DrawRect(float x, float y, float width, float height) {
    static std::array<Vector3, 4> DrawRect_Vertices1;
    static std::array<Vector3, 4> DrawRect_Vertices2;
    static std::array<Vector3, 8> corners;
    const bool moved = BeginRenderMatrix(x, y);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    UpdateGLClip();
    // The outer rectangle is one larger than asked and the inner one is inset by one, which leaves
    // a border one unit thick. For (10, 10, 5, 5) the outer edge runs from 10 to 16 and the inner
    // from 11 to 15.
    GetTransRectGL(x, y, width + 1, height + 1, DrawRect_Vertices1, true);
    GetTransRectGL(x + 1, y + 1, width - 1, height - 1, DrawRect_Vertices2, true);
    // Outer corners first, then inner ones, as kOutlineIndices and kOutlineQuads expect.
    std::copy(DrawRect_Vertices1.begin(), DrawRect_Vertices1.end(), corners.begin());
    std::copy(DrawRect_Vertices2.begin(), DrawRect_Vertices2.end(), corners.begin() + 4);
    DrawQuads(corners, kOutlineIndices, kOutlineQuads, "* DrawRect");
    if (Config::COUNT_ENABLE) ++Config::drawShapeCount_;
}

void Graphics::DrawLine(float x1, float y1, float x2, float y2, float lineWidth) {
    static std::array<Vector3, 4> DrawLine_Vertices;
    // Taken before BeginRenderMatrix, which can move x1 and y1; the end point is rebuilt from
    // these differences afterwards.
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // A thin horizontal or vertical line is a rectangle that includes both end points: from x = 10
    // to x = 14 it is 5 wide. FillRect does its own matrix, clip and counting, so this branch
    // returns before any of that is done here.
    if (lineWidth == 1 && (dx == 0 || dy == 0)) {
        FillRect(x1, y1, dx + 1, dy + 1);
        return;
    }
    const bool moved = BeginRenderMatrix(x1, y1);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    UpdateGLClip();
    x2 = x1 + dx;
    y2 = y1 + dy;
    // A zero-length line has no normal; it draws an empty quad.
    const auto length = static_cast<float>(JMath::Sqrt(static_cast<double>(dx * dx + dy * dy)));
    // (nx, ny) is the line's direction turned by a right angle and scaled to length 1; the quad is
    // widened along it to both sides.
    const float nx = length > 0 ? dy / length : 0;
    const float ny = length > 0 ? -dx / length : 0;
    // Half the width, cut to a whole number, goes to one side and the rest to the other, so the
    // total stays lineWidth: 3 splits into 1 and 2, and 1 into 0 and 1. The clamp keeps a huge
    // width within what the int cast can hold.
    const auto nearSide = static_cast<float>(static_cast<int32_t>(std::clamp(lineWidth * 0.5f, -1e9f, 1e9f)));
    const float farSide = lineWidth - nearSide;
    // The points run round the quad, along one side and back along the other, to suit kQuadIndices
    // and kQuadOrder.
    const Vector2 points[4] = {{x1 - nx * nearSide, y1 - ny * nearSide},
                               {x2 - nx * nearSide, y2 - ny * nearSide},
                               {x2 + nx * farSide, y2 + ny * farSide},
                               {x1 + nx * farSide, y1 + ny * farSide}};
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 p = GetTransPointGL(points[i].x, points[i].y);
        DrawLine_Vertices[i] = {p.x, p.y, 0};
    }
    DrawQuads(DrawLine_Vertices, kQuadIndices, kQuadOrder, "* DrawLine");
    if (Config::COUNT_ENABLE) ++Config::drawShapeCount_;
}

void Graphics::DrawArc(float x, float y, float width, float height, float startAngle, float arcAngle,
                       float lineWidth) {
    DrawArcSegments(x, y, width, height, startAngle, arcAngle, lineWidth, false);
}

void Graphics::FillArc(float x, float y, float width, float height, float startAngle, float arcAngle) {
    DrawArcSegments(x, y, width, height, startAngle, arcAngle, 0, true);
}

// Shared by DrawArc and FillArc. The angles are first turned into a list of boundaries, and each
// pass then draws one piece between every two neighbours: a triangle to the centre for a sector, a
// four-cornered strip for an outline.
void Graphics::DrawArcSegments(float x, float y, float width, float height, float startAngle, float arcAngle,
                               float lineWidth, bool fill) {
    static std::array<Vector2, 4> drawArcPoints;
    static std::array<Vector2, 3> fillArcPoints_;
    const bool moved = BeginRenderMatrix(x, y);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    UpdateGLClip();
    const float rx = width / 2;
    const float ry = height / 2;
    const float xm = x + rx;
    const float ym = y + ry;
    // fmod keeps the sign of its input, so a negative result is raised by 360: -90 becomes 270.
    float start = std::fmod(startAngle, 360.0f);
    if (start < 0) start += 360;
    float sweep = std::clamp(arcAngle, -360.0f, 360.0f);
    // A backward sweep is turned into a forward one over the same range, so the loops below only
    // count upwards. A start of 30 with a sweep of -60 becomes -30 to 30, so start can be negative
    // from here on.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    const float endAngle = start + sweep;
    float step = 8;
    if (!fill) {
        // Larger outlines get finer steps. A box of 50 by 50 gives (200 / 50 + 1) * 8 + 8 = 48
        // segments, or 7.5 degrees each. A count that is below 1, too large or NaN gives a step of
        // 0 and so no boundaries. Sectors keep the fixed 8 degrees.
        const float segments = ((width + height) * 2 / 50 + 1) * 8 + 8;
        const int32_t m = segments >= 1 && segments < 1e7f ? static_cast<int32_t>(segments) : 0;
        step = m > 0 ? 360.0f / static_cast<float>(m) : 0;
    }
    // Boundaries after the start; a negative box or an angle that no step moves has none,
    // where the loop would otherwise never end.
    const bool any = step > 0 && start < endAngle && !std::isnan(start) && !std::isnan(endAngle);
    std::vector<float>& boundaries = [&]() -> std::vector<float>& {
        // The list is static to reuse its memory and is refilled on each call; the passes below
        // read it through the returned reference.
        static std::vector<float> list;
        list.clear();
        if (!any) return list;
        float next = step + step * std::trunc((start + step) / step);
        float previous = start;
        while (true) {
            // Inner boundaries are multiples of step and the last is cut to the exact end: with
            // step 8 and an end of 90 the list closes with 80, 88, 90.
            if (next > endAngle) next = endAngle;
            if (!(next > previous)) break;
            list.push_back(next);
            // Stops as soon as the end is stored, so an end that is itself a multiple of step is
            // not added twice.
            if (next >= endAngle) break;
            previous = next;
            next = next + step;
        }
        return list;
    }();
    // Gives the transformed point on the ellipse at an angle, pulled inwards by shrink. The sine
    // is subtracted because y grows downwards here: 0 degrees is the right edge and 90 the top.
    auto rim = [&](float angle, float shrink) {
        const Trig t = CosSin(angle);
        return GetTransPointGL(xm + (rx - shrink) * t.c, ym - (ry - shrink) * t.s);
    };
    for (RenderPass& pass : GetRenderPass(ArgbToColor(color_))) {
        const std::span<const Color> colours = pass.BeginShape();
        Finally endPass{[&] { pass.End(); }};
        // Nothing to draw, but the pass has begun, so endPass still closes it on the way out.
        if (boundaries.empty()) continue;
        Material* material =
            mateMan_->GetMaterial(*this, nullptr, colours[0].a, false, -1, false, false, false);
        const Color colour = colours[0];
        if (IsRenderGUIMode()) {
            material->SetPass(0);
            // With a lineWidth of 0 the inner and outer rim coincide and a quad would have no
            // area, so the points are read as pairs that form lines.
            GL::Begin(fill ? GL::TRIANGLES : lineWidth != 0 ? GL::QUADS : GL::LINES);
            GL::Color(colour);
            float previous = start;
            for (float next : boundaries) {
                if (fill) {
                    fillArcPoints_ = {GetTransPointGL(xm, ym), rim(previous, 0), rim(next, 0)};
                    for (const Vector2& p : fillArcPoints_)
                        GL::Vertex3(p.x, p.y, 0);
                } else {
                    // Inner edge forwards, then outer edge backwards, so that the four points go
                    // round the piece without crossing.
                    drawArcPoints = {rim(previous, lineWidth), rim(next, lineWidth), rim(next, 0),
                                     rim(previous, 0)};
                    for (const Vector2& p : drawArcPoints)
                        GL::Vertex3(p.x, p.y, 0);
                }
                previous = next;
            }
            GL::End();
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(String(fill ? "* FillArc" : "* DrawArc"), 1);
            continue;
        }
        MeshBuilder* builder = GetMeshManager()->GetMeshBuilder(material);
        builder->ReadyAddition();
        if (fill) {
            const Vector2 centre = GetTransPointGL(xm, ym);
            const Vector2 first = rim(start, 0);
            // Vertex 0 is the centre and vertex 1 the start of the rim; each boundary adds one
            // more. The triangles fan out from the centre as (0, 1, 2), (0, 2, 3) and so on,
            // sharing their rim points.
            builder->AddVertex(centre.x, centre.y, 0, colour);
            builder->AddVertex(first.x, first.y, 0, colour);
            int32_t k = 0;
            for (float next : boundaries) {
                const Vector2 p = rim(next, 0);
                builder->AddVertex(p.x, p.y, 0, colour);
                const int32_t triangle[3] = {0, k + 1, k + 2};
                builder->AddIndicies(triangle, 3);
                ++k;
            }
        } else {
            const Vector2 inner = rim(start, lineWidth);
            const Vector2 outer = rim(start, 0);
            builder->AddVertex(inner.x, inner.y, 0, colour);
            builder->AddVertex(outer.x, outer.y, 0, colour);
            // c is the inner vertex at the previous boundary and c + 1 the outer one; the new pair
            // becomes c + 2 and c + 3. The first piece is (0, 1, 3) and (0, 3, 2), the next (2, 3,
            // 5) and (2, 5, 4), so neighbours share an edge.
            int32_t c = 0;
            for (float next : boundaries) {
                const Vector2 in = rim(next, lineWidth);
                const Vector2 out = rim(next, 0);
                builder->AddVertex(in.x, in.y, 0, colour);
                builder->AddVertex(out.x, out.y, 0, colour);
                const int32_t triangles[6] = {c, c + 1, c + 3, c, c + 3, c + 2};
                builder->AddIndicies(triangles, 6);
                c += 2;
            }
        }
    }
    if (Config::COUNT_ENABLE) ++Config::drawShapeCount_;
}

// Unlike FillRect this neither begins a render matrix nor calls UpdateGLClip, and it is not
// counted as a drawn shape.
void Graphics::FillClipRect(float x, float y, float width, float height) {
    static std::array<Vector3, 4> corners;
    GetTransRectGL(x, y, width, height, corners, false);
    DrawQuads(corners, kQuadIndices, kQuadOrder, "* FillClipRect");
}

void Graphics::DrawPolygons(Image* image, std::span<const float> verticies, std::span<const float> texCoords,
                            std::span<const int32_t> colors, std::span<const int32_t> indicies,
                            const float* pivot) {
    static std::vector<Vector3> DrawPolygon_VertexBuffer;
    static std::vector<Vector2> DrawPolygon_TexCoordBuffer;
    static std::vector<Color> DrawPolygon_ColorBuffer;
    // A vertex is three floats, x, y and z. One or two left over at the end are ignored.
    const size_t n = verticies.size() / 3;
    const bool useTexture = image != nullptr && !texCoords.empty();
    // Checked before anything is drawn, so a bad index fails cleanly.
    if (useTexture && texCoords.size() < 2 * n) throw IndexOutOfRangeException(String("texCoords"));
    if (!colors.empty() && colors.size() < n) throw IndexOutOfRangeException(String("colors"));
    for (int32_t index : indicies) {
        if (index < 0 || static_cast<size_t>(index) >= n) throw IndexOutOfRangeException(String("indicies"));
    }

    float px = 0;
    float py = 0;
    if (pivot != nullptr) {
        px = pivot[0];
        py = pivot[1];
    } else if (n > 0) {
        px = verticies[0];
        py = verticies[1];
        for (size_t i = 1; i < n; ++i) {
            px = std::min(px, verticies[3 * i]);
            py = std::min(py, verticies[3 * i + 1]);
        }
        px += imageExpand_ * 0.5f;
        py += imageExpand_ * 0.5f;
    }
    float fx = px;
    float fy = py;
    const bool moved = BeginRenderMatrix(fx, fy);
    Finally end{[&] {
        if (moved) EndRenderMatrix();
    }};
    // Under a local transform the vertices become relative to the pivot: shifted in our own
    // buffer, never in the caller's array, so a caller that reuses its array does not drift.
    const float shiftX = fx - px;
    const float shiftY = fy - py;
    // The static buffers only grow, so after a larger polygon they still hold old entries past n.
    // Code that reads them has to stop at n and not at their size.
    if (DrawPolygon_VertexBuffer.size() < n) DrawPolygon_VertexBuffer.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 p = GetTransPointGL(verticies[3 * i] + shiftX, verticies[3 * i + 1] + shiftY);
        DrawPolygon_VertexBuffer[i] = {p.x, p.y, verticies[3 * i + 2]};
    }

    Image* drawn = image;
    float regionX = 0;
    float regionY = 0;
    // An image that lives in an atlas is drawn from the atlas texture, with its coordinates offset
    // by the region. The alpha type is carried over because GetRenderPass and GetMaterial are
    // given the atlas image, not the original.
    if (image != nullptr && image->atlasRegion_ != nullptr && image->atlasRegion_->IsValid()) {
        drawn = image->atlasRegion_->Atlas->GetImage();
        drawn->SetAlphaType(image->GetAlphaType());
        regionX = static_cast<float>(image->atlasRegion_->X);
        regionY = static_cast<float>(image->atlasRegion_->Y);
    }
    if (drawn != nullptr) drawn->CheckUse();
    if (useTexture) {
        if (DrawPolygon_TexCoordBuffer.size() < n) DrawPolygon_TexCoordBuffer.resize(n);
        const auto textureWidth = static_cast<float>(drawn->GetWidth());
        const auto textureHeight = static_cast<float>(drawn->GetHeight());
        for (size_t i = 0; i < n; ++i) {
            // Texture coordinates come in pixels from the top and leave as fractions from the
            // bottom. With a region X of 64 in a texture 256 wide, 10 becomes 74 / 256; a v of 0
            // in a region at Y 0 becomes 1.
            const float u = texCoords[2 * i] + regionX;
            const float v = texCoords[2 * i + 1] + regionY;
            // An image without pixels has no texture size; its coordinates stay 0.
            DrawPolygon_TexCoordBuffer[i] =
                textureWidth > 0 && textureHeight > 0
                    ? Vector2{u / textureWidth, (textureHeight - v) / textureHeight}
                    : Vector2{};
        }
    }
    if (DrawPolygon_ColorBuffer.size() < n) DrawPolygon_ColorBuffer.resize(n);
    // White leaves a texture's own colours as they are, while a polygon without an image takes the
    // current drawing colour.
    const Color fallback = drawn != nullptr ? Color::White() : ArgbToColor(color_);
    for (size_t i = 0; i < n; ++i) {
        DrawPolygon_ColorBuffer[i] = colors.empty() ? fallback : ArgbToColor(colors[i]);
    }

    // The image's own queue value is added to the current one for this call only. The sum is
    // unsigned so that an overflow wraps instead of being undefined. popQueue is declared after
    // the matrix guard and so runs before it, also when drawing throws.
    const bool queued = useTexture && image->renderQueue_ != 0;
    if (queued) {
        PushRenderQueue(static_cast<int32_t>(static_cast<uint32_t>(GetRenderQueue()) +
                                             static_cast<uint32_t>(image->renderQueue_)));
    }
    Finally popQueue{[&] {
        if (queued) PopRenderQueue();
    }};

    UpdateGLClip();
    // Limited to the n valid entries. For n = 0 the span is empty and Init puts one white entry in
    // its place, so colours[0] below can still be read.
    const std::span<const Color> vertexColours(DrawPolygon_ColorBuffer.data(), n);
    for (RenderPass& pass : GetRenderPass(drawn, vertexColours)) {
        // An image uses Begin, which leaves out the BLEND_COLOR mix; a plain polygon is mixed like
        // other shapes.
        const std::span<const Color> colours = drawn != nullptr ? pass.Begin() : pass.BeginShape();
        Finally endPass{[&] { pass.End(); }};
        Material* material =
            mateMan_->GetMaterial(*this, drawn, colours.data(), static_cast<int32_t>(colours.size()),
                                  colours[0].a, false, pass.opaqueTransOrder_, false, false, false);
        // One colour stands for every vertex when none were given per vertex.
        auto colourOf = [&](size_t i) { return colours.size() == 1 ? colours[0] : colours[i]; };
        if (IsRenderGUIMode()) {
            material->SetPass(0);
            GL::Begin(GL::TRIANGLES);
            // Immediate drawing has no index list, so shared vertices are sent again for each
            // index. Colour and texture coordinate go first because GL::Vertex3 takes the values
            // set before it.
            for (int32_t index : indicies) {
                const auto i = static_cast<size_t>(index);
                GL::Color(colourOf(i));
                if (useTexture)
                    GL::TexCoord2(DrawPolygon_TexCoordBuffer[i].x, DrawPolygon_TexCoordBuffer[i].y);
                const Vector3& v = DrawPolygon_VertexBuffer[i];
                GL::Vertex3(v.x, v.y, v.z);
            }
            GL::End();
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(useTexture ? drawn : nullptr, 1);
        } else {
            MeshBuilder* builder = GetMeshManager()->GetMeshBuilder(material);
            builder->ReadyAddition();
            // Here each vertex is added once and the caller's indices are passed on unchanged, so
            // the order must match the caller's array.
            for (size_t i = 0; i < n; ++i) {
                const Vector3& v = DrawPolygon_VertexBuffer[i];
                if (useTexture) {
                    builder->AddVertex(v.x, v.y, v.z, DrawPolygon_TexCoordBuffer[i].x,
                                       DrawPolygon_TexCoordBuffer[i].y, colourOf(i));
                } else {
                    builder->AddVertex(v.x, v.y, v.z, colourOf(i));
                }
            }
            builder->AddIndicies(indicies.data(), static_cast<int32_t>(indicies.size()));
        }
    }

    if (Config::COUNT_ENABLE) {
        if (!useTexture) {
            ++Config::drawShapeCount_;
        } else {
            ++Config::drawImageCount_;
            const auto textureWidth = static_cast<float>(drawn->GetWidth());
            const auto textureHeight = static_cast<float>(drawn->GetHeight());
            // Sums the triangle areas in texture pixels, which is why the fractions are multiplied
            // back by the texture size. Indices that do not fill a last triangle are skipped, and
            // the cap keeps one area within what the int cast can hold.
            for (size_t t = 0; t + 2 < indicies.size(); t += 3) {
                const Vector2& a = DrawPolygon_TexCoordBuffer[static_cast<size_t>(indicies[t])];
                const Vector2& b = DrawPolygon_TexCoordBuffer[static_cast<size_t>(indicies[t + 1])];
                const Vector2& c = DrawPolygon_TexCoordBuffer[static_cast<size_t>(indicies[t + 2])];
                const float area = math::TovraMath::GetTriangleArea(a.x * textureWidth, a.y * textureHeight,
                                                                    b.x * textureWidth, b.y * textureHeight,
                                                                    c.x * textureWidth, c.y * textureHeight);
                Config::drawImageArea_ += static_cast<int32_t>(std::min(area, 1e9f));
            }
            // The full texture size is added once for each value of Config::checkCount_, however
            // often the texture is drawn. The mark has to be updated after this test, as otherwise
            // the size would not be added.
            if (drawn->checkCount_ != Config::checkCount_) {
                Config::drawSourceImageArea_ += drawn->GetWidth() * drawn->GetHeight();
            }
        }
    }
    if (useTexture) drawn->checkCount_ = Config::checkCount_;
}

}  // namespace tfw::ui
