// The game form base: life cycle, translation, settings values, dialogs, window frame, fonts.
#include "shell/MyFormBase.h"

#include <string>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "app/SurfaceManagerBase.h"
#include "core/Exception.h"
#include "core/JString.h"
#include "core/StringUtil.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "localisation/Language.h"
#include "resources/ResourceManager.h"
#include "resources/SoundBase.h"
#include "resources/SoundPlayer.h"
#include "services/Config.h"
#include "services/Dialog.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/ShellHooks.h"

namespace game {

using tfw::String;

namespace {

// A function-local static is built on first use, so a maker can be registered even while other
// files' statics are still being initialised.
MyFormBase::DialogMaker& Maker() {
    static MyFormBase::DialogMaker maker;
    return maker;
}

// The game save exists only with a game in progress. Settings kept there throw without one, in
// reading as in writing.
tfw::Property& GameSave(AppData& app) {
    if (!app.save_) throw tfw::InvalidOperationException("the setting needs a game in progress");
    return *app.save_;
}

// Unlike the game save, the system save is created on demand, so volume, currency and orientation
// work before any game is started.
tfw::Property& SystemSave(AppData& app) {
    if (!app.sysSave_) app.InitSystemSaveData();
    return *app.sysSave_;
}

// Level 0 to 5 of sound type `type`: volume level x 51, muted at 0.
void ApplyLevel(int32_t type, int32_t level) {
    tfw::SoundPlayer* player = tfw::SoundPlayer::Peek();
    // Without a player there is nothing to adjust; SetTouchValue has stored the level in the
    // system save before it comes here.
    if (player == nullptr) return;
    // Level 5 gives 255 and level 3 gives 153.
    player->SetVolume(type, level * 51);
    player->SetMute(type, level == 0);
    player->ReflectVolumeAndMute();
}

}  // namespace

MyFormBase::MyFormBase(int32_t id) : FormBase(id) {}

// Binds the shared objects that the other members and derived forms use, so an override has to
// call this before it touches them. The frame counters keep their values; only the result goes
// back to -1.
bool MyFormBase::Init() {
    app_ = tfw::IApplication::GetCurrentApp();
    apdat_ = AppData::GetInstance();
    canvas_ = tfw::Canvas::GetInstance();
    formMan_ = FormManager::GetInstance();
    // Both surface hooks are optional, so view_ and pad_ can stay null and need a test before use.
    view_ = ShellHooks::ViewSurface ? ShellHooks::ViewSurface() : nullptr;
    pad_ = ShellHooks::PadSurface ? ShellHooks::PadSurface() : nullptr;
    result_ = -1;
    canvas_->DecideKeyState();
    if (ShellHooks::RemoveViewEffects) ShellHooks::RemoveViewEffects();
    return true;
}

bool MyFormBase::Update() {
    // Only this call moves the counter: a derived form that overrides Update without calling the
    // base sees update_ stand still.
    update_ = Advance(update_);
    return true;
}

// Paints nothing and only counts drawn frames, apart from the updates counted in update_.
void MyFormBase::Draw(tfw::ui::Graphics* /*g*/) {
    draw_ = Advance(draw_);
}

bool MyFormBase::Resume() {
    return true;
}

bool MyFormBase::Finish() {
    // Init clears the view effects as well, so one form's effects neither outlive it nor reach the
    // next.
    if (ShellHooks::RemoveViewEffects) ShellHooks::RemoveViewEffects();
    return true;
}

// Compares addresses, so a form of the same kind on top does not count. Without a running
// application the answer is false.
bool MyFormBase::Active() const {
    const tfw::IApplication* app = tfw::IApplication::GetCurrentApp();
    return FormManager::GetInstance()->GetTopForm().get() == this && app != nullptr && app->Focus();
}

String MyFormBase::ToString() const {
    return String::FromUtf8(GetTypeName() + ":");
}

String MyFormBase::LT(const String& text) {
    return tfw::Language::TranslateText(text, true);
}

String MyFormBase::LT(const String& text, const String& arg) {
    return tfw::util::StringUtil::Replace(tfw::Language::TranslateText(text, true), arg);
}

// The number becomes text first and then takes the string overload, so it fills its placeholder
// like any other argument.
String MyFormBase::LT(const String& text, int64_t arg) {
    return LT(text, tfw::JString::ValueOf(arg));
}

bool MyFormBase::Jp() {
    return tfw::Language::Japanese();
}

bool MyFormBase::En() {
    return tfw::Language::English();
}

int32_t MyFormBase::GetTouchValue(int32_t type, int32_t /*index*/) {
    AppData& app = *AppData::GetInstance();
    // The low half may carry extra data: 0x80003 becomes 0x80000 and reads the music level. The
    // unsigned cast keeps the mask free of sign trouble.
    const int32_t kind = static_cast<int32_t>(static_cast<uint32_t>(type) & 0xFFFF0000u);
    switch (kind) {
        case VALUE_KEY:
        case VALUE_TOVRAAD:
            return 0;
        case VALUE_QUALITY:
            return GameSave(app).ints->at(AppData::SAVEI_QUALITY);
        case VALUE_GAMESPEED:
            return GameSave(app).ints->at(AppData::SAVEI_GAME_SPEED);
        case VALUE_BGM_VOLUME:
            return SystemSave(app).ints->at(AppData::SYSSAVEI_BGM_LEVEL);
        case VALUE_SE_VOLUME:
            return SystemSave(app).ints->at(AppData::SYSSAVEI_SE_LEVEL);
        case VALUE_CURRENCY:
            return SystemSave(app).ints->at(AppData::SYSSAVEI_CURRENCY);
        case VALUE_ORIENTATION:
            return SystemSave(app).ints->at(AppData::SYSSAVEI_SCREEN_ORIENTATION);
        default:
            // An unknown type is an error only while PRINT is on; otherwise it reads as 0, and
            // SetTouchValue ignores it.
            if (tfw::Config::PRINT)
                throw tfw::ArgumentException(String::FromUtf8("getTouchValue() : not found value type (" +
                                                              std::to_string(kind) + ")"));
            return 0;
    }
}

void MyFormBase::SetTouchValue(int32_t type, int32_t value) {
    AppData& app = *AppData::GetInstance();
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    FormManager* fm = FormManager::GetInstance();
    const int32_t kind = static_cast<int32_t>(static_cast<uint32_t>(type) & 0xFFFF0000u);
    switch (kind) {
        case VALUE_KEY:
            // The value is a key number turned into a bit mask: 5 gives 32. Masking with 31 keeps
            // the shift within the 32-bit width, so 33 acts as 1.
            canvas->KeyClick(static_cast<int32_t>(1u << (static_cast<uint32_t>(value) & 31u)));
            return;
        case VALUE_QUALITY:
            GameSave(app).ints->at(AppData::SAVEI_QUALITY) = value;
            // Only quality 1 turns the filter on. The redraw comes after the switch so that the
            // forms on the stack show it.
            canvas->SetLinearFilterEnable(value == 1);
            fm->DrawAllForms();
            return;
        case VALUE_GAMESPEED:
            GameSave(app).ints->at(AppData::SAVEI_GAME_SPEED) = value;
            return;
        case VALUE_BGM_VOLUME: {
            int32_t& level = SystemSave(app).ints->at(AppData::SYSSAVEI_BGM_LEVEL);
            // An unchanged level ends here and leaves the player alone. The reference points into
            // the save, so the assignment below is the store itself.
            if (level == value) return;
            level = value;
            ApplyLevel(0, value);
            return;
        }
        case VALUE_SE_VOLUME: {
            int32_t& level = SystemSave(app).ints->at(AppData::SYSSAVEI_SE_LEVEL);
            // The early return also keeps the sample from playing again when the same level is
            // sent repeatedly.
            if (level == value) return;
            level = value;
            ApplyLevel(1, value);
            // A sample of the new level.
            if (app.resSound_ &&
                AppData::RESSOUND_SND_06DECIDE < static_cast<int32_t>(app.resSound_->sound.size())) {
                // The pack can be absent, too short or hold an empty slot; each case skips the
                // sample, and the new level still stands.
                if (tfw::SoundBase* s = app.resSound_->sound[AppData::RESSOUND_SND_06DECIDE].get())
                    tfw::SoundPlayer::GetInstance().Play(*s);
            }
            return;
        }
        case VALUE_CURRENCY:
            SystemSave(app).ints->at(AppData::SYSSAVEI_CURRENCY) = value;
            fm->DrawAllForms();
            return;
        case VALUE_ORIENTATION: {
            SystemSave(app).ints->at(AppData::SYSSAVEI_SCREEN_ORIENTATION) = value;
            // A value of -1 is handed on as it is; any other value re-applies the orientation the
            // application already reports.
            if (tfw::IApplication* a = tfw::IApplication::GetCurrentApp())
                a->SetOrientation(value == -1 ? -1 : a->GetOrientation());
            fm->DrawAllForms();
            if (tfw::surface::SurfaceManagerBase* sm = canvas->GetSurfaceManager())
                sm->CheckScreenRotation(true);
            return;
        }
        case VALUE_TOVRAAD:
            return;
        default:
            if (tfw::Config::PRINT)
                throw tfw::ArgumentException(String::FromUtf8("setTouchValue() : not found value type (" +
                                                              std::to_string(kind) + ")"));
            return;
    }
}

// Replaces the earlier maker. An empty one unregisters it, after which Push does nothing and
// PushNotice falls back to the device dialog.
void MyFormBase::SetDialogMaker(DialogMaker maker) {
    Maker() = std::move(maker);
}

bool MyFormBase::HasDialogMaker() {
    return static_cast<bool>(Maker());
}

void MyFormBase::Push(const String& text) {
    if (!Maker()) return;
    // The null String asks for the default button. The window is not stored, so dialog_ keeps
    // whatever it held.
    if (std::shared_ptr<tfw::FormBase> window = Maker()(text, String()))
        tfw::FormBase::Push(std::move(window));
}

void MyFormBase::PushNotice(const String& text) {
    if (HasDialogMaker()) {
        Push(text);
        return;
    }
    tfw::ui::Dialog dialog(0, LT(String(u"メッセージ")));
    // A null text is shown as an empty one.
    dialog.SetText(text.IsNull() ? String(u"") : text);
    dialog.Show();
}

void MyFormBase::Push(const String& text, const String& buttons) {
    if (!Maker()) return;
    // Assigned before the test: if the maker returns null, dialog_ is cleared and nothing is
    // pushed. With no maker registered, dialog_ is left as it was.
    dialog_ = Maker()(text, buttons);
    if (dialog_) tfw::FormBase::Push(dialog_);
}

const std::array<int32_t, MyFormBase::WNDRET_BOX_END>& MyFormBase::DrawWindow2(
    tfw::ui::Graphics* g, int32_t width, int32_t height, const String& title, int32_t sideSpace, int32_t topSpace,
    int32_t bottomSpace, int32_t /*unused*/, int32_t flag, int32_t ay) {
    // The array belongs to this form and is made once, so the returned reference lasts as long as
    // the form; copy the edges to keep them past the next call.
    if (!drawWindow_tmp) drawWindow_tmp.emplace();
    AppData::DrawWindow(g, width, height, 0, title, ay - 12);
    // The arrow counter moves once a call and only while this form is on top, so a covered window
    // holds its arrows still.
    if (AppData* app = AppData::Peek(); app != nullptr && app->IsTopForm(this)) arwFrame_ = Advance(arwFrame_);
    std::array<int32_t, WNDRET_BOX_END>& e = *drawWindow_tmp;
    // Outer edges come first because the box edges are taken from them. Width 200 and height 160
    // give top 56, left 20, right 220 and bottom 200; side space 10, top space 20 and bottom space
    // 10 then give a box from 30, 76 to 210, 190.
    e[WNDRET_TOP] = 136 - height / 2;
    e[WNDRET_LEFT] = 120 - width / 2;
    e[WNDRET_RIGHT] = e[WNDRET_LEFT] + width;
    e[WNDRET_BOTTOM] = e[WNDRET_TOP] + height - 16;
    e[WNDRET_BOX_LEFT] = e[WNDRET_LEFT] + sideSpace;
    e[WNDRET_BOX_RIGHT] = e[WNDRET_RIGHT] - sideSpace;
    e[WNDRET_BOX_TOP] = e[WNDRET_TOP] + topSpace;
    e[WNDRET_BOX_BOTTOM] = e[WNDRET_BOTTOM] - bottomSpace;
    // The box is drawn ay - 12 away from the returned edges, the same shift the frame gets: with
    // ay 0, a returned box top of 76 is painted at 64. A caller placing content inside has to add
    // that shift too.
    if ((flag & WNDFLAG_BOX) != 0)
        AppData::DrawBox(g, e[WNDRET_BOX_LEFT], ay - 12 + e[WNDRET_BOX_TOP], e[WNDRET_BOX_RIGHT],
                         ay - 12 + e[WNDRET_BOX_BOTTOM], 0);
    return e;
}

void MyFormBase::PushFontSize(tfw::ui::Graphics* g, int32_t size) {
    tfw::Font font = g->GetFont();
    // The slot is static and shared by every form. A second push before BackFontSize overwrites
    // the first size, so pairs must not be nested.
    fontSize_ = font.GetSize();
    font.SetSize(size, true);
    g->SetFont(font);
}

// Restores the size alone, on whatever font the graphics object holds now; other font changes made
// since the push remain.
void MyFormBase::BackFontSize(tfw::ui::Graphics* g) {
    tfw::Font font = g->GetFont();
    font.SetSize(fontSize_, true);
    g->SetFont(font);
}

}  // namespace game
