#include "core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace tfw {

int32_t Object::GetHashCode() const {
    // Fold the address: objects are at least 8-aligned, so drop the low bits first.
    auto bits = reinterpret_cast<uintptr_t>(this) >> 3;
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (static_cast<uint64_t>(bits) >> 32)));
}

String Object::ToString() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    std::string_view cpp = status == 0 && name ? name.get() : mangled;
    std::string dotted;  // C++ scopes read as the platform's dotted names
    for (size_t i = 0; i < cpp.size(); ++i) {
        bool scope = cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':';
        dotted.push_back(scope ? '.' : cpp[i]);
        if (scope) ++i;
    }
    return String(dotted.c_str());
}

}  // namespace tfw
