/*
 * Fixes the player's text at construction, while ToString defers to the inner exception.
 */
#include "core/NotPermitException.h"

#include "core/LanguageHooks.h"

namespace tfw {

const char* const NotPermitException::kStoragePermissionText =
    "権限：ストレージを許可して起動し直してください。<br>※ゲームの保存に必要となります。";

// `message` is copied to the base, not moved, because the displayed text built below still appends
// it.
NotPermitException::NotPermitException(PermissionType type, String message, std::exception_ptr inner)
    : TovraException(message, nullptr, std::move(inner)), type_(type) {
    displayMessage_ = LanguageHooks::LT(kStoragePermissionText, String::Empty()) + "<br>" + message;
}

String NotPermitException::ToString() const {
    if (InnerException()) return DescribeException(InnerException());
    return TovraException::ToString();
}

}  // namespace tfw
