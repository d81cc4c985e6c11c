#include "app/Canvas.h"

#include <vector>

#include "app/AppEvent.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "core/Exception.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "draw/MeshManager.h"
#include "host/Engine.h"
#include "host/KeyCode.h"

namespace tfw {

namespace {

std::unique_ptr<Canvas>& Instance() {
    static std::unique_ptr<Canvas> instance;
    return instance;
}

// The device keys that map to a key identifier.
const std::vector<int32_t>& MappedKeys() {
    static const std::vector<int32_t> keys = [] {
        std::vector<int32_t> k;
        for (int32_t n = 0; n < 10; ++n)
            k.push_back(host::key::Keypad0 + n);
        for (int32_t c : {'*', '#', 'z', 'a', 's', 'x'})
            k.push_back(c);
        for (int32_t c : {host::key::KeypadMultiply, host::key::KeypadDivide, host::key::Left, host::key::Up,
                          host::key::Right, host::key::Down, host::key::Return, host::key::Space,
                          host::key::KeypadEnter, host::key::LeftShift, host::key::RightShift})
            k.push_back(c);
        return k;
    }();
    return keys;
}

String Lower(const String& s) {
    if (s.IsNull()) return s;
    std::u16string out = s.ToU16();
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return String(out);
}

}  // namespace

Canvas* Canvas::GetInstance() {
    return GetInstance(true);
}

Canvas* Canvas::GetInstance(bool make) {
    std::unique_ptr<Canvas>& instance = Instance();
    if (!instance && make) instance = std::make_unique<Canvas>();
    return instance.get();
}

void Canvas::ResetForTest() {
    Instance().reset();
    lastOpenBrowserFrame_ = -1;
}

ui::Graphics* Canvas::BeginPaint() {
    painting_ = true;
    return nullptr;
}

void Canvas::EndPaint() {
    painting_ = false;
}

namespace {

bool Batches(const ui::Graphics& g) {
    return !g.IsGUI() || g.IsGLRender();
}

// Every manager for id -1, else the one named (which may not exist yet).
template <class F>
void ForManagers(ui::Graphics& g, int32_t meshId, F&& f) {
    if (meshId != -1) {
        if (graphics::MeshManager* m = g.GetMeshManager(meshId)) f(*m);
        return;
    }
    for (int32_t i = 0; i < g.GetMeshManagerCount(); ++i) {
        if (graphics::MeshManager* m = g.GetMeshManager(i)) f(*m);
    }
}

}  // namespace

ui::Graphics* Canvas::BeginPaint(ui::Graphics* g, int32_t meshId) {
    return Hand(g, meshId, true);
}

ui::Graphics* Canvas::BeginAlterStaticRender(ui::Graphics* g, int32_t meshId) {
    ui::Graphics* handed = Hand(g, meshId, false);
    alterStatic_ = true;
    return handed;
}

ui::Graphics* Canvas::Hand(ui::Graphics* g, int32_t meshId, bool beginMeshes) {
    if (g == nullptr) g = BeginPaint();
    if (g == nullptr) return nullptr;
    const bool batches = Batches(*g);
    if (batches && beginMeshes) ForManagers(*g, meshId, [](graphics::MeshManager& m) { m.BeginMesh(); });
    g->ResetRender();
    static const Font defaultFont;
    g->SetFont(defaultFont);
    if (meshId != -1 && batches) g->SetCurrentMeshManager(meshId);
    ui::Graphics::SetCurrent(g);
    return g;
}

void Canvas::EndPaint(ui::Graphics* g, int32_t meshId) {
    Close(g, meshId, false);
    alterStatic_ = false;
}

void Canvas::EndAlterStaticRender(ui::Graphics* g, int32_t meshId) {
    Close(g, meshId, true);
}

void Canvas::Close(ui::Graphics* g, int32_t meshId, bool alter) {
    if (g == nullptr) return;
    if (Batches(*g)) {
        ForManagers(*g, meshId, [alter](graphics::MeshManager& m) {
            if (alter) {
                m.EndAlterRender();
            } else {
                m.EndMesh();
            }
        });
        ForManagers(*g, -1, [](graphics::MeshManager& m) {
            m.ForEachBuilder([](graphics::MeshBuilder& b) {
                for (auto& layer : b.layers) {
                    for (auto& group : layer->groups)
                        group.change = false;
                }
            });
        });
    }
    g->EndGLRender(true);
}

void Canvas::SetSoftLabel(const String& sk1, const String& sk2, const String& sk3, const String& sk4) {
    softLabel_ = {sk1, sk2, sk3, sk4};
}

void Canvas::UpdateSoftLabel() {
    for (size_t i = 0; i < softLabel_.size(); ++i) {
        if (!(showSoftLabel_[i] == softLabel_[i])) showSoftLabel_[i] = softLabel_[i];
    }
}

const String& Canvas::GetSoftLabel(int32_t type) const {
    if (type < 0 || type > 3)
        throw IndexOutOfRangeException(String::FromUtf8("soft label " + std::to_string(type)));
    return showSoftLabel_[static_cast<size_t>(type)];
}

int32_t Canvas::GetKeyID(int32_t keyCode) {
    if (keyCode >= host::key::Keypad0 && keyCode <= host::key::Keypad0 + 9)
        return keyCode - host::key::Keypad0;
    switch (keyCode) {
        case '*':
        case host::key::KeypadMultiply:
            return 10;
        case '#':
        case host::key::KeypadDivide:
            return 11;
        case host::key::Left:
            return 16;
        case host::key::Up:
            return 17;
        case host::key::Right:
            return 18;
        case host::key::Down:
            return 19;
        case host::key::Return:
        case host::key::Space:
        case 'z':
        case host::key::KeypadEnter:
            return 20;
        case 'a':
        case host::key::LeftShift:
            return 21;
        case 's':
        case 'x':
        case host::key::RightShift:
            return 22;
        default:
            return -1;
    }
}

void Canvas::DecideKeyState() {
    host::Engine* engine = host::Engine::Current();
    bool backDown = false;
    int32_t work = 0;
    if (engine != nullptr) {
        const host::InputState& in = engine->Input();
        // A key pressed and released inside one frame still counts as pressed in that frame.
        auto down = [&in](int32_t k) { return in.KeyHeld(k) || in.KeyPressed(k); };
        for (int32_t k : MappedKeys()) {
            if (down(k)) work |= 1 << GetKeyID(k);
        }
        backDown = down(host::key::Escape);
    }
    bool backPressed = backDown && !backHeld_;
    backHeld_ = backDown;
    keyStateWork_ = work;
    IApplication* app = IApplication::GetCurrentApp();
    if (backPressed && !(app && app->IsTermination())) {
        static const char16_t* const kBack[] = {u"戻る", u"back"};
        static constexpr int32_t kSoft[] = {KEY_SOFT1, KEY_SOFT2, KEY_SOFT3, KEY_SOFT4};
        int32_t soft = 0;
        for (const char16_t* label : kBack) {
            for (size_t i = 0; i < 4 && soft == 0; ++i) {
                if (Lower(showSoftLabel_[i]) == label) soft = kSoft[i];
            }
            if (soft != 0) break;
        }
        if (soft != 0) {
            keyStateWork_ |= soft;
        } else if (app != nullptr) {
            if (FormManagerBase* fm = app->GetFormManager()) fm->ProcessBackKey();
        }
    }
    keyPulse_ = keyStateWork_ & ~keyState_;
    keyState_ = keyStateWork_;
}

void Canvas::ClearKeyBuffer() {
    keyState_ = 0;
    keyPulse_ = 0;
    keyStateWork_ = 0;
}

void Canvas::OpenBrowser(const String& url) {
    IApplication* app = IApplication::GetCurrentApp();
    lastOpenBrowserFrame_ = app ? app->GetTotalFrames() : 0;
    FormManagerBase::ProcessEvent(AppEventType::Browser, {std::any(url)});
}

}  // namespace tfw
