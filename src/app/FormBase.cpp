#include "app/FormBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"

namespace tfw {

FormBase::FormBase(int32_t id) : id_(id) {}

bool FormBase::IsAlive() const {
    int32_t mode = GetProcessMode();
    return mode == kRunning || mode == kUpdating || mode == kUpdated;
}

bool FormBase::CheckUsable() const {
    return GetFormManager() != nullptr && GetProcessMode() != kFinishing;
}

void FormBase::SetSoftLabel(const String& l, const String& r, const String& l3, const String& l4) {
    if (!CheckUsable()) return;
    leftSoftLabel_ = l;
    rightSoftLabel_ = r;
    softLabel3_ = l3;
    softLabel4_ = l4;
    Canvas::GetInstance()->SetSoftLabel(l, r, l3, l4);
}

bool FormBase::Push(std::shared_ptr<FormBase> form) {
    if (FormManagerBase* fm = GetFormManager()) fm->Push(this, std::move(form), false);
    return true;
}

bool FormBase::Pop() {
    if (FormManagerBase* fm = GetFormManager()) fm->Pop(this);
    return true;
}

std::string FormBase::GetTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace tfw
