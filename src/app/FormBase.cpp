/*
 * Answers questions about a form's mode, keeps its soft labels and hands pushes and pops to the
 * form's manager, which changes the stack. Label changes also go to the canvas, on the UI thread.
 * A form without a manager ignores labels, pushes and pops, so it has to be pushed by a manager
 * first.
 */
#include "app/FormBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"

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
    // The canvas belongs to the UI thread; a form initialised on a worker reaches it from there.
    auto show = [&] { Canvas::GetInstance()->SetSoftLabel(l, r, l3, l4); };
    IApplication* app = IApplication::GetCurrentApp();
    if (app == nullptr || !app->HasUiThread() || app->CheckUiThread()) {
        show();
    } else {
        // The lambda refers to this call's arguments, so the call has to wait until it has run.
        app->RunOnUiThread(IApplication::ThreadStart(show), true);
    }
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
    // The demangled name is allocated with malloc, so free must release it; if demangling fails,
    // the mangled name is returned.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace tfw
