#pragma once
// The base of every master-data row: its id and flag bits from the table, and its progress in
// the running game (state, state counter, "new" marker), with the rules all tables share.

#include <cstdint>

namespace tfw {
class InputStream;
class OutputStream;
}

namespace game {

class BaseData {
public:
    /// When a state change sets the "new" marker; each table names its rule.
    enum class NewRule {
        LeavingZero,  // the old state is 0, whatever the new one
        ZeroToOne,    // the new state is 1 and the old one 0
        IntoOne,      // the new state is 1 and the old one not 1
    };

    /// True when `flag_` and `mask` have a set bit in common (so never for mask 0).
    bool Check(int32_t mask) const noexcept { return (flag_ & mask) != 0; }

    /// Moves to `state` and sets the marker by `rule`; `resetCount` clears `stateCnt_`.
    void ChangeStateBy(int32_t state, NewRule rule, bool resetCount = true) noexcept;

    /// The common progress fields of a save record: state_ as 16 bits, stateCnt_ as 32 bits when
    /// `withCount`, new_ as one byte. Each table's record says where they stand.
    void WriteProgress(tfw::OutputStream& out, bool withCount) const;
    void ReadProgress(tfw::InputStream& in, bool withCount);

    /// A 16-bit save field: values outside -32,768..32,767 are held at the nearer bound, so a
    /// large count reads back as the largest it can hold instead of a negative one.
    static void WriteShortClamped(tfw::OutputStream& out, int32_t value);
    static int16_t ClampShort(int32_t value) noexcept;

    int32_t id_ = 0;
    int32_t flag_ = 0;
    int32_t state_ = 0;
    int32_t stateCnt_ = 0;
    bool new_ = false;
};

}  // namespace game
