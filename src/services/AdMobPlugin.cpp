/*
 * Binds the device's ad classes, makes and removes banners on the UI thread and draws the loading
 * indicator of an interstitial. Init stores the class names under a lock; later calls copy a name
 * out under that lock and use the copy after releasing it. A name that was not bound is what turns
 * a request away, so a banner request then yields handle 0. The banner holder keeps its handle in
 * one process-wide atomic and hands it to RemoveAdMobView when disposed.
 */
#include "services/AdMobPlugin.h"

#include <atomic>
#include <mutex>

#include "core/Config.h"
#include "core/JSystem.h"
#include "core/Log.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "localisation/Language.h"
#include "services/AdMobView.h"
#include "services/DeviceClasses.h"
#include "services/InterstitialAd.h"
#include "services/ServiceApp.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// The lock guards the application pointer and the two class names; the size code is atomic and is
// read without it.
struct AdState {
    std::mutex lock;
    ServiceApp* app = nullptr;
    std::optional<std::string> adMobView, interstitial;
    std::atomic<int32_t> adSize{0};
};

AdState& State() {
    static AdState s;
    return s;
}

// Returns a copy, so the lock is not held while the device is called.
std::optional<std::string> ViewClass() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().adMobView;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

}  // namespace

void AdMobPlugin::Init() {
    AdState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.app = ServiceApp::Current();
    // Off the device the names are left as they were, which is empty after start-up.
    if (!TovraPlugin::OnDevice()) return;
    if (Config::ADMOB_ENABLE) {
        s.adMobView = DeviceClasses::Find(kAdMobViewClass);
        s.interstitial = DeviceClasses::Find(kInterstitialClass);
    } else {
        s.adMobView.reset();
        s.interstitial.reset();
    }
}

int64_t AdMobPlugin::CreateAdMobView(int32_t adSize, const String& adUnitId) {
    // The unit id stays out of the log.
    if (Config::PRINT) Log::Info("AdMobPlugin CreateAdMobView()");
    int64_t handle = 0;
    // The lambda writes the local `handle` by reference, so it must have finished by the time OnUi
    // returns.
    DeviceClasses::OnUi([&] {
        // Recorded before the availability check: AdSize tells the last size asked for even when
        // no view was made.
        State().adSize = adSize;
        const std::optional<std::string> cls = ViewClass();
        if (!TovraPlugin::OnDevice() || !cls) return;
        handle = DeviceClasses::AsLong(
            DeviceClasses::Call(*cls, "createZandelADView", {adSize, adUnitId, static_cast<bool>(Config::FULLSCREEN)}));
    });
    return handle;
}

void AdMobPlugin::RemoveAdMobView(int64_t handle) {
    DeviceClasses::OnUi([&] {
        if (!TovraPlugin::OnDevice()) return;
        // The device call takes no handle, so it is made for 0 too; only the release depends on
        // one.
        if (const std::optional<std::string> cls = ViewClass()) DeviceClasses::Call(*cls, "removeAdMobView");
        if (handle != 0) DeviceClasses::Release(handle);
    });
}

// With "@ja a1 @en b2" and japanese false, the tag is found at 7, the blank at 10 is skipped and
// "b2" is cut from 11. A null text comes back as it is.
String AdMobPlugin::UnitIdFor(const String& ids, bool japanese) {
    if (ids.IsNull() || ids.IndexOf(u'@') < 0) return ids;
    const std::u16string_view t = ids.View();
    const std::u16string_view tag = japanese ? u"@ja" : u"@en";
    for (size_t at = t.find(tag); at != std::u16string_view::npos; at = t.find(tag, at + 1)) {
        size_t i = at + tag.size();
        const size_t spaces = i;
        while (i < t.size() && IsSpace(t[i]))
            ++i;
        // A tag must be followed by white space: "@enx" does not count, and the search goes on one
        // character later.
        if (i == spaces) continue;
        const size_t from = i;
        while (i < t.size() && !IsSpace(t[i]) && t[i] != u'@')
            ++i;
        // An empty id, as in "@en @ja a1", is passed over in the same way.
        if (i > from) return String(t.substr(from, i - from));
    }
    return String("");
}

int32_t AdMobPlugin::AdSize() {
    return State().adSize.load();
}

bool AdMobPlugin::HasAdMobViewClass() {
    return ViewClass().has_value();
}

bool AdMobPlugin::HasInterstitialClass() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().interstitial.has_value();
}

void AdMobPlugin::ResetForTest() {
    std::lock_guard<std::mutex> hold(State().lock);
    State().app = nullptr;
    State().adMobView.reset();
    State().interstitial.reset();
    State().adSize = 0;
}

// Banner holder ------------------------------------------------------------------------------

AdMobView::AdMobView(int64_t handle) {
    admob_ = handle;
}

AdMobView::~AdMobView() {
    if (!disposed_) {
        try {
            Dispose();
        } catch (...) {
            // The device's failure cannot leave a destructor.
        }
    }
}

void AdMobView::Dispose() {
    // Set before the device call, so a removal that throws is not tried again by the destructor.
    disposed_ = true;
    // The exchange takes the handle out in one step; a second Dispose passes 0 and cannot release
    // it twice.
    AdMobPlugin::RemoveAdMobView(admob_.exchange(0));
}

// Interstitial -------------------------------------------------------------------------------

void InterstitialAd::Dispose() {
    if (object_ != 0) DeviceClasses::Release(object_);
    object_ = 0;
}

// Centres the text in unscaled units. With a screen 800 wide, ratio 200 and text 60 wide, x is 800
// * 100 / 200 * 0.5 - 30 = 170; the box starts at 158 and is 84 wide, 12 more than the text on
// each side. The dots run from 0 to 3, one step per 200 ms: 1000 ms gives 5 % 4 = 1.
InterstitialAd::Layout InterstitialAd::LoadingLayout(int64_t nowMillis, int32_t width3Dots, int32_t fontHeight,
                                                     int32_t screenWidth, int32_t screenHeight, float ratio) {
    Layout l{};
    l.dots = static_cast<int32_t>((nowMillis / 200) % 4);
    // A ratio of zero or less counts as 100, which also keeps the divisions below from dividing by
    // zero.
    const double r = ratio > 0 ? static_cast<double>(ratio) : 100.0;
    l.x = static_cast<float>(screenWidth * 100 / r * 0.5 - width3Dots / 2);
    l.y = static_cast<float>(screenHeight * 100 / r * 0.5 - fontHeight / 2);
    l.boxX = l.x - 12;
    l.boxY = l.y - 2;
    l.boxW = static_cast<float>(width3Dots + 24);
    l.boxH = static_cast<float>(fontHeight + 4);
    return l;
}

void InterstitialAd::DrawLoading(ui::Graphics* g) {
    if (!showLoading_ || g == nullptr) return;
    ServiceApp* app = ServiceApp::Current();
    const float ratio = app != nullptr ? app->GetScaleRatio(false) : 100.0f;
    const float scale = g->GetScale();
    g->Scale(ratio);
    g->PushFont(10);
    try {
        String label = Language::LT(String(u"広告読み込み中"), String());
        // Measured with all three dots, so the label stays in place while their number changes.
        const int32_t w = g->StringWidth(label + "...");
        const int32_t h = g->GetFont().GetHeight();
        host::Engine* engine = host::Engine::Current();
        const int32_t sw = engine != nullptr ? engine->ScreenWidth() : 0;
        const int32_t sh = engine != nullptr ? engine->ScreenHeight() : 0;
        const Layout l = LoadingLayout(JSystem::CurrentTimeMillis(), w, h, sw, sh, ratio);
        for (int32_t i = 0; i < l.dots; ++i)
            label += ".";
        g->SetColor(0, 0, 0, 128);
        g->FillRect(l.boxX, l.boxY, l.boxW, l.boxH);
        g->SetColor(255, 255, 255);
        // The outline lies one unit outside the filled box on each side.
        g->DrawRect2(l.x - 13, l.y - 3, static_cast<float>(w + 26), static_cast<float>(h + 6));
        g->SetColor(255, 255, 255);
        g->DrawString(label, l.x, l.y);
    } catch (...) {
        // The indicator is dropped for this frame; the drawing state is restored below.
    }
    g->PopFont();
    g->Scale(scale);
}

}  // namespace tfw
