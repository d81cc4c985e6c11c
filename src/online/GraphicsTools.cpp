/*
 * Builds line objects in the scene from a template that code registers with the packaged
 * resources. A circle is turned into a list of points and handed to DrawDottedLine, which
 * registers the template, instantiates it through ManualCreateObject and then sets the copy's
 * widths, colours, vertices and texture tiling. The instance goes into the scene that holds the
 * resource manager's object, so Globals must be wired before anything is drawn. The rectangle,
 * cube and sphere calls have empty bodies.
 */
#include "online/GraphicsTools.h"

#include <cmath>

#include "core/Exception.h"
#include "online/Globals.h"
#include "online/LineRenderer.h"
#include "online/resources/EngineAssets.h"
#include "online/resources/PackagedResources.h"
#include "online/resources/ResourceMgr.h"

namespace online {

void GraphicsTools::RegisterTemplates() {
    static bool registered = false;
    // Each draw calls this method, so the flag keeps the template from being registered again.
    if (registered) return;
    registered = true;
    // One material for every line made from the template, with a dotted main texture.
    static const auto material = [] {
        auto m = std::make_shared<MaterialAsset>();
        m->SetName(u"DottedLine");
        m->SetTexture(u"_MainTex", std::make_shared<TextureAsset>());
        return m;
    }();
    PackagedResources::RegisterBuilt(kDottedLine, [] {
        auto line = std::make_shared<GameObjectAsset>(u"DottedLine");
        auto& renderer = line->Root().AddComponent<LineRenderer>();
        renderer.sharedMaterial = material;
        return line;
    });
}

host::SceneObject& GraphicsTools::ManualCreateObject(const String& path, const std::string& name,
                                                     bool dontDestroyOnLoad) {
    ResourceMgr* resources = Globals::Instance().MResourceManager.get();
    if (!resources) throw tfw::InvalidOperationException("no resource manager");
    auto loaded = resources->Load(path);
    if (!loaded) throw tfw::ArgumentException(String("no packaged resource: ") + path);
    // A failed cast means that the path names a resource of another kind, which is reported apart
    // from a path that names nothing.
    auto templ = std::dynamic_pointer_cast<GameObjectAsset>(loaded);
    if (!templ) throw tfw::ArgumentException(String("not a scene object: ") + path);
    host::SceneObject& object = templ->Instantiate(resources->Object().OwnerScene(), name);
    if (dontDestroyOnLoad) object.KeepAcrossScenes();
    return object;
}

void GraphicsTools::ManualDestroyObject(host::SceneObject& object, bool /*immediate*/) {
    object.OwnerScene().Destroy(object);
}

host::SceneObject& GraphicsTools::DrawDottedLine(const std::vector<tfw::Vector3>& points, float startW,
                                                 float endW, host::ColorF startCol, host::ColorF endCol) {
    RegisterTemplates();
    host::SceneObject& obj = ManualCreateObject(kDottedLine, "LineInst", true);
    auto* line = obj.GetComponent<LineRenderer>();
    if (!line) throw tfw::InvalidOperationException("the line template has no line renderer");
    line->useWorldSpace = false;
    line->SetWidth(startW, endW);
    line->SetColors(startCol, endCol);
    // The count is set before the positions, so that each index written in the loop below lies
    // within it.
    line->SetVertexCount(static_cast<int32_t>(points.size()));
    if (line->sharedMaterial) {
        line->sharedMaterial->SetTextureOffset(u"_MainTex", 0, 0);
        // Tiling follows the number of points, not the length of the line: a circle in 4-degree
        // steps has 91 points and gets a horizontal scale of 91.
        line->sharedMaterial->SetTextureScale(u"_MainTex", static_cast<float>(points.size()), 1);
    }
    for (size_t i = 0; i < points.size(); ++i)
        line->SetPosition(static_cast<int32_t>(i), points[i]);
    return obj;
}

host::SceneObject& GraphicsTools::DrawDottedCircle(const tfw::Vector3& center, float radius, int32_t degSpace,
                                                   float startW, float endW) {
    if (degSpace == 0) throw tfw::DivideByZeroException("degSpace");
    // A negative step would give a negative count, and the loop below would produce no points at
    // all.
    if (degSpace < 0) throw tfw::ArgumentOutOfRangeException("degSpace");
    // Whole steps only. A step of 10 gives 36, hence 37 points with the last one back at the
    // start; a step of 7 gives 51, so the last point lies at 357 degrees.
    const int32_t count = 360 / degSpace;
    std::vector<tfw::Vector3> points;
    for (int32_t i = 0; i <= count; ++i) {
        // The constant converts degrees to radians. With a step of 90, point 1 is at a quarter
        // turn, which puts it one radius from the centre along z.
        const float a = static_cast<float>(degSpace) * (static_cast<float>(i) * 0.017453292f);
        points.push_back({center.x + std::cos(a) * radius, center.y, center.z + std::sin(a) * radius});
    }
    return DrawDottedLine(points, startW, endW, host::ColorF::White(), host::ColorF::White());
}

void GraphicsTools::DrawDottedRectangle(const tfw::Vector3&, float, float, float, float, float) {}
void GraphicsTools::DrawDottedCube(const tfw::Vector3&, const tfw::Vector3&) {}
void GraphicsTools::DrawDottedSphere(const tfw::Vector3&, float) {}

}  // namespace online
