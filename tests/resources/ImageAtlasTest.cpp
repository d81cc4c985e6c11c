// Atlases: where the packer puts images (skyline, freed places, hints), the sort for packing,
// overflow into the next atlas, and pixels going in and coming back out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestImages.h"
#include "resources/ImageAtlas.h"

using tfw::Image;
using tfw::ImageAtlas;
using tfw::ImageAtlasManager;
using tfw::String;

namespace {

class AtlasTest : public imagetest::ImageTest {
protected:
    /// A blank image of a size, filled with one colour, marked for atlas 0.
    std::unique_ptr<Image> Make(int32_t w, int32_t h, int32_t argb = static_cast<int32_t>(0xFF336699u)) {
        auto image = Image::CreateImage(w, h, Image::Format::ARGB32, Image::Filter::Default);
        image->Clear(argb);
        image->imageAtlasId_ = 0;
        return image;
    }
    std::unique_ptr<ImageAtlas> atlas_ =
        ImageAtlas::CreateImageAtlas(0, 512, 512, Image::Format::Default, Image::Filter::Default);
};

struct Place {
    int32_t x, y;
};

}  // namespace

TEST_F(AtlasTest, SkylinePlacesImagesWithAPixelBetween) {
    std::vector<std::unique_ptr<Image>> images;
    std::vector<Place> got;
    for (int i = 0; i < 6; ++i) {
        images.push_back(Make(100, 50));
        const tfw::ImageAtlasRegion* r = atlas_->ImageToAtlas(images.back().get());
        ASSERT_TRUE(r->IsValid());
        got.push_back({r->X, r->Y});
        if (i == 0) {
            // The skyline after the first image: columns 100.. on row 0 first, then (0, 51).
            const auto& map = atlas_->HeightMap();
            EXPECT_EQ(map[0].X, 100);
            EXPECT_EQ(map[411].X, 511);
            EXPECT_EQ(map[412].X, 0);
            EXPECT_EQ(map[412].Y, 51);
        }
    }
    const Place want[] = {{0, 0}, {101, 0}, {202, 0}, {303, 0}, {404, 0}, {0, 51}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
    }
    // Packed images give up their own texture; the atlas holds their pixels.
    EXPECT_EQ(images[1]->GetImage(), nullptr);
    EXPECT_EQ(atlas_->GetImage()->GetPixel(101, 0),
              (tfw::Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    EXPECT_EQ(atlas_->GetImage()->GetPixel(100, 0).a, 0);
    // Keys of equal value: a 2-high image at (0, 0) puts (0, 3) and (300, 0) both on key 300.
    auto other = ImageAtlas::CreateImageAtlas(1, 512, 512, Image::Format::Default, Image::Filter::Default);
    auto flat = Make(2, 2);
    other->ImageToAtlas(flat.get());
    const auto& map = other->HeightMap();
    int found = 0;
    for (const auto& p : map)
        if (p.Y * 100 + p.X == 300) ++found;
    EXPECT_EQ(found, 2);
}

TEST_F(AtlasTest, FreedPlacesAreReusedWhenTheyFitAlmostExactly) {
    auto first = Make(30, 30);
    auto neighbour = Make(30, 30);
    atlas_->ImageToAtlas(first.get());
    atlas_->ImageToAtlas(neighbour.get());
    atlas_->AtlasToImage(first.get());  // its pixels come back; its place is freed
    ASSERT_NE(first->GetImage(), nullptr);
    EXPECT_EQ(first->GetPixel(0, 0), (tfw::Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    EXPECT_EQ(first->atlasRegion_, nullptr);
    EXPECT_EQ(first->imageAtlasId_, -1);
    EXPECT_EQ(atlas_->Spaces().size(), 1u);
    EXPECT_EQ(atlas_->GetImage()->GetPixel(0, 0).a, 0);  // cleared

    struct Case {
        int32_t w, h;
        bool takesPlace;
    } cases[] = {{28, 28, true}, {30, 10, true}, {27, 28, false}};
    for (const Case& c : cases) {
        auto box = ImageAtlas::CreateImageAtlas(2, 512, 512, Image::Format::Default, Image::Filter::Default);
        auto a = Make(30, 30);
        auto b = Make(30, 30);
        box->ImageToAtlas(a.get());
        box->ImageToAtlas(b.get());
        box->RemoveAtlas(a.get());
        auto probe = Make(c.w, c.h);
        const tfw::ImageAtlasRegion* r = box->ImageToAtlas(probe.get());
        EXPECT_EQ(r->X == 0 && r->Y == 0, c.takesPlace) << c.w << "x" << c.h;
        EXPECT_EQ(box->Spaces().empty(), c.takesPlace) << c.w << "x" << c.h;
    }
}

TEST_F(AtlasTest, HintsReservePlacesAndSortKeysOrderTheSet) {
    atlas_->SetHint(String("2\n0,40\n1,40\n2\nhero,5,6,8,8\nskip,-1,0,4,4\n"));
    auto hero = Make(8, 8);
    hero->SetName(String("hero"));
    auto skip = Make(4, 4);
    skip->SetName(String("skip"));
    auto plain = Make(8, 8);
    const auto* h = atlas_->ImageToAtlas(hero.get());
    EXPECT_TRUE(h->IsValid());
    EXPECT_TRUE(h->Hint);
    EXPECT_EQ(h->X, 5);
    const auto* s = atlas_->ImageToAtlas(skip.get());
    EXPECT_FALSE(s->IsValid());
    EXPECT_NE(skip->GetImage(), nullptr);  // drawn from its own texture
    // The hint skyline puts the first column at row 40, clear of the place reserved at (5, 6).
    const auto* p = atlas_->ImageToAtlas(plain.get());
    EXPECT_EQ(p->X, 0);
    EXPECT_EQ(p->Y, 40);
    // Without the hint skyline the reserved place blocks the top-left corner.
    auto after = Make(8, 8);
    const auto* q = atlas_->ImageToAtlas(after.get());
    EXPECT_EQ(q->Y, 0);
    EXPECT_GE(q->X, 14);
    // A hint text that cannot be read, or with a number outside the atlas, leaves no hints.
    for (const char* bad : {"1\nbad\n", "0\n1\nhero,-2147483648,0,8,8\n", "0\n1\nhero,0,2147483647,8,8\n",
                            "0\n1\nhero,0,0,8,2147483647\n", "1\n0,2147483647\n0\n", "1\n-2147483648,0\n0\n"}) {
        SCOPED_TRACE(bad);
        atlas_->SetHint(String(bad));
        auto again = Make(8, 8);
        again->SetName(String("hero"));
        EXPECT_FALSE(atlas_->ImageToAtlas(again.get())->Hint);
    }

    auto tall = Make(32, 64);
    auto wide = Make(64, 32);
    auto small = Make(16, 16);
    auto none = Make(80, 80);
    none->imageAtlasId_ = -1;
    Image* set[] = {none.get(), small.get(), wide.get(), tall.get()};
    ImageAtlas::SortForAtlas(set);
    EXPECT_EQ(set[0], tall.get());
    EXPECT_EQ(set[1], wide.get());
    EXPECT_EQ(set[2], small.get());
    EXPECT_EQ(set[3], none.get());
}

TEST_F(AtlasTest, SetsOverflowIntoTheNextAtlasAndSingleImagesMakeTheirAtlas) {
    // Three 40 x 40 images in 64 x 64 atlases: one fits each.
    for (int32_t max : {1, 2}) {
        std::vector<std::unique_ptr<Image>> images;
        std::vector<Image*> set;
        for (int i = 0; i < 3; ++i) {
            images.push_back(Make(40, 40));
            set.push_back(images.back().get());
        }
        ImageAtlasManager& man = ImageAtlasManager::GetInstance();
        man.ImageToAtlas(3, max, 64, set, String());
        int32_t inFirst = 0, inSecond = 0, refused = 0;
        for (Image* image : set) {
            if (image->atlasRegion_ == nullptr || !image->atlasRegion_->IsValid()) {
                ++refused;
                EXPECT_NE(image->GetImage(), nullptr);
            } else if (image->atlasRegion_->Atlas == man.GetAtlas(3)) {
                ++inFirst;
            } else {
                ++inSecond;
            }
        }
        EXPECT_EQ(inFirst, 1) << "max " << max;
        EXPECT_EQ(inSecond, max == 2 ? 1 : 0) << "max " << max;
        EXPECT_EQ(refused, max == 2 ? 1 : 2) << "max " << max;
        man.Dispose();
    }
    // An id without an atlas gets a 512 x 512 one on the first single packing.
    ImageAtlasManager& man = ImageAtlasManager::GetInstance();
    auto lone = Make(10, 10);
    EXPECT_EQ(lone->SetImageAtlasId(6), Image::Result::Success);
    ASSERT_NE(man.GetAtlas(6), nullptr);
    EXPECT_EQ(man.GetAtlas(6)->GetImage()->GetWidth(), 512);
    EXPECT_EQ(man.GetAtlas(6)->GetImage()->GetName(), String("ImageAtlas6"));
    EXPECT_THROW(man.GetAtlas(99), tfw::IndexOutOfRangeException);
    EXPECT_THROW(lone->Resize(2, 2, 0, 0, 10, 10), tfw::InvalidOperationException);
    // Out again: its pixels come back in a texture of its own.
    EXPECT_EQ(lone->SetImageAtlasId(-1), Image::Result::Success);
    ASSERT_NE(lone->GetImage(), nullptr);
    EXPECT_EQ(lone->GetPixel(9, 9).b, 0x99 / 255.0f);
    // Disposing an image in an atlas frees its place.
    auto gone = Make(10, 10);
    gone->SetImageAtlasId(6);
    gone->Dispose();
    EXPECT_EQ(man.GetAtlas(6)->RegionCount(), 0);
}
