/*
 * Pins the bytes a Property turns into, and how it loads, copies and fails. A form is a big-endian
 * int with the number of sections, then for each section its type number, an item count and the
 * items. Hex constants and small builders supply forms and objects, and the tests save, load and
 * compare either the bytes or the slots. Several tests load the same form both from a byte array
 * and through a ByteOnlyInputStream, since the two paths must agree.
 */
#include "core/Property.h"

#include <gtest/gtest.h>

#include "TestStreams.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"

using namespace tfw;
using tfw::test::ByteOnlyInputStream;
using tfw::test::Hex;

namespace {

// Five sections, then the pairs of type 0 to 4 and a zero count: 11 ints of 4 bytes, 44 bytes in
// all.
const char* kEmptyForm =
    "00000005 00000000 00000000 00000001 00000000 00000002 00000000 00000003 00000000 00000004 00000000";
const char* kIntsOneForm =
    "00000005 00000000 00000000 00000001 00000001 00000001 00000002 00000000 00000003 00000000 00000004 "
    "00000000";
const char* kChildForm =  // a property with ints = {2}: 48 bytes
    "00000005 00000000 00000000 00000001 00000001 00000002 00000002 00000000 00000003 00000000 00000004 "
    "00000000";

Property WithInts(std::vector<int32_t> ints) {
    Property p;
    p.ints = std::move(ints);
    return p;
}

// The braced lists at the call sites copy each Property into the vector; the loop then moves those
// copies into children that the result owns.
Property::Children Kids(std::vector<Property> props) {
    Property::Children c;
    for (auto& p : props)
        c.push_back(std::make_unique<Property>(std::move(p)));
    return c;
}

// One item in each of the five slots, with values that expose the encoding: -1 becomes FFFFFFFF,
// and the accented letter becomes the two UTF-8 bytes C3 A9, so its stored length is 2.
Property Everything() {
    Property p;
    p.pros = Kids({WithInts({2})});
    p.ints = std::vector<int32_t>{-1};
    p.lngs = std::vector<int64_t>{1};
    p.strs = std::vector<String>{u"\u00e9"};
    p.bins = std::vector<ByteArray>{ByteArray{0xAB}};
    return p;
}

// The form of a property whose only child slot holds one child nested `depth` levels deep.
ByteArray Nested(int depth) {
    // Built from the inside out, starting with the empty property. Each round wraps 48 more bytes
    // around the form: depth 0 gives 44 bytes, depth 1 gives 92.
    ByteArray form = Hex(kEmptyForm);
    for (int i = 0; i < depth; ++i) {
        ByteArrayOutputStream out;
        // Five sections, type 0, one child, then the byte length of that child's form.
        for (int32_t v : {5, 0, 1, form.Size()})
            StreamUtil::WriteInt(out, v);
        out.Write(form);
        // Sections 1 to 4 must follow with a zero count, because the header above announced five.
        for (int32_t t = 1; t < 5; ++t) {
            StreamUtil::WriteInt(out, t);
            StreamUtil::WriteInt(out, 0);
        }
        form = out.ToByteArray();
    }
    return form;
}

}  // namespace

TEST(PropertyTest, ByteFormsAreExact) {
    struct Case {
        const char* name;
        Property property;
        std::string hex;
    };
    Property binaries;
    // A null array is stored as length -1 and an empty one as length 0, so the form keeps them
    // apart.
    binaries.bins = std::vector<ByteArray>{ByteArray(), ByteArray::New(0)};
    Property emptyString;
    emptyString.strs = std::vector<String>{""};
    Case cases[] = {
        {"empty", Property(), kEmptyForm},
        {"ints {1}", WithInts({1}), kIntsOneForm},
        {"null and empty byte arrays", std::move(binaries),
         "00000005 00000000 00000000 00000001 00000000 00000002 00000000 00000003 00000000 "
         "00000004 00000002 FFFFFFFF 00000000"},
        {"empty string", std::move(emptyString),
         "00000005 00000000 00000000 00000001 00000000 00000002 00000000 00000003 00000001 00000000 "
         "00000004 00000000"},
        {"every type", Everything(),
         std::string("00000005 00000000 00000001 00000030 ") + kChildForm +
             "00000001 00000001 FFFFFFFF  00000002 00000001 0000000000000001  00000003 00000001 00000002 C3A9"
             "00000004 00000001 00000001 AB"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray form = c.property.ToByteArray();
        EXPECT_EQ(form, Hex(c.hex));
        test::ByteOnlyOutputStream generic;
        c.property.ToByteArray(generic);
        EXPECT_EQ(generic.bytes, form);

        Property back;
        // The round trip is judged by bytes because an absent slot and an empty array both write a
        // zero count; the form cannot tell which one the saved object had.
        back.Load(form);
        EXPECT_EQ(back.ToByteArray(), form);
        // Every slot comes back present: an absent one as an empty array.
        EXPECT_TRUE(back.pros && back.ints && back.lngs && back.strs && back.bins);
    }
    EXPECT_EQ(Property::GetTypeNum(), 5);
    EXPECT_EQ(Property().ToByteArray().Size(), 44);
}

TEST(PropertyTest, PresetArraysKeepTheirLength) {
    ByteArray form = Hex(kIntsOneForm);
    struct Case {
        std::optional<std::vector<int32_t>> preset;
        std::vector<int32_t> loaded;
    };
    // The stored section holds the single int 1. A preset of three takes it at index 0 and keeps 8
    // and 9, an empty preset takes nothing, and an absent slot gets its length from the form.
    const Case cases[] = {
        {std::vector<int32_t>{7, 8, 9}, {1, 8, 9}}, {std::vector<int32_t>{}, {}}, {std::nullopt, {1}}};
    for (const auto& c : cases) {
        Property p;
        p.ints = c.preset;
        p.Load(form);
        EXPECT_EQ(p.ints, c.loaded);
    }
}

TEST(PropertyTest, ExtraStoredChildIsReadAndDropped) {
    Property saved = WithInts({42});
    saved.pros = Kids({WithInts({1}), WithInts({2})});
    Property target;
    // There is room for one child while the form holds two. The second must still be consumed, or
    // the ints section behind it would be read from the wrong position and not give 42.
    target.pros = Kids({WithInts({9, 9})});
    target.Load(saved.ToByteArray());
    ASSERT_EQ(target.Size(Property::TYPE_PROPERTY), 1);
    // The child was loaded over a copy of the preset child, keeping its length.
    EXPECT_EQ((*target.pros)[0]->ints, (std::vector<int32_t>{1, 9}));
    EXPECT_EQ(target.ints, std::vector<int32_t>{42});
}

TEST(PropertyTest, ThreeLevelTreeRoundTrips) {
    Property leaf = Everything();
    Property mid;
    mid.pros = Kids({Property(leaf), Property(leaf)});
    mid.strs = std::vector<String>{u"日本語", u""};
    Property root;
    root.pros = Kids({std::move(mid), Property()});
    root.lngs = std::vector<int64_t>{INT64_MIN, INT64_MAX};
    root.bins = std::vector<ByteArray>{ByteArray(), ByteArray{1, 2, 3}};
    ByteArray form = root.ToByteArray();

    // A loaded object serves as the reference instead of root, because loading fills in the slots
    // that root leaves absent.
    Property once;
    once.Load(form);
    EXPECT_EQ(once.ToByteArray(), form);
    for (bool generic : {false, true}) {
        Property back;
        if (generic) {
            ByteOnlyInputStream in(form);
            back.Load(in);
        } else {
            back.Load(form);
        }
        EXPECT_TRUE(back == once);
        // Follows child 0 (mid), then its child 1 (the second leaf copy), down to that leaf's
        // string.
        EXPECT_EQ((*(*(*back.pros)[0]->pros)[1]->strs)[0], String(u"\u00e9"));
    }
}

TEST(PropertyTest, CopiesAreDeep) {
    Property source = Everything();
    source.pros->push_back(nullptr);
    source.bins->push_back(ByteArray());
    Property copy(source);
    ASSERT_EQ(copy.Size(Property::TYPE_PROPERTY), 2);
    EXPECT_TRUE(*(*copy.pros)[1] == Property()) << "a null child becomes an empty property";
    EXPECT_TRUE((*copy.bins)[1].IsNull());
    (*(*copy.pros)[0]->ints)[0] = 77;
    (*copy.bins)[0][0] = 0;
    // Both writes above went through the copy. The source still holding 2 and 0xAB shows that
    // neither the child object nor the byte buffer is shared.
    EXPECT_EQ((*(*source.pros)[0]->ints)[0], 2);
    EXPECT_EQ((*source.bins)[0][0], 0xAB);
    // The cast selects the constructor that takes a pointer; a null one gives an empty property.
    EXPECT_TRUE(Property(static_cast<const Property*>(nullptr)) == Property());

    Property viaSetData;
    viaSetData.SetData(*source.pros);
    viaSetData.SetData(std::vector<int64_t>{5});
    // An empty optional leaves the slot absent instead of creating an empty array.
    viaSetData.SetData(std::optional<std::vector<int32_t>>());
    EXPECT_EQ(viaSetData.Size(Property::TYPE_PROPERTY), 2);
    EXPECT_EQ(viaSetData.Size(Property::TYPE_LONG), 1);
    EXPECT_FALSE(viaSetData.ints.has_value());
    // Type numbers outside 0 to 4 have size 0 and raise no error.
    EXPECT_EQ(viaSetData.Size(7), 0);
    EXPECT_EQ(viaSetData.Size(-1), 0);
}

TEST(PropertyTest, EmptyPositionsCannotBeWritten) {
    Property child;
    child.pros.emplace();
    child.pros->push_back(nullptr);
    // Copying turns a null child into an empty property, but writing one throws. A null byte array
    // differs from both, since it has a stored form of its own.
    EXPECT_THROW(child.ToByteArray(), NullReferenceException);
    Property str;
    str.strs = std::vector<String>{"a", String()};
    ByteArrayOutputStream out;
    // The first string alone could be written, so an empty stream afterwards means the whole list
    // is checked before output starts.
    EXPECT_THROW(str.ToByteArray(out), NullReferenceException);
    EXPECT_EQ(out.Size(), 0) << "nothing is written before the check";
}

TEST(PropertyTest, EveryTruncationIsAnEof) {
    ByteArray form = Everything().ToByteArray();
    for (int32_t n = 0; n < form.Size(); ++n) {
        SCOPED_TRACE(n);
        // The full form has 119 bytes, so the cuts run from 0 to 118. At 0 the cut has to be an
        // empty array and not a null one, which would raise ArgumentNullException instead.
        ByteArray cut = ByteArray::CopyOf(form.Span().first(static_cast<size_t>(n)));
        Property p;
        EXPECT_THROW(p.Load(cut), EOFException);
        ByteOnlyInputStream slow(cut);
        Property q;
        EXPECT_THROW(q.Load(slow), EOFException);
    }
}

TEST(PropertyTest, PartialLoadKeepsTheSectionsBefore) {
    ByteArray form = Everything().ToByteArray();
    Property p;
    // Cutting 3 of the 119 bytes ends the form at 116, inside the length field of the only byte
    // array (bytes 114 to 117). Sections 0 to 3 are complete by then and stay loaded.
    EXPECT_THROW(p.Load(ByteArray::CopyOf(form.Span().first(static_cast<size_t>(form.Size() - 3)))),
                 EOFException);
    EXPECT_EQ(p.Size(Property::TYPE_PROPERTY), 1);
    EXPECT_EQ(p.ints, std::vector<int32_t>{-1});
    EXPECT_EQ(p.strs, std::vector<String>{u"\u00e9"});
}

TEST(PropertyTest, BadFormsGiveClearErrors) {
    // Prefixes a section count of 1, so each case spells out just one section.
    auto form = [](const std::string& section) { return Hex("00000001 " + section); };
    struct Case {
        const char* name;
        std::string section;
        enum { kEof, kFormat, kFine } expect;
    };
    // Counts and lengths near 2^31 with few bytes behind them must end in EOFException, not in an
    // allocation failure. For byte arrays -1 means null, so -2 is the first illegal length.
    // Section 9 announces three items but has none, and still loads, so its items are not read.
    const Case cases[] = {
        {"hostile int count", "00000001 7FFFFFFF 00000001", Case::kEof},
        {"hostile long count", "00000002 7FFFFFFF 00000001", Case::kEof},
        {"hostile string count", "00000003 7FFFFFFF 00000000", Case::kEof},
        {"hostile binary count", "00000004 7FFFFFFF FFFFFFFF", Case::kEof},
        {"hostile child count", "00000000 7FFFFFFF 00000000", Case::kEof},
        {"hostile child length", "00000000 00000001 7FFFFFF0 00000005", Case::kEof},
        {"hostile string length", "00000003 00000001 7FFFFFF0 41", Case::kEof},
        {"negative count", "00000001 FFFFFFFF", Case::kFormat},
        {"null string", "00000003 00000001 FFFFFFFF", Case::kFormat},
        {"null child", "00000000 00000001 FFFFFFFF", Case::kFormat},
        {"negative binary length", "00000004 00000001 FFFFFFFE", Case::kFormat},
        {"unknown section", "00000009 00000003", Case::kFine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool generic : {false, true}) {
            Property p;
            auto load = [&] {
                if (!generic) return p.Load(form(c.section));
                ByteOnlyInputStream in(form(c.section));
                p.Load(in);
            };
            if (c.expect == Case::kEof)
                EXPECT_THROW(load(), EOFException);
            else if (c.expect == Case::kFormat)
                EXPECT_THROW(load(), FormatException);
            else
                EXPECT_NO_THROW(load());
        }
    }
    // A preset array reads nothing for a negative count, as it reads nothing beyond its items.
    Property preset = WithInts({3});
    EXPECT_NO_THROW(preset.Load(form("00000001 FFFFFFFF")));
    EXPECT_EQ(preset.ints, std::vector<int32_t>{3});
    EXPECT_THROW(preset.Load(ByteArray()), ArgumentNullException);
}

TEST(PropertyTest, NestingIsBounded) {
    Property ok;
    // The limit counts the levels below the outermost property: exactly kMaxDepth loads, and one
    // level more is a FormatException.
    ok.Load(Nested(Property::kMaxDepth));
    Property tooDeep;
    EXPECT_THROW(tooDeep.Load(Nested(Property::kMaxDepth + 1)), FormatException);
}
