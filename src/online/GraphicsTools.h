#pragma once
// Dotted lines and circles in the scene, drawn with the line template "Common/DottedLine" of the
// packaged resources (built by code here), and the making and destroying of such objects. Main
// thread only; the objects go into the scene of the registry's resource manager.

#include <cstdint>
#include <string>
#include <vector>

#include "core/String.h"
#include "draw/Vector3.h"
#include "host/Color.h"
#include "host/Scene.h"

namespace online {

using tfw::String;

class GraphicsTools {
public:
    GraphicsTools() = delete;

    static constexpr const char16_t* kDottedLine = u"Common/DottedLine";

    /// A line object through the points, kept across scene changes, its template's texture
    /// tiled once per point.
    static host::SceneObject& DrawDottedLine(const std::vector<tfw::Vector3>& points, float startW,
                                             float endW, host::ColorF startCol, host::ColorF endCol);
    /// A white circle in the horizontal plane of the centre, a point every `degSpace` degrees
    /// from 0 up to 360. DivideByZeroException for 0 and ArgumentOutOfRangeException for less.
    static host::SceneObject& DrawDottedCircle(const tfw::Vector3& center, float radius, int32_t degSpace,
                                               float startW, float endW);
    /// Draw nothing.
    static void DrawDottedRectangle(const tfw::Vector3& center, float width, float height, float space,
                                    float startW, float endW);
    static void DrawDottedCube(const tfw::Vector3& center, const tfw::Vector3& size);
    static void DrawDottedSphere(const tfw::Vector3& center, float radius);

    /// A copy of the packaged scene-object template at the path, named `name`. InvalidOperation-
    /// Exception without a resource manager, ArgumentException when the path names no resource
    /// or one that is not a scene object.
    static host::SceneObject& ManualCreateObject(const String& path, const std::string& name,
                                                 bool dontDestroyOnLoad);
    /// Destroys the object: at once outside a scene step; `immediate` false defers it to the end
    /// of a running step, as the engine's deferred destruction does.
    static void ManualDestroyObject(host::SceneObject& object, bool immediate);

    /// Registers the code-built line template with the packaged resources (done by the drawing
    /// calls themselves; idempotent).
    static void RegisterTemplates();
};

}  // namespace online
