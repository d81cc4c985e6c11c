#include "services/Dialog.h"

#include "core/StringUtil.h"
#include "localisation/Language.h"
#include "services/Browser.h"
#include "services/TovraPlugin.h"

namespace tfw::ui {

Dialog::Dialog(int32_t type, const String& title)
    : title_(Language::TranslateText(title, true)), type_(type) {}

void Dialog::SetText(const String& msg) {
    std::vector<String> parts = util::StringUtil::Split(msg, "\t");
    String text = parts.empty() ? String("") : Language::TranslateText(parts[0], true);
    msg_ = text.IsNull() ? String("") : util::StringUtil::Replace(text, "<br>", "\n");
    url_ = parts.size() > 1 ? parts[1] : String();
}

int32_t Dialog::Show() {
    String buttons;
    for (size_t i = 0; i < cmds_.size(); ++i)
        buttons = i == 0 ? cmds_[i] : buttons + "," + cmds_[i];
    int32_t answer = TovraPlugin::ShowDialog(type_, title_, msg_, cmds_.empty() ? String() : buttons);
    if (!url_.IsNull() && (answer == 1 || answer == 4)) Browser::Open(url_);
    return answer;
}

}  // namespace tfw::ui
