#include "core/Log.h"

#include <atomic>
#include <string>
#include <string_view>

#include "core/Config.h"
#include "core/Exception.h"
#include "host/HostLog.h"

namespace tfw {

namespace {

std::atomic<LogListener*> g_listener{nullptr};  // `listener_`

std::map<String, int32_t>& DrawCallLog() {  // `drawCallLog_`
    static std::map<String, int32_t> tally;
    return tally;
}

void RemoveSuffix(std::string& s, std::string_view suffix) {
    if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
        s.resize(s.size() - suffix.size());
    }
}

// Writes the line (if any) and the exception's own text (if any), as the engine prints them.
void Print(const String& line, const std::exception_ptr& e) {
    if (!line.IsNull()) host::WriteLog(line.ToUtf8());
    if (e) host::WriteLog(DescribeException(e).ToUtf8());
}

}  // namespace

String Log::GetThrowableName(const std::exception_ptr& e) {
    if (!e) return String::Empty();
    std::string full = ExceptionTypeName(e);
    try {
        std::string simple = full.substr(full.rfind('.') + 1);  // npos + 1 is 0: the whole name
        RemoveSuffix(simple, "Exception");
        RemoveSuffix(simple, "Error");
        return String::FromUtf8(simple);
    } catch (...) {
        return String::FromUtf8(full);
    }
}

String Log::GetThrowableLog(const String& text, const std::exception_ptr& e) {
    if (!e) return text;
    if (text.IsNull()) return GetThrowableName(e);
    return GetThrowableName(e) + ":" + text;
}

String Log::Info(const String& text, const std::exception_ptr& e) {
    String line = GetThrowableLog(text, e);
    if (Config::PRINT) Print(line, e);
    return line.IsNull() ? String::Empty() : line;
}

String Log::Info(const std::exception_ptr& e) {
    if (Config::PRINT && e) Print(String(), e);
    return String::Empty();
}

String Log::Error(const String& text, const std::exception_ptr& e) {
    String line = Info(text, e);
    if (LogListener* listener = g_listener.load()) listener->OnRecvLog(line);
    return line;
}

void Log::DebugLog(const String& text) {
    host::WriteLog(text.ToUtf8());
}

void Log::SetListener(LogListener* listener) {
    g_listener = listener;
}

void Log::AddLogDrawCall(const String& name, int32_t count) {
    if (name.IsNull()) return;
    int32_t& total = DrawCallLog()[name];  // a new name starts at 0, then gets the count
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(count));
}

std::map<String, int32_t>& Log::EndLogDrawCall() {
    IsLoggingDrawCall = false;
    return DrawCallLog();
}

String Log::ImageDrawCallName(bool hasImage, const String& name) {
    if (!hasImage) return "null";
    return name.IsNullOrEmpty() ? String("unknown") : name;
}

String Log::MaterialDrawCallName(int32_t renderQueue, const String& shaderName, bool hasImage,
                                 const String& imageName) {
    String name = String(std::to_string(renderQueue).c_str()) + " " + shaderName;
    if (hasImage) name += " : " + (imageName.IsNullOrEmpty() ? String("unknown") : imageName);
    return name;
}

}  // namespace tfw
