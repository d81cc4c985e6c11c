#pragma once
// A storage access that the device refused. Its text for the player asks for the storage
// permission and carries the refusal's own message.

#include "core/TovraException.h"

namespace tfw {

class NotPermitException : public TovraException {
public:
    enum class PermissionType { Storage = 0 };

    /// The storage-permission text, translated with no arguments, then "<br>" and `message`.
    static const char* const kStoragePermissionText;

    NotPermitException(PermissionType type, String message, std::exception_ptr inner = nullptr);

    const char* TypeName() const noexcept override { return "tfw.NotPermitException"; }
    PermissionType Type() const noexcept { return type_; }
    /// The inner exception's text when there is one, else this exception's own.
    String ToString() const override;

private:
    PermissionType type_;
};

}  // namespace tfw
