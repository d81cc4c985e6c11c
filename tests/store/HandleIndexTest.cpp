// The handle index against a plain map: entries come and go in runs that share slots (handles a
// table size apart), wrap around the table's end and outgrow it; after every change each
// handle present finds its entry and each one gone finds nothing.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "store/HandleIndex.h"

namespace game::test {
namespace {

struct Item {
    WorldHandle handle;
};

void ExpectSame(const HandleIndex<Item>& index, const std::map<WorldHandle, Item*>& model, WorldHandle upTo) {
    ASSERT_EQ(index.Size(), model.size());
    for (WorldHandle h = 0; h <= upTo; ++h) {
        const auto it = model.find(h);
        ASSERT_EQ(index.Find(h), it == model.end() ? nullptr : it->second) << "handle " << h;
    }
}

TEST(HandleIndexTest, CollidingWrappingAndGrowingRunsMatchAMap) {
    // 64 slots at first: handles 64 apart share a home slot, 63 and 127 sit at the end.
    struct Case {
        const char* name;
        std::vector<WorldHandle> add;
        std::vector<WorldHandle> erase;
    };
    const std::vector<Case> cases = {
        {"one run, middle out", {1, 65, 129, 2, 66}, {65, 1, 129}},
        {"run wraps past the end", {63, 127, 191, 0, 1, 64}, {63, 127}},
        {"erased absent and zero", {5, 6}, {7, 0, 69, 5, 5}},
        {"outgrows the table", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleIndex<Item> index;
        std::map<WorldHandle, Item*> model;
        std::vector<Item> items(400);
        std::vector<WorldHandle> add = c.add;
        if (add.empty())
            for (WorldHandle h = 1; h <= 300; ++h) add.push_back(h * 7);
        for (size_t i = 0; i < add.size(); ++i) {
            items[i].handle = add[i];
            index.Insert(add[i], &items[i]);
            if (add[i] != 0) model[add[i]] = &items[i];
            ExpectSame(index, model, 2200);
        }
        for (WorldHandle h : c.erase) {
            index.Erase(h);
            model.erase(h);
            ExpectSame(index, model, 2200);
        }
    }
}

TEST(HandleIndexTest, LongChurnOfGrowingHandlesMatchesAMap) {
    // As in a store: handles only grow, about a hundred live at once, people leave at random.
    std::mt19937 random(7);
    HandleIndex<Item> index;
    std::map<WorldHandle, Item*> model;
    std::vector<std::unique_ptr<Item>> owned;
    WorldHandle next = 1;
    for (int step = 0; step < 20000; ++step) {
        if (model.size() < 100 || random() % 2 == 0) {
            owned.push_back(std::make_unique<Item>(Item{next}));
            index.Insert(next, owned.back().get());
            model[next] = owned.back().get();
            ++next;
        } else {
            auto it = model.begin();
            std::advance(it, static_cast<long>(random() % model.size()));
            index.Erase(it->first);
            model.erase(it);
        }
        if (step % 997 == 0) ExpectSame(index, model, next);
    }
    ExpectSame(index, model, next);
    index.Clear();
    EXPECT_EQ(index.Find(model.begin()->first), nullptr);
}

}  // namespace
}  // namespace game::test
