// Option files of optimised images and the piece lookups of the drawing engine.
#include <algorithm>

#include "core/ByteArrayInputStream.h"
#include "core/DataInputStream.h"
#include "core/Exception.h"
#include "resources/Image.h"

namespace tfw {

namespace {

using Record = std::array<int32_t, 7>;

// ReadByte is signed, so a stored 128 to 255 arrives negative and is refused; counts run from 0 to
// 127.
int32_t Count(DataInputStream& in, const char* what) {
    const int32_t n = in.ReadByte();
    if (n < 0) throw FormatException(String("option file: ") + what + " of 128 or more");
    return n;
}

Record ReadRecord(DataInputStream& in) {
    Record r{};
    for (int32_t& v : r)
        v = in.ReadShort();
    return r;
}

// Tells whether a record fits in seven bytes, the first value signed and the other six unsigned.
// {-5, 200, 0, 0, 16, 16, 0} fits; a first value of 128 or a later one of 256 sends the whole
// record to the 16-bit table.
bool Compact(const Record& r) {
    if (r[0] < -128 || r[0] > 127) return false;
    return std::all_of(r.begin() + 1, r.end(), [](int32_t v) { return v >= 0 && v <= 255; });
}

template <class T>
const T& Checked(const std::vector<T>& table, size_t at) {
    if (at >= table.size()) throw IndexOutOfRangeException("option table index out of range");
    return table[at];
}

}  // namespace

void Image::LoadOptimize(const ByteArray& data, std::span<Image* const> images) {
    if (data.IsNull()) return;
    ByteArrayInputStream stream(data.Span());
    // Closes the stream on every way out, also when the load throws.
    struct Closer {
        ByteArrayInputStream& s;
        ~Closer() { s.Close(); }
    } closer{stream};
    LoadOptimize(stream, images);
}

// Reads one of two layouts, told apart by the first byte: -1 starts a sprite list, anything else
// is the block width of a grid. Both fill `entries` with one piece list per sprite or block. The
// pieces are then split into a byte table and a 16-bit table, with one access code each for
// GetOptimize to decode. The codes can't be placed while reading, because the slot stride is the
// largest piece count of the file.
void Image::LoadOptimize(InputStream& stream, std::span<Image* const> images) {
    DataInputStream in(stream);
    images_.assign(images.begin(), images.end());
    optimizeSeb_.reset();

    // Each slot's record, in reading order; placed into the tables at the end.
    std::vector<std::vector<Record>> entries;
    const int8_t first = in.ReadByte();
    int32_t pass = 1;
    if (first == -1) {
        optimizeBlockWidth_ = -1;
        optimizeBlockHeight_ = -1;
        const int32_t sprites = Count(in, "sprite count");
        std::vector<int8_t> seb(static_cast<size_t>(sprites) * 4);
        std::vector<int16_t> sebEx;
        for (int32_t i = 0; i < sprites; ++i) {
            const int32_t m = Count(in, "piece count");
            int32_t uvwh[4];
            for (int32_t& v : uvwh)
                v = in.ReadByte() & 0xFF;
            int8_t* entry = &seb[static_cast<size_t>(i) * 4];
            // A first byte of 255 marks an extended sprite: its entry holds -1 and the index of
            // its four values in `sebEx`, and GetOptimizeSeb tests the same marker.
            if (uvwh[0] != 255) {
                for (int k = 0; k < 4; ++k)
                    entry[k] = static_cast<int8_t>(uvwh[k]);
            } else {
                const auto index = static_cast<int32_t>(sebEx.size() / 4);
                for (int32_t v : uvwh)
                    sebEx.push_back(static_cast<int16_t>(v));
                entry[0] = static_cast<int8_t>(-1);
                entry[1] = static_cast<int8_t>(index);
                entry[2] = 0;
                entry[3] = 0;
            }
            std::vector<Record>& pieces = entries.emplace_back();
            for (int32_t k = 0; k < m; ++k)
                pieces.push_back(ReadRecord(in));
            pass = std::max(pass, m);
        }
        optimizeSeb_ = std::move(seb);
        if (!sebEx.empty()) optimizeSebEx_ = std::move(sebEx);
    } else {
        // The uint8_t cast keeps widths of 128 to 254 positive: a stored 200 is read as -56 and
        // becomes 200 again.
        optimizeBlockWidth_ = static_cast<int16_t>(static_cast<uint8_t>(first));
        optimizeBlockHeight_ = static_cast<int16_t>(in.ReadByte() & 0xFF);
        const int32_t across = Count(in, "blocks across");
        const int32_t down = Count(in, "blocks down");
        optimizeWidthNum_ = across;
        optimizeHeightNum_ = down;
        for (int32_t b = 0; b < across * down; ++b) {
            const int32_t m = Count(in, "piece count");
            std::vector<Record>& pieces = entries.emplace_back();
            for (int32_t k = 0; k < m; ++k)
                pieces.push_back(ReadRecord(in));
            pass = std::max(pass, m);
        }
    }
    optimizePass_ = pass;

    std::vector<int8_t> compact;
    std::vector<int16_t> extended;
    // Each entry gets `pass` slots, and -1 marks those without a piece. Piece counts 1, 3 and 2
    // give pass 3 and nine slots; the second entry's last piece goes to slot 1 * 3 + 2 = 5.
    std::vector<int16_t> slots(entries.size() * static_cast<size_t>(pass), int16_t{-1});
    int32_t compactCount = 0;
    int32_t extendedCount = 0;
    int32_t largest = 0;
    for (size_t e = 0; e < entries.size(); ++e) {
        for (size_t k = 0; k < entries[e].size(); ++k) {
            const Record& r = entries[e][k];
            int32_t code;
            if (Compact(r)) {
                for (int32_t v : r)
                    compact.push_back(static_cast<int8_t>(v));
                largest = std::max(largest, compactCount);
                code = compactCount++;
            } else {
                for (int32_t v : r)
                    extended.push_back(static_cast<int16_t>(v));
                if (extendedCount > 0x7FFF) throw FormatException("option file: too many extended pieces");
                largest = std::max(largest, extendedCount);
                // The top bit selects the 16-bit table and the rest is the index in it, so the
                // fourth extended piece gets 0x8003. The two tables are numbered separately.
                code = extendedCount++ | 0x8000;
            }
            if (compactCount > 0x8000) throw FormatException("option file: too many pieces");
            slots[e * static_cast<size_t>(pass) + k] = static_cast<int16_t>(static_cast<uint16_t>(code));
        }
    }
    // A byte per code is enough up to index 126. Bit 7 selects the table there, so extended index
    // 127 would become 0xFF, the same as the -1 of an empty slot.
    if (largest <= 126) {
        std::vector<int8_t> narrow(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            const int16_t code = slots[i];
            if (code == -1) {
                narrow[i] = -1;
            } else {
                const bool ext = (static_cast<uint16_t>(code) & 0x8000u) != 0;
                narrow[i] = static_cast<int8_t>((code & 0x7FFF) | (ext ? 0x80 : 0));
            }
        }
        optimizeAccess_ = std::move(narrow);
        optimizeAccessL_.reset();
    } else {
        optimizeAccessL_ = std::move(slots);
        // GetOptimize tries the byte table first, so one left from an earlier load would hide the
        // new codes.
        optimizeAccess_.reset();
    }
    if (compactCount > 0) optimize_ = std::move(compact);
    if (extendedCount > 0) optimizeEx_ = std::move(extended);
}

// Null means an empty slot or no access table. Slots run by pass, then column, then row: with
// optimizePass_ 3 and optimizeWidthNum_ 4, pass 1 of block (1, 2) is slot 1 + 3 * (1 + 2 * 4) =
// 28. The range check covers just the combined slot, so passIndex must stay below optimizePass_
// and bx below the grid width.
const std::array<int32_t, 7>* Image::GetOptimize(int32_t bx, int32_t by, int32_t passIndex) {
    const int64_t slot = passIndex + int64_t{optimizePass_} * (bx + int64_t{by} * optimizeWidthNum_);
    if (slot < 0) throw IndexOutOfRangeException("option slot out of range");
    if (optimizeAccess_) {
        const int8_t code = Checked(*optimizeAccess_, static_cast<size_t>(slot));
        if (code == -1) return nullptr;
        return &GetOptimize(code);
    }
    if (optimizeAccessL_) {
        const int16_t code = Checked(*optimizeAccessL_, static_cast<size_t>(slot));
        if (code == -1) return nullptr;
        return &GetOptimize(code);
    }
    return nullptr;
}

const std::array<int32_t, 7>& Image::GetOptimize(int8_t access) {
    return GetOptimize((access & 0x80) != 0 ? 1 : 0, access & 0x7F);
}

const std::array<int32_t, 7>& Image::GetOptimize(int16_t access) {
    return GetOptimize((static_cast<uint16_t>(access) & 0x8000u) != 0 ? 1 : 0, access & 0x7FFF);
}

// The overloads share one member buffer, so the next lookup on this image overwrites the result;
// copy it to keep two pieces at once.
const std::array<int32_t, 7>& Image::GetOptimize(int32_t type, int32_t index) {
    auto& r = getOptimize_result;
    if (index < 0) throw IndexOutOfRangeException("negative piece index");
    const size_t base = static_cast<size_t>(index) * 7;
    if (type != 0) {
        if (!optimizeEx_) throw IndexOutOfRangeException("no extended piece table");
        for (size_t i = 0; i < 7; ++i)
            r[i] = Checked(*optimizeEx_, base + i);
    } else {
        if (!optimize_) throw IndexOutOfRangeException("no piece table");
        r[0] = Checked(*optimize_, base);
        for (size_t i = 1; i < 7; ++i)
            r[i] = static_cast<uint8_t>(Checked(*optimize_, base + i));
    }
    return r;
}

const std::array<int32_t, 4>& Image::GetOptimizeSeb(int32_t index) {
    auto& r = getOptimizeSeb_result;
    if (!optimizeSeb_ || index < 0) throw IndexOutOfRangeException("no such sprite");
    const size_t base = static_cast<size_t>(index) * 4;
    // Without the cast the stored -1 would never equal 255, and extended sprites would be read as
    // plain ones.
    const auto u = static_cast<uint8_t>(Checked(*optimizeSeb_, base));
    if (u == 255) {
        const int32_t k = Checked(*optimizeSeb_, base + 1);
        if (!optimizeSebEx_ || k < 0) throw IndexOutOfRangeException("no such extended sprite");
        for (size_t i = 0; i < 4; ++i)
            r[i] = Checked(*optimizeSebEx_, static_cast<size_t>(k) * 4 + i);
    } else {
        for (size_t i = 0; i < 4; ++i)
            r[i] = static_cast<uint8_t>(Checked(*optimizeSeb_, base + i));
    }
    return r;
}

}  // namespace tfw
