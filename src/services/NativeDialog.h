#pragma once
// The dialog program that stands in for the device while the program runs in the engine's
// editor. No such program exists on this platform, so in the editor as outside it no dialog
// program answers, and the device bridge asks the host's own dialogs instead.

#include <optional>
#include <vector>

#include "core/String.h"

namespace tfw::native::util {

class Dialog {
public:
    Dialog() = delete;

    /// Runs the dialog program with the command word ("dialog", "ime", "input" or "lang") and its
    /// arguments; the items it printed, or none (always outside the editor, and on this platform).
    static std::optional<std::vector<String>> ShowEditorDialog(const std::vector<String>& args);
    /// The items of the program's decoded output: none for one NUL character; else the parts
    /// between blanks, without surrounding double quotes, a lone NUL as null, each percent-decoded
    /// as UTF-8 ("+" stays).
    static std::optional<std::vector<String>> ParseOutput(const String& output);
};

}  // namespace tfw::native::util
