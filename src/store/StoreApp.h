#pragma once
// What the store state reads and books through the global state, which comes later in the build
// order: the running game save (its money and calendar), the money operations on it, and the
// system save's carry-over slots. The global state installs its answers when it is made; with
// none installed (or no global state) the store keeps its own books, its calendar stands at 0 and
// nothing carries over.

#include <cstdint>
#include <string>

namespace tfw {
class Property;
class Seb;
}

namespace game {

class StoreApp {
public:
    virtual ~StoreApp() = default;
    /// The running game save, or null before a game is started or loaded.
    virtual tfw::Property* GameSave() = 0;
    /// The system save, or null before the boot has read it.
    virtual tfw::Property* SystemSave() = 0;
    /// The global state's money operations on the game save, which book into the store.
    virtual void AddMoney(int32_t add, int32_t recordId) = 0;
    virtual void SubMoney(int32_t sub, int32_t recordId) = 0;
    /// Writes the system save; false, with the reason in `error`, when it was not stored.
    virtual bool SaveSystem(std::string& error) = 0;
    /// A sprite set of the common pack, or null (no pack read yet, or no such set).
    virtual tfw::Seb* CommonSeb(int32_t /*set*/) { return nullptr; }

    /// The installed answers, or null.
    static StoreApp* Current() noexcept { return current_; }
    /// Installs `app` (null: none); returns the one installed before.
    static StoreApp* Install(StoreApp* app) noexcept {
        StoreApp* before = current_;
        current_ = app;
        return before;
    }

private:
    static inline StoreApp* current_ = nullptr;
};

}  // namespace game
