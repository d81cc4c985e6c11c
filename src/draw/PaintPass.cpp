/*
 * Brackets a paint. Begin starts the meshes, resets the render state, sets the default font and
 * makes the object current; End closes the meshes, clears the builders' change marks and gives the
 * current place back. The two belong in pairs with the same meshId, and both test the same GUI
 * state to decide whether meshes are touched at all. One font, held in a function-local static,
 * serves the passes.
 */
#include "draw/PaintPass.h"

#include <memory>

#include "core/Finally.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "draw/MeshManager.h"

namespace tfw::graphics {

namespace {

std::unique_ptr<Font>& Default() {
    static std::unique_ptr<Font> font;
    return font;
}

}  // namespace

ui::Graphics* PaintPass::Begin(ui::Graphics& g, int32_t meshId, bool beginMesh) {
    bool batches = !g.IsGUI() || g.IsGLRender();
    if (beginMesh && batches) {
        if (meshId == -1) {
            for (int32_t i = 0; i < g.GetMeshManagerCount(); ++i) {
                if (MeshManager* m = g.GetMeshManager(i)) m->BeginMesh();
            }
        } else if (MeshManager* m = g.GetMeshManager(meshId)) {
            m->BeginMesh();
        }
    }
    g.ResetRender();
    g.SetFont(DefaultFont());
    // With -1 no single manager is meant, so the current one is left as it stands.
    if (meshId != -1 && !g.IsRenderGUIMode()) g.SetCurrentMeshManager(meshId);
    ui::Graphics::BeginCurrent(&g);
    return &g;
}

void PaintPass::End(ui::Graphics& g, int32_t meshId, bool alter) {
    // Afterwards the paint this one was nested in, if any, is current again: touch registration
    // follows the paint in progress, not the last one begun.
    Finally current{[&g] { ui::Graphics::EndCurrent(&g); }};
    bool batches = !g.IsGUI() || g.IsGLRender();
    if (batches) {
        auto end = [alter](MeshManager* m) {
            if (m == nullptr) return;
            if (alter) {
                m->EndAlterRender();
            } else {
                m->EndMesh();
            }
        };
        if (meshId == -1) {
            for (int32_t i = 0; i < g.GetMeshManagerCount(); ++i)
                end(g.GetMeshManager(i));
        } else {
            end(g.GetMeshManager(meshId));
        }
        // Every manager's marks, whichever were ended: the next paint starts with no change.
        for (int32_t i = 0; i < g.GetMeshManagerCount(); ++i) {
            MeshManager* m = g.GetMeshManager(i);
            if (m == nullptr) continue;
            m->ForEachBuilder([](MeshBuilder& b) {
                for (auto& layer : b.layers) {
                    if (!layer) continue;
                    for (MeshBuilder::Group& group : layer->groups)
                        group.change = false;
                }
            });
        }
    }
    g.EndGLRender(true);
}

const Font& PaintPass::DefaultFont() {
    std::unique_ptr<Font>& font = Default();
    if (!font) font = std::make_unique<Font>();
    return *font;
}

void PaintPass::MakeDefaultFont() {
    // The previous font is destroyed here, so a reference taken from DefaultFont must not be kept
    // across this call.
    Default() = std::make_unique<Font>();
}

void PaintPass::DropDefaultFont() {
    Default().reset();
}

}  // namespace tfw::graphics
