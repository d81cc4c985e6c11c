/*
 * Gives a test four guests, three items, a seeded random stream and a new UserData, and lets it
 * pass a store through its byte form with Save and Load. SetUp binds the tables before it builds
 * the store, and TearDown drops the store before it unbinds them. Derived fixtures must call both,
 * and can bind more tables on top.
 */
#pragma once
// A store with a small guest and item table bound, and the game save's month settable; every
// binding and the random stream go back at the end.

#include <gtest/gtest.h>

#include <memory>

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TablesFixture.h"
#include "store/UserData.h"

namespace game::test {

class UserDataStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before SetSeed replaces the stream's state.
        savedRandom_ = GameUtil::GetRandom();
        GameUtil::SetSeed(32);
        for (int i = 0; i < 4; ++i) guests_.push_back(std::make_unique<GuestData>(tables_test::GuestLine(i)));
        for (int i = 0; i < 3; ++i) items_.push_back(std::make_unique<ItemData>(tables_test::ItemLine(i)));
        GameTables t;
        t.guestData_ = &guests_;
        t.itemData_ = &items_;
        savedTables_ = GameTables::Bind(t);
        udat_ = std::make_unique<UserData>();
    }
    void TearDown() override {
        udat_.reset();
        // The bound tables hold the addresses of guests_ and items_, so the earlier binding must
        // return before these members are destroyed.
        GameTables::Bind(savedTables_);
        GameUtil::GetRandom() = savedRandom_;
    }

    tfw::ByteArray Save(const UserData& u) {
        tfw::ByteArrayOutputStream out;
        u.Serialize(out);
        return out.ToByteArray();
    }
    static std::vector<uint8_t> Bytes(const tfw::ByteArray& b) { return {b.Span().begin(), b.Span().end()}; }
    void Load(UserData& u, const tfw::ByteArray& bytes) {
        tfw::ByteArrayInputStream in(bytes);
        u.Deserialize(in);
    }

    RowList<GuestData> guests_;
    RowList<ItemData> items_;
    GameTables savedTables_;
    tfw::JRandom savedRandom_;
    std::unique_ptr<UserData> udat_;
};

}  // namespace game::test
