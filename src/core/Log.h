#pragma once
// The framework's logger: builds "Kind:text" lines from a text and a caught exception, writes
// them to the host log while `Config::PRINT` is on, and returns them either way. It also keeps
// the drawing code's tally of draw calls by name.
//
// Exceptions come as `std::exception_ptr` (null for none), so any caught failure can be passed:
// `catch (...) { Log::Info("load", std::current_exception()); }`.

#include <cstdint>
#include <exception>
#include <map>

#include "core/String.h"

namespace tfw {

class Image;
namespace graphics {
class Material;
}

/// Receives each line of `Log::Error`.
class LogListener {
public:
    virtual ~LogListener() = default;
    virtual void OnRecvLog(const String& line) = 0;
};

class Log {
public:
    Log() = delete;

    /// The exception kind's simple name without a final "Exception", then without a final "Error"
    /// ("System.IO.EndOfStreamException" gives "EndOfStream"); empty for no exception.
    static String GetThrowableName(const std::exception_ptr& e);
    /// The text without an exception (null when both are missing), the kind without a text, else
    /// kind + ":" + text.
    static String GetThrowableLog(const String& text, const std::exception_ptr& e);

    /// Builds the line; while printing, writes it and then the exception's own text. Returns the
    /// line, or "" when there is none.
    static String Info(const String& text, const std::exception_ptr& e = nullptr);
    /// While printing, writes the exception's text. Always returns "".
    static String Info(const std::exception_ptr& e);
    /// As `Info(text, e)`, then hands the line to the listener (printing or not).
    static String Error(const String& text, const std::exception_ptr& e = nullptr);
    /// Writes the text unconditionally; callers check `Config::PRINT` themselves.
    static void DebugLog(const String& text);

    /// Installs the receiver of error lines (none by default); the listener must outlive its use.
    static void SetListener(LogListener* listener);

    /// Whether drawing code adds to the tally; only `EndLogDrawCall` writes it.
    static inline bool IsLoggingDrawCall = false;
    /// Adds `count` under `name`; a null name is ignored.
    static void AddLogDrawCall(const String& name, int32_t count);
    /// Tallies under `ImageDrawCallName`; defined beside `Image`, which owns the name.
    static void AddLogDrawCall(const Image* image, int32_t count);
    /// Tallies under `MaterialDrawCallName`; defined beside `Material`.
    static void AddLogDrawCall(const graphics::Material* material, int32_t count);
    /// Ends tallying and returns the tally itself (never cleared; UI thread only).
    static std::map<String, int32_t>& EndLogDrawCall();

    /// Tally name of an image: "null" without one, "unknown" for a null or empty name, else the name.
    static String ImageDrawCallName(bool hasImage, const String& name);
    /// Tally name of a material batch: render queue in decimal, " ", the shader's name, and with
    /// an image " : " and the image's name ("unknown" when null or empty).
    static String MaterialDrawCallName(int32_t renderQueue, const String& shaderName, bool hasImage,
                                       const String& imageName);
};

}  // namespace tfw
