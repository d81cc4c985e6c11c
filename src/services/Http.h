#pragma once
// The static front of the HTTP client: each calling thread gets a fresh request object for every
// request, and the pool keeps the object of each thread's last request so that the thread (and a
// screen showing the error) can read its error code and text afterwards.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "services/HttpObject.h"

namespace tfw {

class Http {
public:
    Http() = delete;

    /// The pool keeps at most this many idle entries.
    static constexpr size_t kPoolSize = 20;

    /// Block 0 of the four-argument form with split off.
    static ByteArray Connect(const String& url, const ByteArray& body, bool check);
    /// The request on the calling thread's fresh request object (HttpObject::Connect).
    static std::vector<ByteArray> Connect(const String& url, const ByteArray& body, bool check, bool split);

    /// The error of the request object found for the calling thread (its own, else the most
    /// recent idle one, else the most recent): 0, "", "" when there is none.
    static int32_t GetErrorCode();
    static String GetErrorText();
    static String GetErrorUrl();
    static String PopErrorText();

    /// The retry flag given to every new request object; false at start.
    static bool IsRetryEnable();
    static void SetIsRetryEnable(bool enable);

    /// Entries in the pool (tests).
    static size_t PoolSize();
    /// Empties the pool (tests, new runs).
    static void ResetForTest();

private:
    static std::shared_ptr<HttpObject> MakeHttp();
    static std::shared_ptr<HttpObject> GetHttp();
    static void Release();
};

}  // namespace tfw
