/*
 * Offers the language packs in the device's panel and carries out the answer. Update opens the
 * panel once, polls it until it has finished, passes the answer to Act and pops the screen. Upload
 * and Download push an HttpForm whose functions share ownership of this screen, so its fields
 * outlive the pop. The class-wide callback_, set by DrawButton, runs after a successful switch,
 * and langDownloadUrl_ carries the last location from one language screen to the next.
 */
#include "screen/LanguageForm.h"

#include <optional>
#include <utility>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "app/TouchEvent.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "localisation/LanguageSwitch.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "screen/HttpForm.h"
#include "services/Config.h"
#include "services/Http.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"
#include "shell/FormManager.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

namespace {

const String kCustomPack(u"_custom_lang_pack.csv");

}  // namespace

LanguageForm::LanguageForm(int32_t mode) : MyFormBase(FORMID_LANGUAGE), mode_(mode) {}

void LanguageForm::ResetForTest() {
    callback_ = nullptr;
    langDownloadUrl_ = String();
    warningTextLayout_ = false;
}

// Computed unsigned because signed overflow is undefined in C++, while unsigned arithmetic wraps.
// "ab" gives 31 * 97 + 98 = 3105; null text gives 0, as empty text does.
int32_t LanguageForm::TextHash(const String& text) {
    uint32_t h = 0;
    if (!text.IsNull()) {
        for (char16_t c : text.View())
            h = 31u * h + static_cast<uint32_t>(c);
    }
    return static_cast<int32_t>(h);
}

String LanguageForm::HelpPage() {
    return tfw::Config::PORTAL_HOST + String(u"/language_pack_en.html");
}

// Builds rows whose element 0 is the title and element 1 the file or location that SetLanguagePack
// takes. A system row has three elements and the custom row two, so callers should not read past
// element 1 unchecked.
std::vector<std::vector<String>> LanguageForm::OfferedLanguages() {
    std::vector<std::vector<String>> list;
    for (const tfw::Language::Entry& e : tfw::Language::GetSystemLanguagePackFiles())
        list.push_back({e[0], e[1], e[2]});
    try {
        const String location = tfw::LanguageSwitch::GetCustomLanguagePackLocation();
        // The custom pack is listed only when both its location is known and its file is in
        // storage. A failure while reading it costs this one row, not the whole list.
        if (!location.IsNull() && tfw::Storage::Exists(tfw::Storage::kFiles, kCustomPack)) {
            const tfw::LanguagePack::LanguagePackInfo info = tfw::LanguagePack::GetLanguagePackInfo(
                tfw::Storage::Read(tfw::Storage::kFiles, false, kCustomPack));
            String title = info.Title.IsNull() ? String(u"") : info.Title;
            // Title "A" with author "B" is listed as "A@B"; without an author the title stands
            // alone.
            if (!info.Author.IsNull()) title = title + String(u"@") + info.Author;
            list.push_back({title, location});
        }
    } catch (...) {
        tfw::Log::Info(String(u"LanguageForm: the custom pack is left out"), std::current_exception());
    }
    return list;
}

bool LanguageForm::Update() {
    MyFormBase::Update();
    if (!start_) {
        StartPanel();
        return true;
    }
    if (!tfw::TovraPlugin::IsLanguagePanelFinish()) return true;
    const std::vector<String> result = tfw::TovraPlugin::GetLanguagePanelResult();
    // An empty result or a null first string carries no answer, and the screen just closes.
    if (!result.empty() && !result[0].IsNull()) {
        // A code that is no number is outside the panel's answers: the screen closes on it.
        std::optional<int32_t> code;
        try {
            code = tfw::JInteger::ParseInt(result[0]);
        } catch (const tfw::Exception&) {
            tfw::Log::Info(String(u"LanguageForm: no answer code ") + result[0]);
        }
        if (code) Act(*code, result.size() > 1 ? result[1] : String());
    }
    // Reached after Act, so a transmission screen it started has already been pushed when this one
    // is popped.
    Pop();
    return true;
}

void LanguageForm::StartPanel() {
    start_ = true;
    // Kept as a member because the panel answers with an index into this very list; rebuilding it
    // before Act could make the index point at another language.
    languages_ = OfferedLanguages();
    std::vector<String> titles;
    const String active = tfw::LanguageSwitch::GetLanguagePackFile();
    // Stays at the first entry when no row matches the active pack.
    int32_t selected = 0;
    for (size_t i = 0; i < languages_.size(); ++i) {
        titles.push_back(languages_[i][0]);
        if (languages_[i].size() > 1 && !active.IsNull() && languages_[i][1] == active)
            selected = static_cast<int32_t>(i);
    }
    // A location from an earlier download attempt wins over the stored one, so after a failure the
    // panel is given the text that was tried last.
    if (langDownloadUrl_.IsNull()) langDownloadUrl_ = tfw::LanguageSwitch::GetCustomLanguagePackLocation();
    tfw::TovraPlugin::StartLanguagePanel(titles, selected, langDownloadUrl_, mode_);
}

// The meaning of arg depends on the code: for a template it is the language, for a download the
// location, and for a list index it is not used.
void LanguageForm::Act(int32_t code, const String& arg) {
    switch (code) {
        case RESULT_TEMPLATE:
            Upload(arg == String(u"ja"));
            return;
        case RESULT_HELP:
            tfw::Canvas::OpenBrowser(HelpPage());
            return;
        case RESULT_DOWNLOAD:
            Download(arg);
            return;
        default:
            break;
    }
    // An index beyond the list (or any other code) is outside the panel's answers: nothing.
    if (code < 0 || static_cast<size_t>(code) >= languages_.size()) return;
    const std::vector<String>& entry = languages_[static_cast<size_t>(code)];
    if (entry.size() < 2) return;
    const String& file = entry[1];
    // Choosing the active pack again changes nothing, so neither the switch nor the callback runs.
    if (file == tfw::LanguageSwitch::GetLanguagePackFile()) return;
    if (tfw::LanguageSwitch::SetLanguagePack(file, nullptr, true) && callback_) callback_();
}

void LanguageForm::Upload(bool japanese) {
    langPackJapanese_ = japanese;
    // Requires that a shared_ptr owns the screen; on one made any other way shared_from_this
    // throws std::bad_weak_ptr.
    std::shared_ptr<LanguageForm> self = shared_from_this();
    auto work = [self](HttpForm&, HttpForm::ResultData&) {
        String text;
        tfw::LanguagePack::MakeLangPackTemplate(self->langPackJapanese_, TEMPLATE_VERSION,
                                                self->langPackFile_, text);
        // The hash goes with the check, which is made without the text; the text itself is sent
        // only when the check returns true.
        const int32_t hash = TextHash(text);
        tfw::TovraBase* base = tfw::TovraBase::GetInstance();
        if (base->ConnectLangPackCheck(self->langPackFile_, TEMPLATE_VERSION, hash))
            base->ConnectLangPackSet(self->langPackFile_, TEMPLATE_VERSION, hash, text);
    };
    // Runs on the UI thread and only after success: processError_ keeps its default here, so a
    // failure ends in the error dialog instead.
    auto opened = [self](HttpForm&, HttpForm::ResultData&) {
        tfw::TovraBase::GetInstance()->ConnectLangPackWeb(self->langPackFile_, String());
    };
    Push(std::make_shared<HttpForm>(work, opened));
}

void LanguageForm::Download(const String& location) {
    // Remembered before the request, so that the panel reopened after a failure starts from this
    // location.
    langDownloadUrl_ = location;
    langDownloadData_ = tfw::ByteArray();
    std::shared_ptr<LanguageForm> self = shared_from_this();
    // The location is captured by value: the argument refers to a string local to Update, which is
    // gone by the time the worker or the result operation uses it.
    auto work = [self, location](HttpForm&, HttpForm::ResultData&) {
        // Thrown on the worker, caught by HttpForm::Run and turned into a failed result, so it
        // reaches Downloaded like a failed request.
        if (location.IsNullOrEmpty())
            throw tfw::IOException(String(u"no location to download the pack from"));
        self->langDownloadData_ = tfw::Http::Connect(location, tfw::ByteArray(), false);
    };
    auto result = [self, location](HttpForm&, HttpForm::ResultData& data) {
        Downloaded(*self, location, data.Succeed(), data.Error());
    };
    auto transmission = std::make_shared<HttpForm>(work, result);
    // Turned off so that Downloaded also runs after a failure and can reopen the panel; otherwise
    // HttpForm would show the error and stop there.
    transmission->SetProcessError(false);
    Push(transmission);
}

void LanguageForm::Downloaded(LanguageForm& screen, const String& location, bool succeed,
                              const String& error) {
    if (!succeed) {
        // The panel again, in its mode for a failed download, under a dialog with the error.
        auto again = std::make_shared<LanguageForm>(1);
        FormManager::GetInstance()->Push(again);
        again->PushNotice(error);
        return;
    }
    // A pack that does not load leaves the language and its pack as they were (the switch shows
    // its error); only a loaded one is kept and reloads the program.
    if (tfw::LanguageSwitch::SetLanguagePack(location, screen.langDownloadData_, true) && callback_)
        callback_();
}

// The centre bit wins over right and the middle bit over bottom; with no bits the result is the
// top left, (20, 20). Centre with bottom in a view of 240 x 320 gives (120, 300).
std::array<int32_t, 2> LanguageForm::ButtonPoint(int32_t anchor, int32_t width, int32_t height) {
    int32_t x = 20;
    if ((anchor & Graphics::ANCHOR_CENTER) != 0) {
        x = width / 2;
    } else if ((anchor & Graphics::ANCHOR_RIGHT) != 0) {
        x = width - 20;
    }
    int32_t y = 20;
    if ((anchor & Graphics::ANCHOR_MIDDLE) != 0) {
        y = height / 2;
    } else if ((anchor & Graphics::ANCHOR_BOTTOM) != 0) {
        y = height - 20;
    }
    return {x, y};
}

void LanguageForm::DrawButton(Graphics* g, ThreadStart callback, int32_t anchor) {
    if (g == nullptr) return;
    const GameView* view = GameView::GetInstance();
    const std::array<int32_t, 2> at = ButtonPoint(anchor, view->GetGameWidth(), view->GetGameHeight());
    g->PushOrigin(0, 0, false);
    DrawButton(g, at[0], at[1], std::move(callback));
    g->PopOrigin();
}

void LanguageForm::DrawButton(Graphics* g, int32_t x, int32_t y, ThreadStart callback) {
    // Stored ahead of the null check, so this overload takes the callback even without graphics.
    // The anchor overload returns earlier in that case and leaves the old one in place.
    callback_ = std::move(callback);
    if (g == nullptr) return;
    g->PushOrigin(0, 0, false);
    tfw::IApplication* app = tfw::IApplication::GetCurrentApp();
    tfw::ResourceManager* res = app != nullptr ? app->GetResource() : nullptr;
    tfw::Seb* seb = res != nullptr && !res->seb.empty() ? res->seb[0].get() : nullptr;
    // Without the framework pack there is no button to draw or touch.
    const int32_t* sprite = seb != nullptr ? seb->GetSprite(0, 0) : nullptr;
    if (sprite != nullptr) {
        const int32_t sx = sprite[tfw::Seb::SP_TRANS_X], sy = sprite[tfw::Seb::SP_TRANS_Y];
        const int32_t sw = sprite[tfw::Seb::SP_W], sh = sprite[tfw::Seb::SP_H];
        const bool pressed = GameView::GetInstance()->CheckTouch(BUTTON_TOUCH_ID, BUTTON_TOUCH_VALUE);
        if (pressed) {
            g->PushBlendMode(Graphics::BLEND_COLOR, 255, 255, 255, 128);
            // Together with the half-size matrix below, a pressed button is drawn at 1.1 * 0.5 =
            // 0.55 of the sprite's size.
            g->PushMatrix(&tfw::ui::Matrix::ScaleTemporary(1.1f, 1.1f, 0, 0));
        }
        g->PushMatrix(&tfw::ui::Matrix::ScaleTemporary(0.5f, 0.5f, 0, 0));
        res->DrawSeb(*g, static_cast<float>(x), static_cast<float>(y), 0);
        g->PopMatrix();
        if (pressed) {
            g->PopMatrix();
            g->PopBlendMode();
        }
        // Offsets and size are halved to match the half-size drawing; the region does not grow
        // while pressed. A 200 x 80 sprite with offset (-100, -40) drawn at (120, 300) gives a 100
        // x 40 region at (70, 280).
        GameView::AddTouch(g, BUTTON_TOUCH_ID, x + sx / 2, y + sy / 2, sw / 2, sh / 2, BUTTON_TOUCH_VALUE);
    }
    g->PopOrigin();
    if (tfw::Config::DEBUG && !warningTextLayout_) {
        if (!Graphics::IsAutoTextLayout())
            tfw::TovraPlugin::ShowToast(
                String(u"自動テキストレイアウトが無効になっています。\nGraphics.SetAutoTextLayout() "
                       u"を使って有効にする事を推奨します。"),
                0);
        // Set whether or not the toast was shown, so the layout setting is looked at once per run,
        // at the first debug draw.
        warningTextLayout_ = true;
    }
}

bool LanguageForm::OnTouchEvent(const tfw::surface::TouchEvent* e) {
    if (e == nullptr || !e->component || e->component->id != BUTTON_TOUCH_ID ||
        e->component->value != BUTTON_TOUCH_VALUE)
        return true;
    // Other event types on the button are claimed with false as well, but open nothing; opening on
    // the release gives one screen per tap.
    if (e->type == tfw::surface::TouchEvent::TYPE_UP)
        FormManager::GetInstance()->Push(std::make_shared<LanguageForm>());
    return false;
}

}  // namespace game
