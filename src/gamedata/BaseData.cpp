/*
 * Moves a row between states and stores its progress in a save stream. WriteProgress and
 * ReadProgress are a pair: they must handle the fields in the same order and be given the same
 * `withCount`, or the fields that follow are read from the wrong bytes.
 */
#include "gamedata/BaseData.h"

#include <algorithm>

#include "core/StreamUtil.h"

namespace game {

void BaseData::ChangeStateBy(int32_t state, NewRule rule, bool resetCount) noexcept {
    // Decided before state_ is overwritten, since the rules compare the old state with the new
    // one.
    bool mark = false;
    switch (rule) {
        case NewRule::LeavingZero: mark = state_ == 0; break;
        case NewRule::ZeroToOne: mark = state == 1 && state_ == 0; break;
        case NewRule::IntoOne: mark = state == 1 && state_ != 1; break;
    }
    // The marker is only ever raised here; clearing it is left to the caller.
    if (mark) new_ = true;
    state_ = state;
    if (resetCount) stateCnt_ = 0;
}

int16_t BaseData::ClampShort(int32_t value) noexcept {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

void BaseData::WriteShortClamped(tfw::OutputStream& out, int32_t value) {
    tfw::StreamUtil::WriteShort(out, ClampShort(value));
}

void BaseData::WriteProgress(tfw::OutputStream& out, bool withCount) const {
    WriteShortClamped(out, state_);
    if (withCount) tfw::StreamUtil::WriteInt(out, stateCnt_);
    tfw::StreamUtil::WriteBoolean(out, new_);
}

void BaseData::ReadProgress(tfw::InputStream& in, bool withCount) {
    state_ = tfw::StreamUtil::ReadShort(in);
    // Without the count in the record, stateCnt_ keeps the value it had before loading.
    if (withCount) stateCnt_ = tfw::StreamUtil::ReadInt(in);
    new_ = tfw::StreamUtil::ReadBoolean(in);
}

}  // namespace game
