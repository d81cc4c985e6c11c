#pragma once
// The reader of the registry's restart flag: once a frame it takes the causes raised since the
// last frame, tells the player in the chosen language, and acts, while the game goes on offline:
//
// - a lost connection (failed reconnects, a bad frame): told once; the reconnects go on, and the
//   player is told again when the game is back on the server;
// - a refused reconnection (10002), a kick-out, a logout: told; the connection is closed and no
//   reconnect follows in this run;
// - back after more than 600 s away: told; the connection is closed and the SDK's part logs in
//   again.
//
// Without a login server set (no online play) nothing is read or told.

#include <cstdint>
#include <functional>

#include "core/String.h"

namespace online {

class RestartReader {
public:
    static RestartReader& Instance();

    /// One frame's reading (UI thread).
    void Step();

    /// How a notice reaches the player: its Japanese text, translated where it is shown. Null: a
    /// system dialog titled "お知らせ" (tests put their own).
    using Notice = std::function<void(const tfw::String& japanese)>;
    static inline Notice ShowNotice;

    /// A lost connection was told and the game is not back on the server yet.
    bool Offline() const { return outage_; }
    /// The connection was closed for good in this run.
    bool Stopped() const { return stopped_; }

    // The notices' texts.
    static constexpr const char16_t* kLost = u"サーバーとの接続が切れました。<br>オフラインで続けます。";
    static constexpr const char16_t* kBack = u"サーバーに再接続しました。";
    static constexpr const char16_t* kRefused = u"サーバーが再接続を受け付けませんでした。<br>オフラインで続けます。";
    static constexpr const char16_t* kKickedOut = u"サーバーから切断されました。<br>オフラインで続けます。";
    static constexpr const char16_t* kLoggedOut = u"ログアウトしました。<br>オフラインで続けます。";
    static constexpr const char16_t* kRelogin = u"しばらく中断していたため、<br>サーバーにログインし直します。";

    void ResetForTest();

private:
    RestartReader() = default;
    void Tell(const char16_t* japanese);
    /// Closes the connection; no reconnect follows.
    void Disconnect();

    bool outage_ = false;
    bool stopped_ = false;
};

}  // namespace online
