/*
 * Checks path clean-up with tables of inputs and expected results, then the reference count that
 * guards shared objects. The path helpers are static calls on strings and need no set-up, while
 * the count's tests use the shared fixture because they read the engine's log.
 */
#include "online/PathUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "OnlineFixture.h"
#include "core/Exception.h"
#include "online/RefCountObject.h"

namespace onlinetest {
namespace {

using online::PathUtil;
using tfw::String;

TEST(PathUtil, UnifiesCombinesAndTests) {
    struct Case {
        const char* path;
        const char* unified;
        const char* noLower;
    };
    // Backslashes become slashes and those at either end are dropped, but doubled ones inside
    // stay.
    const Case cases[] = {
        {"\\A\\B\\", "a/b", "A/B"}, {"//Res/Ui//", "res/ui", "Res/Ui"}, {"", "", ""}, {"///", "", ""},
        {"a\\\\b", "a//b", "a//b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathUtil::UnifyPath(c.path), c.unified) << c.path;
        EXPECT_EQ(PathUtil::UnifyPathNoLower(c.path), c.noLower) << c.path;
    }
    const std::vector<String> ab = {"a/", "b"};
    EXPECT_EQ(PathUtil::CombinePath(ab), "a//b");
    // A null part counts as an empty one here, which leaves two slashes in a row.
    const std::vector<String> mixed = {"UI", String(), "Icon.PNG"};
    EXPECT_EQ(PathUtil::CombinePath(mixed), "ui//icon.png");
    EXPECT_EQ(PathUtil::CombinePath({}), "");

    EXPECT_TRUE(PathUtil::IsFileInPath("abc/def", "ab"));
    EXPECT_TRUE(PathUtil::IsFileInPath("\\UI\\Icon", "ui/"));
    EXPECT_FALSE(PathUtil::IsFileInPath("ui", "ui/icon"));

    EXPECT_EQ(PathUtil::RemoveLocalFlag("x/Resources/y"), "x/y");
    // The folder name is cut in any case and wherever it occurs, even at the end of "myresources".
    EXPECT_EQ(PathUtil::RemoveLocalFlag("Resources\\a\\myresources/b"), "a/myb");
    // Null is refused, unlike the empty string above.
    EXPECT_THROW(PathUtil::UnifyPath(String()), tfw::NullReferenceException);
}

TEST(PathUtil, PathsInAFolder) {
    struct Case {
        const char* path;
        const char* root;
        bool keepExtension;
        const char* result;
    };
    // Only the last extension goes, and a dot in a folder's name isn't one. A path outside the
    // root is kept whole.
    const Case cases[] = {
        {"Resources/UI/Icon.PNG", "resources", false, "ui/icon"},
        {"Resources/UI/Icon.PNG", "resources", true, "ui/icon.png"},
        {"Other/Icon.tar.gz", "resources", false, "other/icon.tar"},
        {"Icon.png", "", false, "icon"},
        {"resources", "resources", false, ""},
        {"resources", "resources", true, ""},
        {"res/a.b/c", "res", false, "a.b/c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathUtil::GetPathInFolder(c.path, c.root, c.keepExtension), c.result) << c.path;
    }
}

class Counted : public online::RefCountObject {};

class RefCountObjectTest : public OnlineTest {};

TEST_F(RefCountObjectTest, ReleasingBelowZeroIsRefusedAndDeletingAReferencedObjectIsLogged) {
    LogCapture log;
    {
        // The inner block ends the object's life before the log is read.
        Counted c;
        c.AddRef();
        c.AddRef();
        c.ReleaseRef();
        EXPECT_EQ(c.RefCount(), 1);
        c.ReleaseRef();
        try {
            c.ReleaseRef();
            FAIL() << "released below zero";
        } catch (const online::AssertExpeption& e) {
            EXPECT_EQ(e.Message(), "mRefCount > 0");
        }
        // The refused release must leave the count at zero.
        EXPECT_EQ(c.RefCount(), 0);
    }
    EXPECT_TRUE(log.With("Deleting referenced object").empty());
    {
        Counted c;
        // Never released, so the object dies with a count of one.
        c.AddRef();
    }
    EXPECT_EQ(log.With("[Error]  Deleting referenced object").size(), 1u);
}

}  // namespace
}  // namespace onlinetest
