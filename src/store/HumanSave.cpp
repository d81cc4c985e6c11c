// The person save block: fixed fields, the script and the route with their counts, the group
// as its position in the world's group list. Everything read that later indexes something is
// checked here, so a damaged block fails the load instead of a later pass.

#include <cmath>
#include <string>

#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "gamedata/GameTables.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "world/Map.h"

namespace game {

using tfw::StreamUtil;

namespace {

// Failed checks of the record end here, so the caller sees one exception type with the field named
// in its text.
[[noreturn]] void Bad(const std::string& what) {
    throw tfw::FormatException(tfw::String::FromUtf8("person block: " + what));
}

// Both bounds are inclusive.
void CheckRange(const char* field, int32_t v, int32_t lo, int32_t hi) {
    if (v < lo || v > hi)
        Bad(std::string(field) + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

// World positions become cell and screen ints: they must be numbers a cell address can hold.
void CheckPosition(const char* field, const tfw::m3d4::util3d::Vector3D& v) {
    for (float f : {v.GetX(), v.GetY(), v.GetZ()})
        if (!std::isfinite(f) || std::fabs(f) > Human::POSITION_LIMIT) Bad(std::string(field) + " outside the world");
}

}  // namespace

// The record has no field tags, so order and width of the writes must match the reads in
// Deserialize exactly. A field added, moved or widened here needs the same change there.
void Human::Serialize(tfw::OutputStream& out, const HumanWorld& world) const {
    // The room for the whole record is made at once: the fixed fields, the script and the route.
    constexpr size_t kFixed = 30 + 94 + 2 * 11 + 2 * (USE_MAX + USET_MAX + PARAM_MAX) + 4 * 2 +
                              4 * (GP_MAX + BP_MAX + CLERKPARAM_MAX + VIDEOP_MAX + EXP_MAX + MEDAL_MAX);
    size_t bytes = kFixed + 4 * routeData_.size();
    // Each script entry takes a short for its length and four bytes per word: a three-word command
    // needs 2 + 12 = 14 bytes.
    for (const Script_t& e : script_)
        bytes += 2 + 4 * e.size();
    tfw::FieldWriter w(out);
    w.Room(bytes);
    w.Short(charaDataId_);
    w.Int(uid_);
    w.Short(charaType_);
    w.Short(faceImg_);
    w.Short(faceIndex_);
    w.Short(bodyImg_);
    w.Short(animeIndex_);
    w.Short(direct_);
    w.Int(directCnt_);
    w.Short(seb_);
    w.Int(sebCnt_);
    // The reader refuses script, entry and route counts above 32767, the most a signed short can
    // hold.
    w.Short(static_cast<int32_t>(script_.size()));
    for (const Script_t& e : script_) {
        w.Short(static_cast<int32_t>(e.size()));
        for (int32_t v : e)
            w.Int(v);
    }
    for (const Vector3D* v : {&pos_, &shadowPos_, &goalPos_, &goalPos2_, &v_})
        w.Vector(*v);
    w.Float(ay_);
    for (const Address* a : {&address_, &address2_, &screen_pos_, &old_screen_pos_}) {
        w.Short((*a)[0]);
        w.Short((*a)[1]);
    }
    w.Int(flag_);
    w.Short(state_);
    w.Int(stateCnt_);
    w.Short(moveState_);
    w.Short(static_cast<int32_t>(routeData_.size()));
    for (const Address& c : routeData_) {
        w.Short(c[0]);
        w.Short(c[1]);
    }
    w.Short(routeIndex_);
    for (int32_t v : cntUsePlace_)
        w.Short(v);
    w.Int(lastUseTenantUID_);
    w.Short(cntUseTenant_);
    for (int32_t v : useTenant_)
        w.Short(v);
    w.Short(gender_);
    w.Short(lineNo_);
    w.Short(tenantInDirect_);
    // The group is stored by its place in the world's list; DeserializeFinal turns that place back
    // into a handle.
    w.Short(world.IndexOfGroup(GetGroup()));
    w.Short(groupOlder_);
    w.Short(continueCoinNum_);
    for (int32_t v : gp_)
        w.Int(v);
    for (int32_t v : benchParam_)
        w.Int(v);
    for (int32_t v : clerkParam_)
        w.Int(v);
    w.Short(haveObj_);
    w.Short(handMotion_);
    w.Int(handMotionCnt_);
    w.Short(passerGuestDataId_);
    for (int32_t v : videoP_)
        w.Int(v);
    for (int32_t v : exp_)
        w.Int(v);
    for (int32_t v : param_)
        w.Short(v);
    for (int32_t v : medal_)
        w.Int(v);
}

// First half of loading: the fields are read in the order Serialize wrote them and checked as they
// come. Most go straight into the person, so after a throw it holds a mix of old and new values
// and must not be used. After success group_ is still 0 and DeserializeFinal has to follow.
void Human::Deserialize(tfw::InputStream& in) {
    auto S = [&] { return static_cast<int32_t>(StreamUtil::ReadShort(in)); };
    auto I = [&] { return StreamUtil::ReadInt(in); };
    auto cell = [&](Address& a) {
        a[0] = S();
        a[1] = S();
    };
    charaDataId_ = S();
    // The row can be checked only while a guest table is present; without one the id is taken as
    // read.
    if (const auto* rows = GameTables::Current().guestData_)
        CheckRange("guest row", charaDataId_, 0, static_cast<int32_t>(rows->size()) - 1);
    uid_ = I();
    charaType_ = S();
    CheckRange("person kind", charaType_, CHARATYPE_GUEST, CHARATYPE_PASSER);
    faceImg_ = S();
    faceIndex_ = S();
    bodyImg_ = S();
    animeIndex_ = S();
    direct_ = S();
    CheckRange("facing", direct_, 0, 3);
    directCnt_ = I();
    seb_ = S();
    CheckRange("pose", seb_, 0, SEB_H_NUM - 1);
    sebCnt_ = I();
    const int32_t n = S();
    CheckRange("script count", n, 0, 32767);
    // Entries are collected in a local list and moved into script_ at the end, so a bad entry
    // leaves the person's former script in place.
    std::vector<Script_t> script;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t len = S();
        // Length 0 is refused because the first word is the command code, which is read just below
        // and again when the script runs.
        CheckRange("script entry length", len, 1, 32767);
        // The stream is checked for the bytes before the vector is made, so a damaged length does
        // not first cause an allocation. A length of 32767 stands for 131068 bytes.
        StreamUtil::EnsureAvailable(in, int64_t{len} * 4);
        Script_t e(static_cast<size_t>(len));
        for (int32_t& v : e) v = I();
        // Known commands read their arguments by position: their length must be theirs.
        if (e[0] >= 0 && e[0] < SCR_MAX && len != SCR_LENGTH[static_cast<size_t>(e[0])])
            Bad("command " + std::to_string(e[0]) + " of length " + std::to_string(len));
        script.push_back(std::move(e));
    }
    script_ = std::move(script);
    for (Vector3D* v : {&pos_, &shadowPos_, &goalPos_, &goalPos2_, &v_}) *v = StreamUtil::ReadVector3D(in);
    CheckPosition("position", pos_);
    CheckPosition("shadow position", shadowPos_);
    CheckPosition("goal", goalPos_);
    CheckPosition("speed", v_);
    ay_ = StreamUtil::ReadFloat(in);
    // A NaN or infinite value would carry over into whatever is computed from it.
    if (!std::isfinite(ay_)) Bad("jump acceleration");
    for (Address* a : {&address_, &address2_, &screen_pos_, &old_screen_pos_}) cell(*a);
    flag_ = I();
    state_ = S();
    stateCnt_ = I();
    moveState_ = S();
    const int32_t r = S();
    CheckRange("route count", r, 0, 32767);
    // Each route cell is two shorts, hence four bytes per cell.
    StreamUtil::EnsureAvailable(in, int64_t{r} * 4);
    std::vector<Address> route(static_cast<size_t>(r));
    for (Address& c : route) {
        cell(c);
        CheckRange("route cell", c[0], 0, 32767);
        CheckRange("route cell", c[1], 0, 32767);
    }
    routeData_ = std::move(route);
    routeIndex_ = S();
    // A route of 5 cells allows 0..4; an empty route allows only 0.
    CheckRange("route index", routeIndex_, 0, r > 0 ? r - 1 : 0);
    for (int32_t& v : cntUsePlace_) v = S();
    lastUseTenantUID_ = I();
    cntUseTenant_ = S();
    for (int32_t& v : useTenant_) v = S();
    gender_ = S();
    lineNo_ = S();
    tenantInDirect_ = S();
    // The world is not at hand here, so the index is only kept, with -1 for no group. Its true
    // upper bound, the number of groups, is tested in DeserializeFinal.
    deserialize_gourp_ = S();
    CheckRange("group index", deserialize_gourp_, -1, 32767);
    groupOlder_ = S();
    CheckRange("group place", groupOlder_, 0, 32767);
    continueCoinNum_ = S();
    for (int32_t& v : gp_) v = I();
    for (int32_t& v : benchParam_) v = I();
    for (int32_t& v : clerkParam_) v = I();
    haveObj_ = S();
    CheckRange("held object", haveObj_, HAVEOBJ_NONE, HAVEOBJ_PRIZE);
    handMotion_ = S();
    handMotionCnt_ = I();
    passerGuestDataId_ = S();
    // This value is not part of the record, so it is reset rather than left over from before the
    // load.
    genderSeenAt_ = 0;
    // An absent or empty table has no rows to compare with, so the check is skipped then.
    if (const auto* rows = GameTables::Current().guestData_; rows != nullptr && !rows->empty())
        CheckRange("borrowed guest row", passerGuestDataId_, 0, static_cast<int32_t>(rows->size()) - 1);
    for (int32_t& v : videoP_) v = I();
    for (int32_t& v : exp_) v = I();
    for (int32_t& v : param_) v = S();
    for (int32_t& v : medal_) v = I();
    group_ = 0;
}

// Second half of loading, to be run once the world's group list and the groups' members are in
// place, since both counts are tested here. The person then holds the group's handle, not a
// pointer to it.
void Human::DeserializeFinal(HumanWorld& world) {
    group_ = 0;
    if (deserialize_gourp_ == -1) return;
    if (deserialize_gourp_ < 0 || deserialize_gourp_ >= world.GroupListCount())
        Bad("group index " + std::to_string(deserialize_gourp_) + " outside " + std::to_string(world.GroupListCount()) +
            " groups");
    Group& g = world.GroupAt(deserialize_gourp_);
    // The place counts from 0, so a group of 2 accepts places 0 and 1.
    if (groupOlder_ >= g.SubCount()) Bad("group place " + std::to_string(groupOlder_) + " outside its group");
    group_ = g.Handle();
}

}  // namespace game
