#pragma once
// A device that has the plug-in classes it is told of: it records every call as
// "class.method(arg,arg)" and every release, answers from a table, and fails where told to.

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/DeviceClasses.h"

namespace servicetest {

class RecordingDevice : public tfw::DeviceClasses::Bridge {
public:
    using Value = tfw::DeviceClasses::Value;

    explicit RecordingDevice(std::set<std::string> classes) : classes_(std::move(classes)) {
        tfw::DeviceClasses::SetBridge(this);
    }
    ~RecordingDevice() override { tfw::DeviceClasses::SetBridge(nullptr); }

    bool HasClass(const std::string& name) override { return classes_.count(name) != 0; }
    Value CallStatic(const std::string& cls, const std::string& method, const std::vector<Value>& args) override {
        std::string line = cls + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i > 0) line += ",";
            line += Text(args[i]);
        }
        line += ")";
        std::lock_guard<std::mutex> hold(lock_);
        calls.push_back(line);
        if (failing.count(method)) throw std::runtime_error("device: " + method + " failed");
        auto it = answers.find(method);
        return it == answers.end() ? Value{} : it->second;
    }
    void Release(int64_t handle) override {
        std::lock_guard<std::mutex> hold(lock_);
        calls.push_back("release(" + std::to_string(handle) + ")");
    }

    static std::string Text(const Value& v) {
        if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
        if (const int32_t* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
        if (const int64_t* l = std::get_if<int64_t>(&v)) return std::to_string(*l) + "L";
        if (const tfw::String* s = std::get_if<tfw::String>(&v)) return "\"" + s->ToUtf8() + "\"";
        return "null";
    }

    std::vector<std::string> calls;
    std::map<std::string, Value> answers;
    std::set<std::string> failing;

private:
    std::set<std::string> classes_;
    std::mutex lock_;
};

}  // namespace servicetest
