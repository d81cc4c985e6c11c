#pragma once
// The root of every failure the framework raises, and the platform's error kinds.
//
// The log names a failure by its kind (`Log.GetThrowableName`), so each class reports the
// platform's type name: "System.FormatException", "System.IO.IOException" and so on.

#include <exception>
#include <string>

#include "core/String.h"

namespace tfw {

class Exception : public std::exception {
public:
    Exception() = default;
    explicit Exception(String message, std::exception_ptr inner = nullptr);

    /// Fully qualified type name, the part after the last "." is the simple name.
    virtual const char* TypeName() const noexcept { return "System.Exception"; }
    /// The message given at construction (null when none was given).
    const String& Message() const noexcept { return message_; }
    /// The exception that caused this one, or null.
    const std::exception_ptr& InnerException() const noexcept { return inner_; }
    /// "Type: message", then " ---> " and the inner exception's text, as the platform prints it.
    virtual String ToString() const;

    const char* what() const noexcept override { return what_.c_str(); }

private:
    String message_;
    std::exception_ptr inner_;
    std::string what_;
};

/// Text of any caught failure: our own `ToString`, or the C++ exception's message.
String DescribeException(const std::exception_ptr& e);
/// Fully qualified kind of any caught failure (our `TypeName`, or a mapped C++ kind).
std::string ExceptionTypeName(const std::exception_ptr& e);

#define TFW_DECLARE_EXCEPTION(Name, Base, FullName)                           \
    class Name : public Base {                                                \
    public:                                                                   \
        using Base::Base;                                                     \
        const char* TypeName() const noexcept override { return FullName; }   \
    }

TFW_DECLARE_EXCEPTION(SystemException, Exception, "System.SystemException");
TFW_DECLARE_EXCEPTION(ArgumentException, SystemException, "System.ArgumentException");
TFW_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException, "System.ArgumentNullException");
TFW_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException, "System.ArgumentOutOfRangeException");
TFW_DECLARE_EXCEPTION(ArithmeticException, SystemException, "System.ArithmeticException");
TFW_DECLARE_EXCEPTION(OverflowException, ArithmeticException, "System.OverflowException");
TFW_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException, "System.DivideByZeroException");
TFW_DECLARE_EXCEPTION(FormatException, SystemException, "System.FormatException");
TFW_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException");
TFW_DECLARE_EXCEPTION(NullReferenceException, SystemException, "System.NullReferenceException");
TFW_DECLARE_EXCEPTION(InvalidOperationException, SystemException, "System.InvalidOperationException");
TFW_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException, "System.ObjectDisposedException");
TFW_DECLARE_EXCEPTION(InvalidCastException, SystemException, "System.InvalidCastException");
TFW_DECLARE_EXCEPTION(ArrayTypeMismatchException, SystemException, "System.ArrayTypeMismatchException");
TFW_DECLARE_EXCEPTION(NotSupportedException, SystemException, "System.NotSupportedException");
TFW_DECLARE_EXCEPTION(NotImplementedException, SystemException, "System.NotImplementedException");
TFW_DECLARE_EXCEPTION(OutOfMemoryException, SystemException, "System.OutOfMemoryException");
TFW_DECLARE_EXCEPTION(TimeoutException, SystemException, "System.TimeoutException");
TFW_DECLARE_EXCEPTION(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException");
TFW_DECLARE_EXCEPTION(ThreadInterruptedException, SystemException, "System.Threading.ThreadInterruptedException");
TFW_DECLARE_EXCEPTION(UnauthorizedAccessException, SystemException, "System.UnauthorizedAccessException");
TFW_DECLARE_EXCEPTION(IOException, SystemException, "System.IO.IOException");
TFW_DECLARE_EXCEPTION(FileNotFoundException, IOException, "System.IO.FileNotFoundException");
TFW_DECLARE_EXCEPTION(DirectoryNotFoundException, IOException, "System.IO.DirectoryNotFoundException");
TFW_DECLARE_EXCEPTION(EndOfStreamException, IOException, "System.IO.EndOfStreamException");

}  // namespace tfw
