#include "draw/GL.h"

#include "host/CameraSystem.h"
#include "host/Engine.h"
#include "host/FontLibrary.h"
#include "host/Material.h"
#include "host/Mesh.h"
#include "host/Texture.h"
#include "resources/Image.h"

namespace tfw {

namespace {

// Without a running engine (state-only tests) every drawing call does nothing.
host::Engine* Engine() {
    return host::Engine::Current();
}

host::ColorF ToHost(const tfw::Color& c) {
    return host::ColorF{c.r, c.g, c.b, c.a};
}

}  // namespace

void GL::PushMatrix() {
    if (auto* e = Engine()) e->GL().PushMatrix();
}

void GL::PopMatrix() {
    if (auto* e = Engine()) e->GL().PopMatrix();
}

void GL::LoadPixelMatrix() {
    if (auto* e = Engine()) e->GL().LoadPixelMatrix();
}

void GL::Viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (auto* e = Engine()) e->GL().Viewport(host::RectInt{x, y, width, height});
}

void GL::Begin(Mode mode) {
    auto* e = Engine();
    if (e == nullptr) return;
    // Any mode other than LINES and TRIANGLES falls through to quads.
    e->GL().Begin(mode == LINES       ? host::PrimitiveMode::Lines
                  : mode == TRIANGLES ? host::PrimitiveMode::Triangles
                                      : host::PrimitiveMode::Quads);
}

void GL::End() {
    if (auto* e = Engine()) e->GL().End();
}

void GL::Color(const tfw::Color& colour) {
    if (auto* e = Engine()) e->GL().Color(ToHost(colour));
}

void GL::TexCoord2(float u, float v) {
    if (auto* e = Engine()) e->GL().TexCoord2(u, v);
}

void GL::Vertex3(float x, float y, float z) {
    if (auto* e = Engine()) e->GL().Vertex3(x, y, z);
}

bool GL::SetPass(const host::Material& material, int32_t pass) {
    auto* e = Engine();
    // The null test comes first, so without an engine the material is not asked and the result is
    // false.
    return e != nullptr && material.SetPass(e->GL(), pass);
}

void GL::DrawMesh(const host::Mesh& mesh, const Matrix4x4& matrix) {
    auto* e = Engine();
    if (e == nullptr) return;
    host::Matrix4 m;
    // The elements are copied as they lie, so both matrix types must keep the same element order.
    m.m = matrix.m;
    host::DrawMeshNow(e->GL(), mesh, m);
}

void GL::ClearTarget(bool clearDepth, bool clearColor, const tfw::Color& colour) {
    if (auto* e = Engine()) e->GL().Clear(clearDepth, clearColor, ToHost(colour));
}

host::RenderTarget* GL::CurrentTarget() {
    auto* e = Engine();
    return e != nullptr ? e->GL().Target() : nullptr;
}

int32_t GL::ScreenWidth() {
    auto* e = Engine();
    return e != nullptr ? e->ScreenWidth() : 0;
}

int32_t GL::ScreenHeight() {
    auto* e = Engine();
    return e != nullptr ? e->ScreenHeight() : 0;
}

host::Camera* GL::MainCamera() {
    auto* e = Engine();
    return e != nullptr ? &e->MainCamera() : nullptr;
}

float GL::CameraPixelWidth(const host::Camera& camera) {
    // The camera's own texture decides when it has one, which needs no engine; otherwise the
    // screen does, and that is 0 without an engine. A caller dividing by the result has to allow
    // for 0.
    if (camera.targetTexture != nullptr) return static_cast<float>(camera.targetTexture->Width());
    return static_cast<float>(ScreenWidth());
}

float GL::CameraPixelHeight(const host::Camera& camera) {
    if (camera.targetTexture != nullptr) return static_cast<float>(camera.targetTexture->Height());
    return static_cast<float>(ScreenHeight());
}

host::Camera* GL::CreateCamera(const host::Camera& prototype) {
    auto* e = Engine();
    // Null also tells the caller that no camera exists to render or destroy later.
    return e != nullptr ? e->Cameras().Create(prototype) : nullptr;
}

void GL::DestroyCamera(host::Camera* camera) {
    if (auto* e = Engine()) e->Cameras().Destroy(camera);
}

void GL::RenderCamera(host::Camera& camera) {
    if (auto* e = Engine()) e->Cameras().Render(camera);
}

int32_t GL::AddLayoutHook(std::function<void()> hook) {
    auto* e = Engine();
    // Without an engine the hook is dropped, not stored for later, so a caller that gets 0 has to
    // add it again once an engine runs.
    return e != nullptr ? e->Cameras().AddLayoutHook(std::move(hook)) : 0;
}

void GL::RemoveLayoutHook(int32_t id) {
    if (auto* e = Engine()) e->Cameras().RemoveLayoutHook(id);
}

void GUI::BeginGroup(const graphics::Rect& rect) {
    if (auto* e = Engine()) e->Gui().BeginGroup(host::RectF{rect.x, rect.y, rect.width, rect.height});
}

void GUI::EndGroup() {
    if (auto* e = Engine()) e->Gui().EndGroup();
}

namespace {

// The result carries a bare pointer to the font and does not own it, so it must not outlive the
// style it was made from. Here it is used only within the call that built it.
host::GuiStyle ToHost(const GUIStyle& style) {
    host::GuiStyle hostStyle;
    hostStyle.font = style.font.get();
    hostStyle.fontSize = style.fontSize;
    // The mask keeps the two lowest bits, so the cast sees only 0 to 3: a stored 5 becomes 1.
    // CalcTextWidth masks the same way, which keeps its width in step with the drawn style.
    hostStyle.fontStyle = static_cast<host::FontStyle>(style.fontStyle & 3);
    hostStyle.textColor = ToHost(style.normalTextColor);
    return hostStyle;
}

// Without an engine the skin is kept here, so measuring works in state-only tests too.
FontAsset g_skinFont;


// Built on first use; an empty function means that nobody watches.
GUI::LabelObserver& TheLabelObserver() {
    static GUI::LabelObserver observer;
    return observer;
}

}  // namespace

void GUI::SetLabelObserver(LabelObserver observer) {
    TheLabelObserver() = std::move(observer);
}

void GUI::Label(const graphics::Rect& position, const String& text, const GUIStyle& style) {
    auto* e = Engine();
    if (e == nullptr) return;
    const std::string utf8 = text.ToUtf8();
    const host::GuiStyle hostStyle = ToHost(style);
    host::ImmediateGui& gui = e->Gui();
    gui.Label(host::RectF{position.x, position.y, position.width, position.height}, utf8, hostStyle);
    // Told after the drawing and only in a repaint pass, so other passes over the same label do
    // not report it again. The width is measured only when an observer is set.
    if (const LabelObserver& observer = TheLabelObserver(); observer && gui.IsRepaint()) {
        const host::RectF clip = gui.ClipRect();
        // The group's origin is added because the position is relative to it: a label at (10, 5)
        // in a group starting at (100, 50) is reported at (110, 55).
        observer(text, gui.OriginX() + position.x, gui.OriginY() + position.y, gui.CalcWidth(utf8, hostStyle),
                 hostStyle.fontSize, graphics::Rect{clip.x, clip.y, clip.width, clip.height});
    }
}

float GUI::CalcTextWidth(const String& text, const GUIStyle& style) {
    // Settled before the conversion to UTF-8, so a null text measures 0 with or without an engine.
    if (text.IsNull()) return 0;
    if (auto* e = Engine()) return e->Gui().CalcWidth(text.ToUtf8(), ToHost(style));
    // No engine: the same font choice as a label's (style, skin, the engine's default face).
    const host::Font* font = style.font ? style.font.get() : g_skinFont.get();
    // Loaded once, at the first measurement without an engine, even if that style has a font of
    // its own, and held for the rest of the process. The bare pointer taken from it therefore
    // stays valid.
    static const FontAsset engineDefault = host::FontLibrary::DefaultFont();
    if (font == nullptr) font = engineDefault.get();
    return font != nullptr ? font->MeasureWidth(text.ToUtf8(), style.fontSize,
                                                static_cast<host::FontStyle>(style.fontStyle & 3))
                           : 0.0f;
}

FontAsset GUI::GetSkinFont() {
    if (auto* e = Engine()) return e->Gui().SkinFont();
    return g_skinFont;
}

void GUI::SetSkinFont(const FontAsset& font) {
    // Kept here even while an engine runs, so measuring without one later still finds the last
    // font set. GetSkinFont prefers the engine's answer when there is one.
    g_skinFont = font;
    if (auto* e = Engine()) e->Gui().SetSkinFont(font);
}

FontAsset Resources::LoadFont(const String& path) {
    // A null path counts as no asset, so callers can try candidates in turn and test only the
    // result.
    if (path.IsNull()) return nullptr;
    return host::FontLibrary::Load(path.ToUtf8());
}

String Resources::FontName(const FontAsset& font) {
    // Null for no font, where Font::GetFontKey gives "*"; use that one for names that are to be
    // compared.
    return font ? String::FromUtf8(font->Name()) : String(nullptr);
}

void GUI::DrawTextureWithTexCoords(const graphics::Rect& position, const Image* image,
                                   const graphics::Rect& texCoords, bool alphaBlend) {
    auto* e = Engine();
    // A missing image draws nothing, so callers may pass null.
    if (e == nullptr || image == nullptr) return;
    e->Gui().DrawTextureWithTexCoords(
        host::RectF{position.x, position.y, position.width, position.height}, image->GetImage(),
        host::RectF{texCoords.x, texCoords.y, texCoords.width, texCoords.height}, alphaBlend);
}

}  // namespace tfw
