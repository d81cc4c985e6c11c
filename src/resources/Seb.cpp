/*
 * Parses a binary sprite set of layers and keyed records, packs it into compact read-only tables,
 * and answers what a layer shows at a given frame, with positions interpolated between records.
 * _load builds the tables, then ComputeBounds derives the rectangles through the same Lookup that
 * drawing uses. Lookup finds a record, ConvBufferToSprite unpacks it and applies the current
 * mirroring, and Draw renders the result. Copies share the tables, while lookups write into reused
 * buffers or cache slots, so returned pointers and references hold only until a later call reuses
 * them.
 */
#include "resources/Seb.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/DataInputStream.h"
#include "core/Exception.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "resources/Image.h"

namespace tfw {

using ui::Graphics;

namespace {

// Scratch space of this thread: the two neighbour records Lookup interpolates between, the buffers
// behind both GetBoundingRect results and the table used by ThreadLayers. A reference returned by
// GetBoundingRect changes with the next call of the same overload on this thread, whichever set
// that call is made on.
thread_local Seb::WorkStaticValue t_work;

String Num(int64_t v) {
    return String(std::to_string(v).c_str());
}

// Source of dataId_. _load adds 1 to the value it fetches, so ids of loaded sets start at 1 and 0
// is free to mean no data, both in a disposed set and in a LocalLayers list.
std::atomic<uint64_t> nextDataId{0};

// The entry asked for last, in plain thread-locals that need no first-use check: sets of one
// layer count come in runs. The table only grows here, which sets them again.
thread_local constinit int32_t t_lastLayers = -1;
thread_local constinit Seb::LocalLayers* t_lastEntry = nullptr;

// The thread's work records and list for sets of `layers` layers (one look at the thread's
// table: every lookup of a map chip asks).
Seb::LocalLayers& ThreadLayers(int32_t layers) {
    if (layers == t_lastLayers) return *t_lastEntry;
    auto& table = t_work.layers_;
    // The layer count itself is the index, so no search is needed: after sets of 3 and 40 layers
    // the table has 41 entries, and the unused ones hold no records.
    if (static_cast<size_t>(layers) >= table.size()) table.resize(static_cast<size_t>(layers) + 1);
    Seb::LocalLayers& entry = table[static_cast<size_t>(layers)];
    if (entry.works.size() != static_cast<size_t>(layers)) {
        entry.works.assign(static_cast<size_t>(layers), Seb::Sprite{});
        entry.results.assign(static_cast<size_t>(layers), nullptr);
        entry.data = 0;
    }
    t_lastLayers = layers;
    t_lastEntry = &entry;
    return entry;
}

// The reader's view of the stream: big-endian numbers and an honest end.
class Reader {
public:
    explicit Reader(InputStream& in) : in_(in), data_(in) {}
    int8_t Byte() { return data_.ReadByte(); }
    int32_t UByte() { return static_cast<uint8_t>(data_.ReadByte()); }
    int16_t Short() { return data_.ReadShort(); }
    int32_t ByteOrEnd() { return data_.Read(); }
    /// Bytes left when the stream knows, else -1.
    int64_t Remaining() { return in_.Remaining(); }

private:
    InputStream& in_;
    DataInputStream data_;
};

// A record that does not fit 8 bytes, or whose first byte would read as the extended mark.
bool FitsCompact(const Seb::Sprite& r) {
    // The compact form has no room for a colour, so a blended record or a drawn shape is refused
    // whatever its size. Position and texture are read back signed, the other four unsigned: a
    // width of 200 fits, an x of 200 does not.
    const int32_t tex = r[Seb::SP_TEX_ID];
    auto signedByte = [](int32_t v) { return v >= -128 && v <= 127; };
    auto unsignedByte = [](int32_t v) { return v >= 0 && v <= 255; };
    return r[Seb::SP_BLEND] == 0 && tex != Seb::TEXID_FRECT && tex != Seb::TEXID_RECT &&
           tex != Seb::TEXID_LINE && tex != Seb::TEXID_HIDELINE && tex != -128 && signedByte(tex) &&
           signedByte(r[Seb::SP_TRANS_X]) && signedByte(r[Seb::SP_TRANS_Y]) && unsignedByte(r[Seb::SP_U]) &&
           unsignedByte(r[Seb::SP_V]) && unsignedByte(r[Seb::SP_W]) && unsignedByte(r[Seb::SP_H]);
}

// Keeps the low 8 bits. A value from 0 to 255 survives if it is read back unsigned: 200 is stored
// as -56 and becomes 200 again through uint8_t.
int8_t Low(int32_t v) {
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu));
}

// Packs blend into the low bits, the V mirror into bit 5 and the U mirror into bit 6, as
// ConvBufferToSprite expects. Version 0 shapes still have raw 16-bit data in the mirror fields.
// Multiples of 32 cannot reach the blend bits, so only mirror bits, which Draw ignores for shapes,
// are affected.
int8_t FlagByte(const Seb::Sprite& r) {
    uint32_t flag = static_cast<uint32_t>(r[Seb::SP_BLEND]) +
                    32u * static_cast<uint32_t>(r[Seb::SP_REVERS_V]) +
                    64u * static_cast<uint32_t>(r[Seb::SP_REVERS_U]);
    return Low(static_cast<int32_t>(flag & 0xFFu));
}

bool FitsShort(int32_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

// Runs the pop of a drawing state also when the draw in between fails.
template <class F>
struct Finally {
    F f;
    // Lets a guard be declared unconditionally at function level. Declared inside an if block, it
    // would run its pop at the end of that block, before the draw it is meant to cover.
    bool on;
    ~Finally() {
        if (on) f();
    }
};
template <class F>
Finally(F, bool) -> Finally<F>;

}  // namespace

Seb::Seb(const ByteArray& data) {
    if (data.IsNull()) throw ArgumentNullException(String("data"));
    _load(data);
}

// Shares the read-only tables and takes the same dataId_, so a list kept by GetSpritesLocal serves
// the original and the copy alike. Mirroring, current frame and cache are not taken over. The
// cache could not simply be copied, because its slots are pointers into the cacheStore_ of the
// other object.
Seb::Seb(const Seb& seb)
    : Object(),
      name_(seb.name_),
      maxFrame_(seb.maxFrame_),
      layerHeads_(seb.layerHeads_),
      spriteFrames_(seb.spriteFrames_),
      spriteBuffer_(seb.spriteBuffer_),
      spritesBufferEx_(seb.spritesBufferEx_),
      boundingRect_(seb.boundingRect_),
      boundingRects_(seb.boundingRects_),
      boundingRectsEx_(seb.boundingRectsEx_),
      manager_(seb.manager_),
      dataId_(seb.dataId_) {}

void Seb::_load(const ByteArray& data) {
    if (data.IsNull()) throw ArgumentNullException(String("data"));
    ByteArrayInputStream in(data.Span());
    _load(in);
}

// Replaces the contents of this set with those of the stream and closes the stream on success and
// on failure. The old data is dropped first and the new tables are built in locals, so a failed
// load leaves the set disposed, not half filled.
void Seb::_load(InputStream& in) {
    struct Closer {
        InputStream& in;
        ~Closer() {
            // A destructor that lets an exception out ends the program, so a failing Close is
            // swallowed here. This also keeps the parse error, if there is one, as the exception
            // the caller sees.
            try {
                in.Close();
            } catch (...) {
            }
        }
    } closer{in};
    Dispose();
    Reader r(in);

    int32_t version = 0;
    int32_t layers = 0;
    int8_t first = r.Byte();
    // A negative first byte is the negated version, followed by a 16-bit layer count. Otherwise
    // the byte is the high half of the layer count and the version is 0: bytes 00 05 mean version
    // 0 with 5 layers, while FF 00 05 means version 1 with 5 layers.
    if (first < 0) {
        version = -first;
        layers = r.Short();
    } else {
        layers = first * 256 + r.UByte();
    }
    int32_t frames = r.Short();
    if (layers < 0) throw FormatException("sprite set: negative layer count " + Num(layers));
    if (frames < 0) throw FormatException("sprite set: negative frame count " + Num(frames));
    // Other versions carry records this reader cannot know the length of.
    if (version > 1) throw FormatException("sprite set: unknown version " + Num(version));
    // ComputeBounds may look up each layer at each frame, so this product limits its work.
    if (int64_t{layers} * frames > MAX_LAYER_FRAMES) {
        throw FormatException("sprite set: " + Num(layers) + " layers of " + Num(frames) +
                              " frames are more than " + Num(MAX_LAYER_FRAMES));
    }
    // Smallest sizes on disk: a version 0 layer has a count and a reserved short, a version 1
    // layer only the count. A version 0 record is ten shorts. The shortest version 1 record is
    // four shorts, the blend byte, width and height: 8 + 1 + 4 = 13.
    const int64_t minLayerBytes = version == 0 ? 4 : 2;
    const int64_t minRecordBytes = version == 0 ? 20 : 13;
    // Checked before the vector is sized, so a wrong count fails early instead of allocating for
    // it. A stream that does not know its length reports -1 and skips the check; the reads
    // themselves then have to notice the end.
    if (r.Remaining() >= 0 && layers * minLayerBytes > r.Remaining()) {
        throw EndOfStreamException("sprite set: " + Num(layers) + " layers do not fit the file");
    }

    std::vector<int32_t> heads(static_cast<size_t>(layers));
    std::vector<int16_t> frameNos;
    std::vector<int8_t> buffer;
    std::vector<int16_t> ex;
    Sprite work{};  // one for the whole file: version 1 inherits what a record leaves out
    int32_t extended = 0;
    for (int32_t layer = 0; layer < layers; ++layer) {
        int32_t count = r.Short();
        if (count < 0) throw FormatException("sprite set: negative record count in layer " + Num(layer));
        if (version == 0) r.Short();  // reserved
        if (r.Remaining() >= 0 && count * minRecordBytes > r.Remaining()) {
            throw EndOfStreamException("sprite set: " + Num(count) + " records of layer " + Num(layer) +
                                       " do not fit the file");
        }
        // A layer stores only where its records start. Its end is the start of the next layer, or
        // the total record count for the last one, so an empty layer has the same head as its
        // successor.
        heads[static_cast<size_t>(layer)] = static_cast<int32_t>(frameNos.size());
        for (int32_t k = 0; k < count; ++k) {
            if (version == 0) {
                for (int32_t f : {SP_FRAME_NO, SP_TEX_ID, SP_U, SP_V, SP_W, SP_H, SP_TRANS_X, SP_TRANS_Y,
                                  SP_REVERS_U, SP_REVERS_V}) {
                    work[static_cast<size_t>(f)] = r.Short();
                }
                work[SP_BLEND] = 0;
                work[SP_COLOR] = -1;
                if (work[SP_TEX_ID] < 0) {
                    // Shapes keep their blend and colour in the two mirror fields.
                    auto ru = static_cast<uint32_t>(work[SP_REVERS_U]) & 0xFFFFu;
                    auto rv = static_cast<uint32_t>(work[SP_REVERS_V]) & 0xFFFFu;
                    // The high byte of the U field selects the blend and its low byte is red; the
                    // V field is green and blue. With U = 0x40FF and V = 0x8000 the blend is 2 and
                    // the colour 0x80FF8000, the alpha being 0x80 because the shape is blended.
                    uint32_t high = ru >> 8;
                    work[SP_BLEND] = high == 0x80 ? 3 : high == 0x40 ? 2 : high == 0x20 ? 1 : 0;
                    uint32_t alpha = work[SP_BLEND] == 0 ? 0xFFu : 0x80u;
                    work[SP_COLOR] = static_cast<int32_t>(alpha << 24 | (ru & 0xFFu) << 16 | rv);
                }
            } else {
                work[SP_FRAME_NO] = r.Short();
                work[SP_TEX_ID] = r.Short();
                work[SP_TRANS_X] = r.Short();
                work[SP_TRANS_Y] = r.Short();
                work[SP_BLEND] = r.ByteOrEnd();
                work[SP_REVERS_U] = 0;
                work[SP_REVERS_V] = 0;
                const int32_t tex = work[SP_TEX_ID];
                // Colour is present only for blended images and for texture ids -2 to -6. Other
                // records keep the colour of the record before, which is why work must not be
                // cleared between records.
                if ((tex >= 0 && work[SP_BLEND] != 0) || (tex <= -2 && tex >= -6)) {
                    uint32_t a = static_cast<uint32_t>(r.UByte()), red = static_cast<uint32_t>(r.UByte()),
                             green = static_cast<uint32_t>(r.UByte()),
                             blue = static_cast<uint32_t>(r.UByte());
                    work[SP_COLOR] = static_cast<int32_t>(a << 24 | red << 16 | green << 8 | blue);
                }
                if (tex >= 0 || tex == TEXID_HIDELINE) {
                    work[SP_U] = r.Short();
                    work[SP_V] = r.Short();
                }
                work[SP_W] = r.Short();
                work[SP_H] = r.Short();
                if (tex >= 0) {
                    int8_t flags = r.Byte();
                    work[SP_REVERS_U] = flags & 1;
                    work[SP_REVERS_V] = (flags >> 1) & 1;
                }
            }
            if (work[SP_BLEND] < 0 || work[SP_BLEND] > 3) {
                throw FormatException("sprite set: blend " + Num(work[SP_BLEND]) + " of record " + Num(k) +
                                      " in layer " + Num(layer) + " is not 0 to 3");
            }
            // Blend 1 at full alpha would be drawn with source 255 and destination 0, which is a
            // plain overwrite. As blend 0 the record can take the compact form if its other values
            // fit.
            if ((static_cast<uint32_t>(work[SP_COLOR]) >> 24) == 0xFFu && work[SP_BLEND] == 1)
                work[SP_BLEND] = 0;

            frameNos.push_back(static_cast<int16_t>(work[SP_FRAME_NO]));
            if (FitsCompact(work)) {
                for (int32_t f : {SP_TEX_ID, SP_TRANS_X, SP_TRANS_Y, SP_U, SP_V, SP_W, SP_H}) {
                    buffer.push_back(Low(work[static_cast<size_t>(f)]));
                }
            } else {
                if (extended == MAX_EXTENDED_RECORDS) {
                    throw FormatException("sprite set: more than " + Num(MAX_EXTENDED_RECORDS) +
                                          " records need the extended form (layer " + Num(layer) + ")");
                }
                // Extended form, also 8 bytes so that record i still starts at i * 8: mark, index
                // into the ex table, four colour bytes, a height byte and the flags. The reader
                // takes the height from the ex table, so that byte only fills the place.
                auto colour = static_cast<uint32_t>(work[SP_COLOR]);
                buffer.push_back(-128);
                // The index is read back as an unsigned byte, so no more than 256 records can be
                // told apart. The limit checked above must not be raised past that.
                buffer.push_back(Low(extended));
                buffer.push_back(Low(static_cast<int32_t>(colour >> 24)));
                buffer.push_back(Low(static_cast<int32_t>(colour >> 16)));
                buffer.push_back(Low(static_cast<int32_t>(colour >> 8)));
                buffer.push_back(Low(static_cast<int32_t>(colour)));
                buffer.push_back(Low(work[SP_H]));
                for (int32_t f : {SP_TEX_ID, SP_TRANS_X, SP_TRANS_Y, SP_U, SP_V, SP_W, SP_H}) {
                    ex.push_back(static_cast<int16_t>(work[static_cast<size_t>(f)]));
                }
                ++extended;
            }
            buffer.push_back(FlagByte(work));
        }
    }

    maxFrame_ = frames;
    layerHeads_ = std::make_shared<const std::vector<int32_t>>(std::move(heads));
    spriteFrames_ = std::make_shared<const std::vector<int16_t>>(std::move(frameNos));
    spriteBuffer_ = std::make_shared<const std::vector<int8_t>>(std::move(buffer));
    if (!ex.empty()) spritesBufferEx_ = std::make_shared<const std::vector<int16_t>>(std::move(ex));
    // Relaxed order is enough: the counter only has to give different numbers and publishes no
    // other data.
    dataId_ = nextDataId.fetch_add(1, std::memory_order_relaxed) + 1;
    // The rectangles are those of the set as written, whatever mirroring it had before.
    const int8_t flip = flip_;
    flip_ = 0;
    try {
        ComputeBounds();
    } catch (...) {
        flip_ = flip;
        // The tables are already in place at this point. Without this a set whose rectangles
        // failed would still answer lookups.
        Dispose();
        throw;
    }
    flip_ = flip;
}

// Computes the rectangle of each frame and of the whole set. It goes through Lookup, so the tables
// must be in place and flip_ must be 0. Interpolated positions count too, not only those of stored
// records.
void Seb::ComputeBounds() {
    std::vector<int8_t> rects(static_cast<size_t>(maxFrame_) * 4);
    std::vector<int16_t> rectsEx;
    int32_t allLeft = 0, allTop = 0, allRight = 0, allBottom = 0;
    // Layer by layer over the frames each one reaches, so empty layers cost nothing.
    struct Box {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool any = false;
    };
    std::vector<Box> boxes(static_cast<size_t>(maxFrame_));
    const std::vector<int32_t>& heads = *layerHeads_;
    const std::vector<int16_t>& frameNos = *spriteFrames_;
    Sprite work{};
    for (size_t layer = 0; layer < heads.size(); ++layer) {
        const int32_t head = heads[layer];
        const int32_t end = layer + 1 < heads.size() ? heads[layer + 1] : static_cast<int32_t>(frameNos.size());
        if (head == end) continue;
        // Frame numbers come from the file and may lie outside 0 to maxFrame_ - 1. Clamping keeps
        // the index into boxes valid.
        const int32_t from = std::max(0, static_cast<int32_t>(frameNos[static_cast<size_t>(head)]));
        const int32_t to = std::min(maxFrame_ - 1, static_cast<int32_t>(frameNos[static_cast<size_t>(end) - 1]));
        for (int32_t f = from; f <= to; ++f) {
            const int32_t* s = Lookup(f, static_cast<int32_t>(layer), work.data());
            if (!s) continue;
            int32_t tex = s[SP_TEX_ID];
            if (tex == TEXID_NONE || tex == TEXID_HIDELINE || tex == TEXID_HIDERECT) continue;
            int32_t x = s[SP_TRANS_X], y = s[SP_TRANS_Y];
            int32_t r = x + s[SP_W], b = y + s[SP_H];
            Box& box = boxes[static_cast<size_t>(f)];
            if (!box.any) {
                box = {x, y, r, b, true};
            } else {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, r), box.bottom = std::max(box.bottom, b);
            }
        }
    }
    for (int32_t f = 0; f < maxFrame_; ++f) {
        const Box& box = boxes[static_cast<size_t>(f)];
        const int32_t left = box.left, top = box.top, right = box.right, bottom = box.bottom;
        int32_t w = right - left, h = bottom - top;
        if (!FitsShort(w) || !FitsShort(h)) {
            throw FormatException("sprite set: the rectangle of frame " + Num(f) + " does not fit 16 bits");
        }
        auto at = static_cast<size_t>(f) * 4;
        int32_t values[4] = {left, top, w, h};
        // -128 in the first byte marks an extended rectangle, so a left edge of exactly -128 has
        // to be extended as well. Unlike in sprite records, width and height are signed bytes
        // here: a width of 200 also needs the extended form.
        bool fits = left != -128;
        for (int32_t v : values)
            fits = fits && v >= -128 && v <= 127;
        if (fits) {
            for (size_t i = 0; i < 4; ++i)
                rects[at + i] = static_cast<int8_t>(values[i]);
        } else {
            int32_t index = static_cast<int32_t>(rectsEx.size() / 4);
            if (index == MAX_EXTENDED_RECTS) {
                throw FormatException("sprite set: more than " + Num(MAX_EXTENDED_RECTS) +
                                      " frames need an extended rectangle (frame " + Num(f) + ")");
            }
            rects[at] = -128;
            // GetBoundingRect reads this index back as a signed byte, so it must stay at or below
            // 127.
            rects[at + 1] = static_cast<int8_t>(index);
            rects[at + 2] = Low(w);
            rects[at + 3] = Low(h);
            for (int32_t v : values)
                rectsEx.push_back(static_cast<int16_t>(v));
        }
        // A frame with nothing visible takes part as 0, 0, 0, 0. If frame 0 spans x from 10 to 20
        // and frame 1 is empty, the set spans 0 to 20.
        if (f == 0) {
            allLeft = left, allTop = top, allRight = right, allBottom = bottom;
        } else {
            allLeft = std::min(allLeft, left), allTop = std::min(allTop, top);
            allRight = std::max(allRight, right), allBottom = std::max(allBottom, bottom);
        }
    }
    int32_t w = allRight - allLeft, h = allBottom - allTop;
    if (!FitsShort(w) || !FitsShort(h))
        throw FormatException("sprite set: its rectangle does not fit 16 bits");
    // Cuts a value to its 16 bits before packing; otherwise the sign bits of a negative top would
    // overwrite left. Left -5, top 0, width 16 and height 16 give 0xFFFB000000100010.
    auto u16 = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
    boundingRect_ =
        maxFrame_ == 0 ? 0
                       : static_cast<int64_t>(u16(allLeft) << 48 | u16(allTop) << 32 | u16(w) << 16 | u16(h));
    boundingRects_ = std::make_shared<const std::vector<int8_t>>(std::move(rects));
    boundingRectsEx_ =
        rectsEx.empty() ? nullptr : std::make_shared<const std::vector<int16_t>>(std::move(rectsEx));
}

// Records ---------------------------------------------------------------------------------------

int32_t Seb::GetLayersNum() const {
    return layerHeads_ ? static_cast<int32_t>(layerHeads_->size()) : 0;
}

void Seb::CheckLookup(int32_t lineNo) const {
    if (!layerHeads_) throw ObjectDisposedException("sprite set [" + name_ + "] is disposed");
    if (lineNo < 0 || lineNo >= GetLayersNum()) {
        throw IndexOutOfRangeException("sprite set [" + name_ + "] has no layer " + Num(lineNo));
    }
}

// Unpacks record `index`, counted over all layers, into the caller's array and mirrors it as flip_
// says. A compact record leaves SP_COLOR as it was in that array; Draw reads no colour for such
// records, since they are neither blended nor drawn shapes.
int32_t* Seb::ConvBufferToSprite(int32_t index, int32_t* sprite) const {
    if (!spriteFrames_) throw ObjectDisposedException("sprite set [" + name_ + "] is disposed");
    const auto i = static_cast<size_t>(index);
    sprite[SP_FRAME_NO] = spriteFrames_->at(i);
    // Only the frame number is read with a range check. This pointer relies on _load adding one
    // frame number and one 8-byte record together.
    const int8_t* b = spriteBuffer_->data() + i * SPBUF_END;
    if (b[0] == -128) {
        auto u8 = [&](int k) { return static_cast<uint32_t>(static_cast<uint8_t>(b[k])); };
        sprite[SP_COLOR] = static_cast<int32_t>(u8(2) << 24 | u8(3) << 16 | u8(4) << 8 | u8(5));
        const int16_t* e = spritesBufferEx_->data() + static_cast<size_t>(u8(1)) * SPBUFEX_END;
        sprite[SP_TEX_ID] = e[SPBUFEX_TEX];
        sprite[SP_TRANS_X] = e[SPBUFEX_X];
        sprite[SP_TRANS_Y] = e[SPBUFEX_Y];
        sprite[SP_U] = e[SPBUFEX_U];
        sprite[SP_V] = e[SPBUFEX_V];
        sprite[SP_W] = e[SPBUFEX_W];
        sprite[SP_H] = e[SPBUFEX_H];
    } else {
        sprite[SP_TEX_ID] = b[SPBUF_TEX];
        sprite[SP_TRANS_X] = b[SPBUF_X];
        sprite[SP_TRANS_Y] = b[SPBUF_Y];
        sprite[SP_U] = static_cast<uint8_t>(b[SPBUF_U]);
        sprite[SP_V] = static_cast<uint8_t>(b[SPBUF_V]);
        sprite[SP_W] = static_cast<uint8_t>(b[SPBUF_W]);
        sprite[SP_H] = static_cast<uint8_t>(b[SPBUF_H]);
    }
    const auto flag = static_cast<uint8_t>(b[SPBUF_FLAG]);
    sprite[SP_BLEND] = flag & 0x0F;
    sprite[SP_REVERS_U] = (flag >> 6) & 1;
    sprite[SP_REVERS_V] = (flag >> 5) & 1;
    if (flip_ & 2) {
        sprite[SP_REVERS_U] = 1 - sprite[SP_REVERS_U];
        if (sprite[SP_TEX_ID] == TEXID_HIDELINE) {
            sprite[SP_TRANS_X] = -sprite[SP_TRANS_X];
            sprite[SP_U] = -sprite[SP_U];
            sprite[SP_W] = -sprite[SP_W];
        } else {
            // Mirrors about x = 0 with the width rounded down to even: x = 3 and w = 4 give -7,
            // and so does w = 5. GetBoundingRect uses the same formula, and the two must stay
            // alike. A TEXID_HIDELINE record has its values negated instead, without a width
            // offset.
            sprite[SP_TRANS_X] = -sprite[SP_TRANS_X] - 2 * (sprite[SP_W] / 2);
        }
    }
    if (flip_ & 1) {
        sprite[SP_REVERS_V] = 1 - sprite[SP_REVERS_V];
        if (sprite[SP_TEX_ID] == TEXID_HIDELINE) {
            sprite[SP_TRANS_Y] = -sprite[SP_TRANS_Y];
            sprite[SP_V] = -sprite[SP_V];
            sprite[SP_H] = -sprite[SP_H];
        } else {
            sprite[SP_TRANS_Y] = -sprite[SP_TRANS_Y] - 2 * (sprite[SP_H] / 2);
        }
    }
    return sprite;
}

// Returns the sprite of one layer at frameNo, or null if the layer is empty or the frame lies
// before its first or after its last record. The result goes into a cache slot if there is a
// cache, otherwise into work. The caller guarantees a loaded set and a valid lineNo, and the
// search relies on ascending frame numbers within a layer.
const int32_t* Seb::Lookup(int32_t frameNo, int32_t lineNo, int32_t* work) {
    int32_t* result = work;
    if (!cache_.empty()) {
        auto& slots = cache_[static_cast<size_t>(lineNo)];
        for (size_t s = 0; s < slots.size(); ++s) {
            int32_t cached = slots[s][SP_FRAME_NO];
            // -1 marks a slot without a valid record, as set by SetCacheSize and Reverse, and ends
            // the search.
            if (cached == -1) break;
            if (cached == frameNo) {
                // Moves the hit to the front and shifts the ones before it back by one: slots 7,
                // 4, 9 become 9, 7, 4 when frame 9 is asked for.
                std::rotate(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(s),
                            slots.begin() + static_cast<std::ptrdiff_t>(s) + 1);
                return slots[0];
            }
        }
        // On a miss the slot at the back comes to the front and receives the record if one is
        // found. A pointer handed out earlier for that slot then shows the new record.
        std::rotate(slots.begin(), slots.end() - 1, slots.end());
        result = slots[0];
    }

    const std::vector<int32_t>& heads = *layerHeads_;
    const std::vector<int16_t>& frames = *spriteFrames_;
    const auto head = heads[static_cast<size_t>(lineNo)];
    const auto end = static_cast<size_t>(lineNo) + 1 < heads.size() ? heads[static_cast<size_t>(lineNo) + 1]
                                                                    : static_cast<int32_t>(frames.size());
    if (head == end) return nullptr;
    auto frameAt = [&](int32_t i) { return static_cast<int32_t>(frames[static_cast<size_t>(i)]); };
    if (frameNo < frameAt(head) || frameNo > frameAt(end - 1)) return nullptr;

    int32_t lo = head, hi = end;
    if (frameNo > 1 && hi - lo > 2) {
        // Narrows down to the first record at or after frameNo. A later record stays inside the
        // window, because it may be the upper neighbour for interpolation. The loop has to stop at
        // two entries: there mid + 1 equals hi and the window would no longer shrink.
        while (hi - lo > 2) {
            int32_t mid = lo + (hi - lo) / 2;
            int32_t f = frameAt(mid);
            if (f == frameNo) {
                lo = mid;
                break;
            }
            if (f < frameNo) {
                lo = mid + 1;
            } else {
                hi = mid + 1;
            }
        }
    }
    int32_t i = lo;
    while (i < end && frameAt(i) < frameNo)
        ++i;
    if (frameAt(i) == frameNo) return ConvBufferToSprite(i, result);

    // Here frameNo lies strictly between records i - 1 and i: an equal one has returned above, and
    // a frame before the first was refused. So i - 1 is still in this layer and e is at least 2,
    // never 0.
    int32_t* p = ConvBufferToSprite(i - 1, t_work.getSprite_sp1.data());
    int32_t* n = ConvBufferToSprite(i, t_work.getSprite_sp2.data());
    const int32_t e = n[SP_FRAME_NO] - p[SP_FRAME_NO];
    const int32_t d = frameNo - p[SP_FRAME_NO];
    // Everything but frame number and position holds from the earlier record until the next one is
    // reached.
    std::copy(p, p + SP_END, result);
    result[SP_FRAME_NO] = frameNo;
    // Linear steps in 1/4096 units, truncated toward zero. From x = 0 at frame 0 to x = 10 at
    // frame 4, frame 1 gives 10 * 4096 / 4 = 10240, and 10240 * 1 / 4096 = 2.
    result[SP_TRANS_X] = p[SP_TRANS_X] + (((n[SP_TRANS_X] - p[SP_TRANS_X]) * 4096 / e) * d / 4096);
    result[SP_TRANS_Y] = p[SP_TRANS_Y] + (((n[SP_TRANS_Y] - p[SP_TRANS_Y]) * 4096 / e) * d / 4096);
    return result;
}

// The pointer leads into the layer's record in threadLocal_ or into a cache slot, so a later
// lookup of the same layer may overwrite it. Null means the layer shows nothing at this frame.
const int32_t* Seb::GetSprite(int32_t frameNo, int32_t lineNo) {
    CheckLookup(lineNo);
    auto layers = static_cast<size_t>(GetLayersNum());
    if (threadLocal_.works_.size() != layers) threadLocal_.works_.assign(layers, Sprite{});
    return Lookup(frameNo, lineNo, threadLocal_.works_[static_cast<size_t>(lineNo)].data());
}

// One entry per layer in layer order, null where a layer shows nothing. The list is reused by the
// next call, so copy what has to last longer.
std::span<const int32_t* const> Seb::GetSprites(int32_t frameNo) {
    if (!layerHeads_) throw ObjectDisposedException("sprite set [" + name_ + "] is disposed");
    auto layers = static_cast<size_t>(GetLayersNum());
    threadLocal_.result_.resize(layers);
    if (threadLocal_.works_.size() != layers) threadLocal_.works_.assign(layers, Sprite{});
    // Every layer below the count is there: each is looked up without a check.
    for (size_t l = 0; l < layers; ++l)
        threadLocal_.result_[l] = Lookup(frameNo, static_cast<int32_t>(l), threadLocal_.works_[l].data());
    return threadLocal_.result_;
}

const int32_t* Seb::GetSpriteLocal(int32_t frameNo, int32_t lineNo) {
    CheckLookup(lineNo);
    LocalLayers& local = ThreadLayers(GetLayersNum());
    local.data = 0;  // its list no longer holds a whole frame
    return Lookup(frameNo, lineNo, local.works[static_cast<size_t>(lineNo)].data());
}

// Like GetSprites, but the list belongs to the thread and is shared by sets with the same layer
// count. Asking another set of that size on this thread overwrites it.
std::span<const int32_t* const> Seb::GetSpritesLocal(int32_t frameNo) {
    if (!layerHeads_) throw ObjectDisposedException("sprite set [" + name_ + "] is disposed");
    const int32_t layers = GetLayersNum();
    LocalLayers& local = ThreadLayers(layers);
    // Map chips of one kind come in runs: the list may hold this very frame already. A set with
    // a cache answers from it (and reorders it) each time.
    const bool keep = cache_.empty();
    // Mirroring is part of the match because the kept records were unpacked with it. A loaded set
    // has a nonzero id, so a list marked 0 cannot match.
    if (keep && local.data == dataId_ && local.frame == frameNo && local.flip == flip_) return local.results;
    // Cleared before the loop, so that a lookup that throws does not leave a half-replaced list
    // marked as a complete frame.
    local.data = 0;
    for (int32_t l = 0; l < layers; ++l)
        local.results[static_cast<size_t>(l)] = Lookup(frameNo, l, local.works[static_cast<size_t>(l)].data());
    if (keep) {
        local.data = dataId_;
        local.frame = frameNo;
        local.flip = flip_;
    }
    return local.results;
}

// Drawing ---------------------------------------------------------------------------------------

void Seb::Draw(Graphics& g, float x, float y, ImageTable img, int32_t lineNo) {
    _draw(g, x, y, img, currentFrame_, lineNo);
}

void Seb::DrawFrame(Graphics& g, float x, float y, ImageTable img, int32_t frame, int32_t lineNo) {
    _draw(g, x, y, img, frame, lineNo);
}

void Seb::_draw(Graphics& g, float x, float y, ImageTable img, int32_t frame, int32_t lineNo) {
    // Layer -1 draws all layers, lowest index first, so later layers end up on top.
    if (lineNo == -1) {
        for (const int32_t* s : GetSpritesLocal(frame))
            Draw(g, x, y, img, s);
    } else {
        Draw(g, x, y, img, GetSpriteLocal(frame, lineNo));
    }
}

// Draws one unpacked record with its own offset, blend and mirroring; null draws nothing. Texture
// ids without a branch at the end are invisible.
void Seb::Draw(Graphics& g, float x, float y, ImageTable img, const int32_t* sprite) {
    if (!sprite) return;
    const int32_t tex = sprite[SP_TEX_ID];
    // Tested before any state is pushed, so this exception leaves nothing to undo.
    if (tex >= 0 && static_cast<size_t>(tex) >= img.size()) {
        throw IndexOutOfRangeException("sprite set: image " + Num(tex) + " is not in the table of " +
                                       Num(static_cast<int64_t>(img.size())));
    }
    const bool local = g.CheckLocalMatrix();
    float px = x, py = y;
    if (local) {
        g.PushMatrix(&ui::Matrix::TranslateTemporary(static_cast<float>(sprite[SP_TRANS_X]),
                                                     static_cast<float>(sprite[SP_TRANS_Y])));
    } else {
        px += static_cast<float>(sprite[SP_TRANS_X]);
        py += static_cast<float>(sprite[SP_TRANS_Y]);
    }
    // Created after the push, so a push that fails is not popped. popMode is declared later and
    // therefore destroyed first, which undoes the states in reverse order.
    Finally popMatrix{[&] { g.PopMatrix(); }, local};

    const int32_t blend = sprite[SP_BLEND];
    const bool blended = blend >= 1 && blend <= 3;
    if (blended) {
        int32_t a = static_cast<int32_t>(static_cast<uint32_t>(sprite[SP_COLOR]) >> 24);
        int32_t ratio = g.GetRenderModeSrcRatio();
        if (g.GetRenderModeOperator() == Graphics::OP_REPL && ratio != 255) {
            // Scales the alpha by the source ratio already in force: 128 at ratio 128 gives 16384
            // / 255 = 64. 65280 is 256 * 255, the first product whose quotient would pass 255.
            a = a * ratio < 65280 ? a * ratio / 255 : 255;
        }
        // The two numbers weigh source and destination. Blend 1 is a normal mix with weights
        // adding up to 255, while 2 and 3 add to or subtract from a destination kept at full
        // weight.
        if (blend == 1) {
            g.PushRenderMode(Graphics::OP_ADD, a, 255 - a);
        } else if (blend == 2) {
            g.PushRenderMode(Graphics::OP_ADD, a, 255);
        } else {
            g.PushRenderMode(Graphics::OP_SUB, a, 255);
        }
    }
    Finally popMode{[&] { g.PopRenderMode(); }, blended};

    const auto colour = static_cast<uint32_t>(sprite[SP_COLOR]);
    auto shapeColour = [&] {
        g.SetColor(Graphics::GetColorOfRGB(static_cast<int32_t>((colour >> 16) & 0xFF),
                                           static_cast<int32_t>((colour >> 8) & 0xFF),
                                           static_cast<int32_t>(colour & 0xFF)));
    };
    const auto w = static_cast<float>(sprite[SP_W]);
    const auto h = static_cast<float>(sprite[SP_H]);
    if (tex >= 0) {
        // The bits are the other way round than in flip_: here U is 1 and V is 2, while Reverse
        // stores U as 2 and V as 1.
        int32_t flip = sprite[SP_REVERS_U] + 2 * sprite[SP_REVERS_V];
        if (flip != 0) g.SetFlipMode(flip);
        Finally unflip{[&] { g.SetFlipMode(0); }, flip != 0};
        g.DrawImage(img[static_cast<size_t>(tex)].get(), px, py, sprite[SP_U], sprite[SP_V], sprite[SP_W],
                    sprite[SP_H]);
    } else if (tex == TEXID_FRECT) {
        shapeColour();
        g.FillRect(px, py, w, h);
    } else if (tex == TEXID_RECT) {
        shapeColour();
        g.DrawRect(px, py, w, h);
    } else if (tex == TEXID_LINE) {
        shapeColour();
        g.DrawLine(px, py, px + w, py + h, 1);
    }
}

// Frames, state ---------------------------------------------------------------------------------

void Seb::Frame() {
    // A set without frames has nothing to step through.
    currentFrame_ = maxFrame_ > 0 ? (currentFrame_ + 1) % maxFrame_ : 0;
}

String Seb::ToString() const {
    return "[" + name_ + "] " + Object::ToString();
}

const std::array<int32_t, 4>& Seb::GetBoundingRect() const {
    auto& out = t_work.getBoundingRectI_result;
    auto v = static_cast<uint64_t>(boundingRect_);
    // The int16_t casts bring back the sign: 0xFFFB in the top 16 bits becomes -5 again.
    out = {static_cast<int16_t>(v >> 48), static_cast<int16_t>(v >> 32), static_cast<int16_t>(v >> 16),
           static_cast<int16_t>(v)};
    // The stored rectangle is unmirrored, so mirroring is applied on each call. Left -5 with width
    // 16 becomes 5 - 16 = -11.
    if (flip_ & 2) out[0] = -out[0] - 2 * (out[2] / 2);
    if (flip_ & 1) out[1] = -out[1] - 2 * (out[3] / 2);
    return out;
}

const std::array<int16_t, 4>& Seb::GetBoundingRect(int32_t frame) const {
    if (!boundingRects_ || frame < 0 || static_cast<size_t>(frame) * 4 >= boundingRects_->size()) {
        throw IndexOutOfRangeException("sprite set [" + name_ + "] has no frame " + Num(frame));
    }
    auto& out = t_work.getBoundingRect_result;
    const int8_t* b = boundingRects_->data() + static_cast<size_t>(frame) * 4;
    int32_t v[4];
    if (b[0] == -128) {
        const int16_t* e = boundingRectsEx_->data() + static_cast<size_t>(static_cast<int32_t>(b[1])) * 4;
        for (int k = 0; k < 4; ++k)
            v[k] = e[k];
    } else {
        for (int k = 0; k < 4; ++k)
            v[k] = b[k];
    }
    if (flip_ & 2) v[0] = -v[0] - 2 * (v[2] / 2);
    if (flip_ & 1) v[1] = -v[1] - 2 * (v[3] / 2);
    for (int k = 0; k < 4; ++k)
        out[static_cast<size_t>(k)] = static_cast<int16_t>(v[k]);
    return out;
}

// Sets the mirroring outright instead of toggling it, so calling it twice with the same arguments
// changes nothing more. Cached records were unpacked with the old mirroring and have to be marked
// invalid.
void Seb::Reverse(bool u, bool v) {
    flip_ = static_cast<int8_t>((u ? 2 : 0) | (v ? 1 : 0));
    for (Sprite& s : cacheStore_)
        s[SP_FRAME_NO] = -1;
}

// Gives each layer its own cache of `size` records and empties any earlier one. The layer count is
// taken now and loading drops the cache, so call it after a load.
void Seb::SetCacheSize(int32_t size) {
    if (size < 1) throw ArgumentOutOfRangeException("a cache holds at least one record, not " + Num(size));
    const auto layers = static_cast<size_t>(GetLayersNum());
    cacheStore_.assign(layers * static_cast<size_t>(size), Sprite{});
    for (Sprite& s : cacheStore_)
        s[SP_FRAME_NO] = -1;
    cache_.assign(layers, {});
    for (size_t l = 0; l < layers; ++l) {
        for (size_t s = 0; s < static_cast<size_t>(size); ++s) {
            // Slots are pointers into cacheStore_, so that store must not be resized without
            // rebuilding cache_. With size 4, layer 2 owns records 8 to 11.
            cache_[l].push_back(cacheStore_[l * static_cast<size_t>(size) + s].data());
        }
    }
}

int32_t Seb::GetCacheSize() const {
    // SetCacheSize gives all layers the same number of slots, so the first one speaks for the
    // rest.
    return cache_.empty() ? 0 : static_cast<int32_t>(cache_[0].size());
}

// Frame numbers in slot order, front first, with -1 for a slot holding nothing valid. Without a
// cache the list is empty for any lineNo; with one, a bad lineNo throws.
std::vector<int32_t> Seb::CachedFrames(int32_t lineNo) const {
    std::vector<int32_t> out;
    if (cache_.empty()) return out;
    for (const int32_t* s : cache_.at(static_cast<size_t>(lineNo)))
        out.push_back(s[SP_FRAME_NO]);
    return out;
}

// Releases this object's hold on the tables; copies that share them keep working. Name and
// mirroring stay, and _load depends on the latter when it restores flip_ after a failure. The null
// layerHeads_ is what later lookups recognise as disposed.
void Seb::Dispose() {
    currentFrame_ = 0;
    maxFrame_ = 0;
    cache_.clear();
    cacheStore_.clear();
    layerHeads_.reset();
    spriteFrames_.reset();
    spriteBuffer_.reset();
    spritesBufferEx_.reset();
    dataId_ = 0;
    threadLocal_.works_.clear();
    threadLocal_.result_.clear();
}

}  // namespace tfw
