#include "draw/GL.h"

#include "draw/Material.h"
#include "host/Engine.h"
#include "host/PipelineState.h"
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

bool GL::SetPass(const graphics::Material& material, int32_t) {
    auto* e = Engine();
    if (e == nullptr) return false;
    host::PassProperties properties;
    if (const Image* image = material.GetImage()) properties.mainTexture = image->GetImage();
    properties.blendColor = ToHost(material.BlendColor());
    properties.blendAlpha = material.BlendAlpha();
    e->GL().SetPass(host::PipelineStateForShaderBits(static_cast<uint32_t>(material.GetShaderBits())),
                    properties);
    return true;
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

// Cameras render to the screen until offscreen layers give them targets of their own.
float GL::CameraPixelWidth(const host::Camera&) {
    return static_cast<float>(ScreenWidth());
}

float GL::CameraPixelHeight(const host::Camera&) {
    return static_cast<float>(ScreenHeight());
}

void GUI::BeginGroup(const graphics::Rect& rect) {
    if (auto* e = Engine()) e->Gui().BeginGroup(host::RectF{rect.x, rect.y, rect.width, rect.height});
}

void GUI::EndGroup() {
    if (auto* e = Engine()) e->Gui().EndGroup();
}

void GUI::Label(const graphics::Rect& position, const String& text, const GUIStyle& style) {
    auto* e = Engine();
    if (e == nullptr) return;
    host::GuiStyle hostStyle;
    hostStyle.fontSize = style.fontSize;
    hostStyle.fontStyle = static_cast<host::FontStyle>(style.fontStyle & 3);
    hostStyle.textColor = ToHost(style.normalTextColor);
    e->Gui().Label(host::RectF{position.x, position.y, position.width, position.height}, text.ToUtf8(),
                   hostStyle);
}

}  // namespace tfw
