#include "core/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <typeinfo>

namespace tfw {

Exception::Exception(String message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)), what_(message_.ToUtf8()) {}

String Exception::ToString() const {
    String text = TypeName();
    if (!message_.IsNullOrEmpty()) text = text + ": " + message_;
    if (inner_) text = text + " ---> " + DescribeException(inner_);
    return text;
}

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string_view in = status == 0 && name ? name.get() : type.name();
    // C++ scopes read as the platform's dotted names.
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == ':' && i + 1 < in.size() && in[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

}  // namespace

std::string ExceptionTypeName(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const Exception& x) {
        return x.TypeName();
    } catch (const std::bad_alloc&) {
        return "System.OutOfMemoryException";
    } catch (const std::out_of_range&) {
        return "System.ArgumentOutOfRangeException";
    } catch (const std::invalid_argument&) {
        return "System.ArgumentException";
    } catch (const std::system_error&) {
        return "System.IO.IOException";
    } catch (const std::exception& x) {
        return Demangled(typeid(x));
    } catch (...) {
        return "System.Exception";
    }
}

String DescribeException(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const Exception& x) {
        return x.ToString();
    } catch (const std::exception& x) {
        return String(ExceptionTypeName(e).c_str()) + ": " + String::FromUtf8(x.what());
    } catch (...) {
        return "System.Exception";
    }
}

}  // namespace tfw
