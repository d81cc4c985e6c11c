#pragma once
// The sprite-set writer: sets described by key records (or by a small text recipe) become set
// files of version 0 or 1. A record that the chosen version cannot hold is refused rather than
// changed, and every file is read back through the framework's own reader before it is handed
// out, so what the writer accepts is what the game loads.
//
// Recipe text, one statement a line ("#" starts a comment):
//   version 0|1            (default 1)
//   frames N
//   layer                  starts the next layer
//   key FRAME WHAT [at X Y] [src U V] [size W H] [flip u|v|uv] [blend 0..3] [color AARRGGBB]
// WHAT is "img N" (an image number), none, frect, rect, line, hideline, hiderect, or "tex N"
// for any other SP_TEX_ID.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tfw {
class Seb;
}

namespace sebwriter {

class SebError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One key record as it is meant to be drawn.
struct Key {
    int32_t frame = 0;
    int32_t tex = 0;  ///< image number, or a TEXID_ kind below 0
    int32_t u = 0, v = 0, w = 0, h = 0;
    int32_t x = 0, y = 0;
    bool flipU = false, flipV = false;
    int32_t blend = 0;
    uint32_t color = 0xFFFFFFFFu;  ///< ARGB
};

struct SetSpec {
    int32_t version = 1;
    int32_t frames = 0;
    std::vector<std::vector<Key>> layers;
};

/// The set file. SebError for a record the version cannot hold, key frames that do not ascend
/// within a layer, values outside 16 bits, or a set the reader refuses.
std::vector<uint8_t> Write(const SetSpec& set);
/// The recipe text as a set. SebError with the line number for bad text.
SetSpec ParseRecipe(const std::string& text);
/// A loaded set as text: its counts, every stored record decoded, the rectangles.
std::string Dump(const tfw::Seb& seb);

/// `arcade-seb write RECIPE OUT` and `arcade-seb dump FILE`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sebwriter
