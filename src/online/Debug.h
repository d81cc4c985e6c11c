#pragma once
// The online layer's logger. Every entry builds one line "[<ms since 1970 UTC>] [<level>] <message>"
// and sends it to the engine's log output; Error and Fatal lines also go to the persistent data
// folder's "phone_log.txt", which the first log call of each run creates anew (so it holds the
// current run's errors only). A message is built from values (each value's text after one space;
// an absent value writes "null") or from a composite format ("{0}", CompositeFormat.h).
//
// Texts registered with RedactInLogs (the device's unique id, from which the login password
// follows) never reach a line: each occurrence is written as "<redacted>".
//
// Beside the lines: a per-level switch table, an assertion that raises AssertExpeption, and a
// hook that passes every message of the engine's log to registered listeners.

#include <cstdint>
#include <mutex>

#include "core/Exception.h"
#include "online/CompositeFormat.h"
#include "online/Value.h"

namespace online {

/// A failed Debug::Assert. It only reports the failure; it never ends the program by itself.
class AssertExpeption : public tfw::Exception {
public:
    AssertExpeption() = default;
    explicit AssertExpeption(String message) : tfw::Exception(std::move(message)) {}
    const char* TypeName() const noexcept override { return "AssertExpeption"; }
};

/// Receives every message of the engine's log.
class ILogOutputListener {
public:
    virtual ~ILogOutputListener() = default;
    /// The message, its stack trace and its kind (error 0, assert 1, warning 2, log 3, exception 4).
    virtual void OnLog(const String& message, const String& stackTrace, int32_t kind) = 0;
};

class Debug {
public:
    Debug() = delete;

    enum class LogLevel : int32_t { Trace = 0, Log = 1, Warning = 2, Error = 3, Fatal = 4 };
    /// "Trace", "Log", "Warning", "Error", "Fatal"; empty for other values.
    static const char* LevelName(LogLevel level);

    /// The state of every level when the logger initialises.
    static inline bool EnableDebugMode = true;
    /// The text written in place of a redacted one.
    static constexpr const char* kRedacted = "<redacted>";
    /// The message of a caught failure, for a line: our own exception's message (empty for none),
    /// a C++ one's what(), or "unknown failure".
    static String MessageOf(const std::exception_ptr& e);

    // Entries built from values --------------------------------------------------------------
    template <class... T>
    static void LogTrace(const T&... values) {
        LogValues(LogLevel::Trace, Args{Value(values)...});
    }
    /// Progress notes: written at level Log like its sisters.
    template <class... T>
    static void Log(const T&... values) {
        LogValues(LogLevel::Log, Args{Value(values)...});
    }
    template <class... T>
    static void LogWarning(const T&... values) {
        LogValues(LogLevel::Warning, Args{Value(values)...});
    }
    template <class... T>
    static void LogError(const T&... values) {
        LogValues(LogLevel::Error, Args{Value(values)...});
    }
    /// Error severity, then the engine's debugging break (which stops only in a debugger), then
    /// the file; the program goes on.
    template <class... T>
    static void LogFatal(const T&... values) {
        LogValues(LogLevel::Fatal, Args{Value(values)...});
    }

    // Entries built from a format (FormatException for a bad format: nothing is logged) --------
    template <class... T>
    static void LogTraceFormat(const String& format, const T&... values) {
        LogFormatted(LogLevel::Trace, format, Args{Value(values)...});
    }
    template <class... T>
    static void LogFormat(const String& format, const T&... values) {
        LogFormatted(LogLevel::Log, format, Args{Value(values)...});
    }
    template <class... T>
    static void LogWarningFormat(const String& format, const T&... values) {
        LogFormatted(LogLevel::Warning, format, Args{Value(values)...});
    }
    template <class... T>
    static void LogErrorFormat(const String& format, const T&... values) {
        LogFormatted(LogLevel::Error, format, Args{Value(values)...});
    }
    template <class... T>
    static void LogFatalFormat(const String& format, const T&... values) {
        LogFormatted(LogLevel::Fatal, format, Args{Value(values)...});
    }

    /// The two message builders and the entries over them, for callers holding an argument array.
    static void LogValues(LogLevel level, const Args& values);
    static void LogFormatted(LogLevel level, const String& format, const Args& values);
    static String MessageFromValues(const Args& values);

    // State -----------------------------------------------------------------------------------
    /// Sets every level to EnableDebugMode and creates the log file; runs once per run (a
    /// failure to create the file is logged once and never retried).
    static void Initialize();
    static bool IsLogLevelEnabled(LogLevel level);
    static void EnableLogLevel(LogLevel level, bool enable);
    /// The persistent data folder + "/phone_log.txt".
    static String GetWriteLogFilename();
    /// Unregisters every listener and closes the file; the logger stays initialised, so the
    /// file is not reopened in this run.
    static void Release();
    /// Forgets the initialisation and closes the file, as a new run starts: the next level check
    /// empties the file again (tests).
    static void ResetForNewRun();

    /// Raises AssertExpeption with the message when the condition is false; logs nothing.
    static void Assert(bool condition, const String& message);

    // Redaction -------------------------------------------------------------------------------
    /// Every later line has each occurrence of `secret` replaced by kRedacted; an empty or
    /// null text is ignored.
    static void RedactInLogs(const String& secret);
    /// The text with every registered secret replaced.
    static String Redacted(const String& text);
    static void ClearRedactions();

    // The engine's log hook -------------------------------------------------------------------
    /// Adds a listener (once; identity) and installs the hook on the engine's log.
    static void RegisterLogOutputListener(ILogOutputListener* listener);
    /// Removes it; the last one removed takes the hook off the engine's log.
    static void UnregisterLogOutputListener(ILogOutputListener* listener);
    static void UnregisterAllLogOutputListener();

private:
    static void WriteLevel(LogLevel level, const String& message);
    static bool LevelEnabledLocked(LogLevel level);
    static void CreateLogFile();
    static void InstallHook();
    static void RemoveHook();
    static std::recursive_mutex& Mutex();
};

}  // namespace online
