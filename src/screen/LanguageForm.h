#pragma once
// The language screen: it draws nothing; its first update opens the device's language panel with
// the languages on offer (and the custom pack kept in the data folder), later updates poll it,
// and the panel's answer switches to a listed language, downloads a custom pack from a typed
// location, makes a translation template and uploads it to the maker's language-pack service, or
// opens the help page; then the screen closes. Downloads and uploads run behind the transmission
// screen (HttpForm), which stays after this screen is gone.
//
// Two class-wide operations serve the title screen: the drawer of the language button, and the
// touch handler that opens the screen when the button is released.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "shell/MyFormBase.h"

namespace game {

class LanguageForm : public MyFormBase, public std::enable_shared_from_this<LanguageForm> {
public:
    static constexpr int32_t FORMID_LANGUAGE = 908;
    /// The button's touch region on the game view: the selection touch and its own value.
    static constexpr int32_t BUTTON_TOUCH_ID = 3;
    static constexpr int32_t BUTTON_TOUCH_VALUE = 20160614;
    /// The template version sent with an upload.
    static constexpr int32_t TEMPLATE_VERSION = 104;
    /// The panel's answer codes besides an entry's index.
    static constexpr int32_t RESULT_DOWNLOAD = -1;
    static constexpr int32_t RESULT_TEMPLATE = -2;
    static constexpr int32_t RESULT_HELP = -3;

    using ThreadStart = std::function<void()>;

    /// A language screen; `mode` 1 reopens it after a failed download. Made with make_shared: its
    /// transmissions keep it while they run.
    explicit LanguageForm(int32_t mode = 0);

    bool Init() override { return MyFormBase::Init(); }
    bool Finish() override { return MyFormBase::Finish(); }
    /// The panel exchange; true.
    bool Update() override;
    /// A pop-up: not drawn while covered, and it takes the back key.
    bool CheckMainWindow() override { return false; }
    tfw::String ToString() const override { return tfw::String(u"LanguageForm"); }

    /// Places the button by the anchor bits of Graphics in the game view (20 from the edges, or
    /// the middle) and draws it; `callback` runs after a language was changed here.
    static void DrawButton(tfw::ui::Graphics* g, ThreadStart callback, int32_t anchor);
    /// Where the anchor bits put the button in a view of `width` x `height` game units: 20 in from
    /// the left, right, top or bottom edge, or the middle.
    static std::array<int32_t, 2> ButtonPoint(int32_t anchor, int32_t width, int32_t height);
    /// Draws the button (the framework pack's sprite set 0 at half size, larger and lighter while
    /// pressed) at (x, y) and registers its touch region; nothing without the framework pack.
    static void DrawButton(tfw::ui::Graphics* g, int32_t x, int32_t y, ThreadStart callback);
    /// False for an event of the button (a release opens a language screen), true otherwise.
    static bool OnTouchEvent(const tfw::surface::TouchEvent* e);
    using MyFormBase::OnTouchEvent;

    /// The 32-bit hash of a template text sent with the check and the upload: h = 31 h + unit over
    /// its UTF-16 units, wrapping.
    static int32_t TextHash(const tfw::String& text);
    /// The entries offered: the enabled languages, then the custom pack when one is kept.
    static std::vector<std::vector<tfw::String>> OfferedLanguages();
    /// The address of the help page about language packs.
    static tfw::String HelpPage();

    std::vector<std::vector<tfw::String>> languages_;
    tfw::String langPackFile_;
    bool langPackJapanese_ = false;
    tfw::ByteArray langDownloadData_;
    bool start_ = false;
    int32_t mode_ = 0;

    // Class-wide, for the run.
    static inline ThreadStart callback_;
    static inline tfw::String langDownloadUrl_;
    static inline bool warningTextLayout_ = false;

    /// Forgets the class-wide values (tests).
    static void ResetForTest();

private:
    void StartPanel();
    void Act(int32_t code, const tfw::String& arg);
    void Upload(bool japanese);
    void Download(const tfw::String& location);
    static void Downloaded(LanguageForm& screen, const tfw::String& location, bool succeed,
                           const tfw::String& error);
};

}  // namespace game
