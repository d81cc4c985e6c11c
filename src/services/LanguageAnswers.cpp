/*
 * Connects the language layer to the dialog, analytics and translation services by filling the
 * function hooks in LanguageServices. The language layer thus calls through the hooks, which need
 * Install to have run first.
 */
#include "services/LanguageAnswers.h"

#include <mutex>

#include "localisation/LanguageServices.h"
#include "services/AnalyticsTracker.h"
#include "services/Dialog.h"
#include "services/TovraBase.h"

namespace tfw {

void LanguageAnswers::Install() {
    // Once per run: a worker may be asking while a later application becomes current.
    static std::once_flag once;
    // Callers arriving during the first installation wait until it is done, so the hooks are set
    // when Install returns.
    std::call_once(once, [] {
        LanguageServices::ShowDialog = [](int32_t type, const String& title, const String& text) {
            ui::Dialog shown(type, title);
            shown.SetText(text);
            return shown.Show();
        };
        LanguageServices::TrackPageView = [](bool packageFlag, const String& propertyId,
                                             const std::vector<String>& parts) {
            AnalyticsTracker::TrackPageView(packageFlag, propertyId, parts);
        };
        LanguageServices::DispatchPageView = [] { AnalyticsTracker::DispatchPageView(); };
        // The instance is looked up at each call, not captured at installation.
        LanguageServices::ConnectLangPackLib = [] { return TovraBase::GetInstance()->ConnectLangPackLib(); };
    });
}

}  // namespace tfw
