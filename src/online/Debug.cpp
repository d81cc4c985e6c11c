/*
 * Turns log calls into single text lines and sends them to the engine's log, with Error and Fatal
 * lines also appended to a file. A call first passes a level check, which sets up the logger on
 * first use, then has its message built, redacted and written. The switches, file, listeners and
 * secrets sit in one process-wide state that is reached under one recursive mutex. Messages coming
 * back from the engine's log take a separate path, through a hook that hands them to the
 * registered listeners.
 */
#include "online/Debug.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "host/DebugBreak.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "online/TextOps.h"

namespace online {

namespace {

// Reached only through State(), with Debug::Mutex() held, because a log call may come from any
// thread.
struct LoggerState {
    std::unique_ptr<std::ofstream> file;  // the file and its writer in one
    bool initialized = false;
    // One switch per level, indexed by the level's number 0 to 4. All are false until Initialize
    // fills them.
    std::array<bool, 5> enabled{};
    // Not owned: a listener has to unregister before it is destroyed, or the hook would call a
    // dead object.
    std::vector<ILogOutputListener*> listeners;
    std::vector<String> secrets;
};

// A local static is built on first use, so a log call made during another file's static
// initialisation still finds it ready.
LoggerState& State() {
    static LoggerState state;
    return state;
}

size_t IndexOf(Debug::LogLevel level) {
    return static_cast<size_t>(level);
}

// Guards the index into the five switches, since an enum value cast from an integer can lie
// outside 0 to 4.
bool IsKnown(Debug::LogLevel level) {
    auto v = static_cast<int32_t>(level);
    return v >= 0 && v <= 4;
}

String TimeStamp() {
    return String(std::to_string(tfw::Clock::NowMillis()).c_str());
}

}  // namespace

// Recursive because locked methods call each other: Initialize logs its own failure through
// LogError, and ResetForNewRun calls Release, which calls UnregisterAllLogOutputListener.
std::recursive_mutex& Debug::Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

const char* Debug::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return "Trace";
        case LogLevel::Log:
            return "Log";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Fatal:
            return "Fatal";
    }
    return "";
}

// The space goes before each value, the first included, so the values "a" and 1 give " a 1" and
// the finished line shows two spaces after the level's bracket.
String Debug::MessageFromValues(const Args& values) {
    std::u16string out;
    for (const Value& v : values) {
        out += u' ';
        if (v.IsNull()) {
            out += u"null";
        } else {
            out += v.ToText().View();
        }
    }
    return String(out);
}

void Debug::LogValues(LogLevel level, const Args& values) {
    // Checked before the text is built, so a disabled level costs no conversions. WriteLevel
    // checks again under its own lock, as the switch may change in between.
    if (!IsLogLevelEnabled(level)) return;
    WriteLevel(level, MessageFromValues(values));
}

void Debug::LogFormatted(LogLevel level, const String& format, const Args& values) {
    // With the level off the format is never parsed, so a bad format raises its exception only
    // while the level is on.
    if (!IsLogLevelEnabled(level)) return;
    WriteLevel(level, CompositeFormat::Format(format, values));
}

void Debug::WriteLevel(LogLevel level, const String& message) {
    // Held until the line is written everywhere, so lines of two threads cannot mix in the file.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (!LevelEnabledLocked(level)) return;
    // Redaction happens before the line is assembled, so the engine's log and the file receive the
    // same cleaned text.
    String line = "[" + TimeStamp() + "] [" + String(LevelName(level)) + "] " + Redacted(message);
    std::string utf8 = line.ToUtf8();
    switch (level) {
        case LogLevel::Trace:
        case LogLevel::Log:
            host::WriteLog(utf8, host::LogKind::Log);
            return;
        case LogLevel::Warning:
            host::WriteLog(utf8, host::LogKind::Warning);
            return;
        case LogLevel::Error:
            host::WriteLog(utf8, host::LogKind::Error);
            break;
        case LogLevel::Fatal:
            host::WriteLog(utf8, host::LogKind::Error);
            host::DebugBreakIfAttached();
            break;
        default:
            return;
    }
    LoggerState& s = State();
    // There is no file after a failed creation or after Release; the engine's log already has the
    // line by then.
    if (!s.file) return;
    *s.file << utf8 << '\n';
    // Flushing each line keeps it on record if the program dies right after, and brings a write
    // error to light for the check below.
    s.file->flush();
    if (!*s.file) throw tfw::IOException("the log file could not be written: " + GetWriteLogFilename());
}

bool Debug::LevelEnabledLocked(LogLevel level) {
    // The caller holds the mutex. This call makes the first level check of a run set up the
    // switches and the file.
    Initialize();
    if (!IsKnown(level)) return true;  // the writer then sends nothing
    return State().enabled[IndexOf(level)];
}

void Debug::Initialize() {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    LoggerState& s = State();
    if (s.initialized) return;
    s.enabled.fill(EnableDebugMode);
    // Set before the file is touched: a failure below is never retried and cannot recurse.
    s.initialized = true;
    try {
        CreateLogFile();
    } catch (const std::exception& e) {
        // With no file, the LogError below goes to the engine's log alone. Its own level check
        // re-enters Initialize and returns at once, because the flag is already set.
        s.file.reset();
        LogError(String("Debug.sm_logFileStream Initialize Failed Exception:") + String::FromUtf8(e.what()));
    }
}

void Debug::CreateLogFile() {
    host::Engine* engine = host::Engine::Current();
    std::string folder = engine ? engine->PersistentDataPath() : std::string();
    // Without a data folder the path would name a file at the file system's root.
    if (folder.empty()) throw tfw::IOException("there is no persistent data folder");
    std::error_code ec;
    // The error code overload does not throw; if the folder could not be made, opening the file
    // fails next and reports it.
    std::filesystem::create_directories(folder, ec);
    std::string path = GetWriteLogFilename().ToUtf8();
    // Truncation drops the previous run's lines, and binary mode keeps each line end a single byte
    // on Windows too.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*file) {
        // Saved first, because building the message may call functions that change errno.
        int error = errno;
        throw tfw::IOException(String::FromUtf8("Could not create " + path + ": " + std::strerror(error)));
    }
    // Stored only once it is open, so a non-null file in the state was opened successfully.
    State().file = std::move(file);
}

String Debug::GetWriteLogFilename() {
    host::Engine* engine = host::Engine::Current();
    std::string folder = engine ? engine->PersistentDataPath() : std::string();
    return String::FromUtf8(folder + "/phone_log.txt");
}

bool Debug::IsLogLevelEnabled(LogLevel level) {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    return LevelEnabledLocked(level);
}

void Debug::EnableLogLevel(LogLevel level, bool enable) {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // Must come before the switch is set: a later first initialisation would fill the table and
    // undo the caller's choice.
    Initialize();
    if (IsKnown(level)) State().enabled[IndexOf(level)] = enable;
}

void Debug::Release() {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    UnregisterAllLogOutputListener();
    State().file.reset();
}

void Debug::ResetForNewRun() {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    Release();
    // The next level check also sets every switch back to EnableDebugMode. Registered secrets
    // survive; only ClearRedactions drops them.
    State().initialized = false;
}

void Debug::Assert(bool condition, const String& message) {
    if (!condition) throw AssertExpeption(message);
}

void Debug::RedactInLogs(const String& secret) {
    if (secret.IsNullOrEmpty()) return;
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    auto& secrets = State().secrets;
    // A secret is kept once, however often it is registered. The order matters for overlapping
    // ones: with "abc" ahead of "abcdef", the text "abcdef" would come out as "<redacted>def".
    if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) secrets.push_back(secret);
    // Longer secrets first, so one that contains another is replaced whole.
    std::stable_sort(secrets.begin(), secrets.end(),
                     [](const String& a, const String& b) { return a.Size() > b.Size(); });
}

String Debug::Redacted(const String& text) {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (text.IsNull()) return text;
    String out = text;
    for (const String& secret : State().secrets)
        out = TextOps::ReplaceAll(out, secret.View(), u"<redacted>");
    return out;
}

void Debug::ClearRedactions() {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    State().secrets.clear();
}

void Debug::RegisterLogOutputListener(ILogOutputListener* listener) {
    if (!listener) return;
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    auto& listeners = State().listeners;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
    InstallHook();
}

void Debug::UnregisterLogOutputListener(ILogOutputListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    auto& listeners = State().listeners;
    auto at = std::find(listeners.begin(), listeners.end(), listener);
    if (at != listeners.end()) listeners.erase(at);
    // Also runs when the listener was not found, so an empty list never leaves the hook installed.
    if (listeners.empty()) RemoveHook();
}

void Debug::UnregisterAllLogOutputListener() {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    State().listeners.clear();
    RemoveHook();
}

void Debug::InstallHook() {
    host::SetLogMessageCallback(
        [](std::string_view message, std::string_view stackTrace, host::LogKind kind) {
            // A copy is walked, so a listener may register or unregister others inside OnLog
            // without upsetting the loop. One removed during the pass still receives this message.
            std::vector<ILogOutputListener*> listeners;
            {
                std::lock_guard<std::recursive_mutex> lock(Mutex());
                listeners = State().listeners;
            }
            String m = String::FromUtf8(message);
            String st = String::FromUtf8(stackTrace);
            // A listener that fails stops the delivery; the failure reaches the logging call.
            for (ILogOutputListener* l : listeners)
                l->OnLog(m, st, static_cast<int32_t>(kind));
        });
}

void Debug::RemoveHook() {
    host::SetLogMessageCallback(nullptr);
}

// The pointer must hold an exception, as rethrow_exception does not accept a null one. The
// tfw::Exception handler stands first so that its own message is preferred to what().
String Debug::MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const tfw::Exception& x) {
        return x.Message().IsNull() ? String::Empty() : x.Message();
    } catch (const std::exception& x) {
        return String::FromUtf8(x.what());
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace online
