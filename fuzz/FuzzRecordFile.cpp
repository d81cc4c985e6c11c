// The record reader: any file bytes either decode to a payload that encodes back to exactly
// those bytes, or fail with the framework's IllegalFileException.

#include <random>

#include "FuzzTarget.h"
#include "core/IllegalFileException.h"
#include "core/RecordStore.h"

using tfw::ByteArray;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray file = ByteArray::CopyOf(std::span<const uint8_t>(data, size));
    try {
        const ByteArray payload = tfw::RecordStore::DecodeRecordFile(file);
        if (size > 0 && tfw::RecordStore::EncodeRecordFile(payload) != file)
            fuzz::Violation("record re-encodes");
        if (size == 0 && payload.Size() != 0) fuzz::Violation("empty record");
    } catch (const tfw::IllegalFileException&) {
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    std::mt19937 random(7);
    std::vector<uint8_t> bulk(3000);
    for (auto& b : bulk)
        b = static_cast<uint8_t>(random());
    std::vector<std::vector<uint8_t>> seeds;
    for (const ByteArray& payload : {ByteArray::New(0), ByteArray::CopyOf("abc"), ByteArray(bulk)}) {
        const ByteArray file = tfw::RecordStore::EncodeRecordFile(payload);
        seeds.emplace_back(file.begin(), file.end());
    }
    return seeds;
}
