#pragma once
// What the online shell asks of the game-server connection without depending on its class: the
// connection component implements it, and the shell finds it on the registry's MGSNetManager.

namespace online {

class INetConnection {
public:
    virtual ~INetConnection() = default;
    /// The connection is up.
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
};

}  // namespace online
