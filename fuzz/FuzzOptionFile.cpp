// The option-file reader of optimised images (".opt"): any bytes either load into tables whose
// every block slot and sprite can be asked for, or fail with a framework error.

#include "FuzzTarget.h"
#include "OptWriter.h"
#include "core/Exception.h"
#include "resources/Image.h"

using tfw::ByteArray;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tfw::Image image;
    try {
        image.LoadOptimize(ByteArray::CopyOf(std::span<const uint8_t>(data, size)), {});
    } catch (const tfw::Exception&) {
        return 0;
    }
    try {
        for (int32_t by = 0; by < std::min(image.optimizeHeightNum_, 16); ++by) {
            for (int32_t bx = 0; bx < std::min(image.optimizeWidthNum_, 16); ++bx) {
                for (int32_t pass = 0; pass < std::min(image.optimizePass_, 8); ++pass)
                    image.GetOptimize(bx, by, pass);
            }
        }
    } catch (const tfw::Exception&) {
        fuzz::Violation("a loaded block slot cannot be read");
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    opt::BlockFile blocks{16, 8, 2, 3, {}};
    blocks.blocks.resize(6);
    blocks.blocks[0] = {{-1, 0, 0, 0, 0, 16, 8}, {-1, 2, 3, 16, 0, 4, 4}};
    blocks.blocks[5] = {{-1, 1, 1, 300, 0, 16, 16}};
    blocks.blocks[3] = {{200, 0, 0, 0, 0, 8, 8}};
    std::vector<opt::Sprite> sprites(2);
    sprites[0] = {0, 0, 8, 8, {{-1, 0, 0, 0, 0, 8, 8}}};
    sprites[1] = {8, 0, 40, 200, {{-1, 1, 2, 8, 0, 4, 4}, {3, 0, 0, 500, 2, 6, 6}}};
    return {opt::WriteBlocks(blocks), opt::WriteSprites(sprites), opt::WriteBlocks({4, 4, 0, 0, {}})};
}
