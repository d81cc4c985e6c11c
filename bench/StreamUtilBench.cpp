// StreamUtil over a 1 MiB save-like stream, and a Property round trip of a large tree.
#include <benchmark/benchmark.h>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Property.h"
#include "core/StreamUtil.h"

using namespace tfw;

namespace {

// Rows stops at the first row that brings the stream to this size or past it, so the stream
// overshoots 1,048,576 bytes by less than one row.
constexpr int64_t kTarget = 1 << 20;
// The count must stay a power of two that matches the & 3 masks in WriteRow and LargeTree; with
// fewer names those masks would index past the end.
const String kNames[] = {u"Arcade Plaza", u"駅前ゲームセンター", u"Crane #3", u""};

// One save-block row: the mix of numbers, texts and byte runs that the game's tables write.
void WriteRow(OutputStream& out, int32_t i, const ByteArray& blob) {
    // ReadRow takes the fields back in this order and with these types, so a field added, dropped
    // or moved here has to change there too.
    StreamUtil::WriteInt(out, i);
    StreamUtil::WriteShort(out, static_cast<int16_t>(i));
    // Widening before the multiplication keeps the product out of 32-bit range trouble: from row
    // 2148 on it is above 2,147,483,647.
    StreamUtil::WriteLong(out, int64_t{i} * 1000003);
    StreamUtil::WriteFloat(out, static_cast<float>(i) * 0.5f);
    StreamUtil::WriteBoolean(out, (i & 1) != 0);
    // The cast keeps the low eight bits, so row 200 writes -56.
    StreamUtil::WriteByte(out, static_cast<int8_t>(i));
    StreamUtil::WriteString(out, kNames[i & 3]);
    StreamUtil::WriteVector3D(out, StreamUtil::Vector3D(1.f, 2.f, static_cast<float>(i)));
    StreamUtil::Write(out, blob, true);
}

// Folds every field into one sum, so each value read has a use and the benchmark can hand a single
// total to DoNotOptimize. Texts and byte runs add only their sizes.
int64_t ReadRow(InputStream& in) {
    int64_t sum = StreamUtil::ReadInt(in);
    sum += StreamUtil::ReadShort(in);
    sum += StreamUtil::ReadLong(in);
    sum += static_cast<int64_t>(StreamUtil::ReadFloat(in));
    sum += StreamUtil::ReadBoolean(in);
    sum += StreamUtil::ReadByte(in);
    sum += StreamUtil::ReadString(in).Size();
    sum += static_cast<int64_t>(StreamUtil::ReadVector3D(in).GetZ());
    sum += StreamUtil::Read(in, true).Size();
    return sum;
}

ByteArray Blob() {
    ByteArray blob = ByteArray::New(48);
    for (int32_t i = 0; i < blob.Size(); ++i)
        blob[i] = static_cast<uint8_t>(i);
    return blob;
}

// Row length varies with the name written, so the count is found by writing rows, not by dividing.
// The rows get the indexes 0 to rows - 1, and the benchmarks replay the same indexes to produce
// the same bytes.
int32_t Rows() {
    ByteArrayOutputStream out;
    ByteArray blob = Blob();
    int32_t rows = 0;
    while (out.Size() < kTarget)
        WriteRow(out, rows++, blob);
    return rows;
}

void BM_StreamUtilWrite(benchmark::State& state) {
    const int32_t rows = Rows();
    const ByteArray blob = Blob();
    int64_t bytes = 0;
    for (auto _ : state) {
        // A new stream for each iteration puts the growth of its buffer inside the measured time.
        ByteArrayOutputStream out;
        for (int32_t i = 0; i < rows; ++i)
            WriteRow(out, i, blob);
        bytes += out.Size();
        benchmark::DoNotOptimize(out.View().data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_StreamUtilWrite);

void BM_StreamUtilRead(benchmark::State& state) {
    const int32_t rows = Rows();
    const ByteArray blob = Blob();
    ByteArrayOutputStream out;
    for (int32_t i = 0; i < rows; ++i)
        WriteRow(out, i, blob);
    const ByteArray data = out.ToByteArray();
    for (auto _ : state) {
        // A new stream starts each iteration at the first row again; the data itself was built
        // before the timed loop.
        ByteArrayInputStream in(data.Span());
        int64_t sum = 0;
        for (int32_t i = 0; i < rows; ++i)
            sum += ReadRow(in);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * data.Size());
}
BENCHMARK(BM_StreamUtilRead);

// A game save's shape: a root with 32 blocks, each with 32 rows of ints, longs, texts and blobs.
Property LargeTree() {
    const ByteArray blob = Blob();
    Property root;
    // The child list is an optional and must be given a value before anything is pushed through
    // it, here and in each block.
    root.pros.emplace();
    for (int b = 0; b < 32; ++b) {
        auto block = std::make_unique<Property>();
        block->pros.emplace();
        for (int r = 0; r < 32; ++r) {
            auto row = std::make_unique<Property>();
            row->ints = std::vector<int32_t>(16, r);
            // The shift gives values beyond 32 bits for every row but the first: row 3 holds
            // 3,298,534,883,328.
            row->lngs = std::vector<int64_t>(4, int64_t{r} << 40);
            row->strs = std::vector<String>{kNames[r & 3], kNames[(r + 1) & 3]};
            row->bins = std::vector<ByteArray>{blob, ByteArray()};
            block->pros->push_back(std::move(row));
        }
        root.pros->push_back(std::move(block));
    }
    return root;
}

void BM_PropertyRoundTrip(benchmark::State& state) {
    const Property tree = LargeTree();
    int64_t bytes = 0;
    for (auto _ : state) {
        ByteArray form = tree.ToByteArray();
        Property back;
        back.Load(form);
        // The form counts twice because each iteration writes it once and loads it once.
        bytes += 2 * int64_t{form.Size()};
        benchmark::DoNotOptimize(back.pros);
    }
    state.SetBytesProcessed(bytes);
    state.counters["form_bytes"] = static_cast<double>(tree.ToByteArray().Size());
}
BENCHMARK(BM_PropertyRoundTrip);

}  // namespace
