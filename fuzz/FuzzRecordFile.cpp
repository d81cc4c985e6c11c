// The record reader and what lies behind it: the first input byte says whether the target puts
// the right checksum into the file before reading it (bit 0), so the payload is fuzzed too and
// not only the checksum compare. Any file either decodes to a payload that encodes back to
// exactly those bytes, or fails with the framework's IllegalFileException; a file whose checksum
// was put right always decodes. A payload then opens as the resource archive records hold, or
// fails with a framework error.

#include <random>

#include "FuzzTarget.h"
#include "core/CRC64.h"
#include "core/Config.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/IllegalFileException.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "core/RecordStore.h"

using tfw::ByteArray;

namespace {

const bool kQuiet = (tfw::Config::PRINT = false, true);

void FixChecksum(ByteArray& file) {
    tfw::Encrypter::Decode(file);
    const auto crc = static_cast<uint64_t>(tfw::CRC64::GetValue(file.Span().subspan(8)));
    for (int i = 0; i < 8; ++i)
        file[i] = static_cast<uint8_t>(crc >> (56 - 8 * i));
    tfw::Encrypter::Encode(file);
}

void OpenAsArchive(const ByteArray& payload) {
    try {
        tfw::JarInflater jar(payload.Span());
        for (const auto& info : jar.GetFileInfos()) {
            if (jar.ReadEntry(info).Size() > payload.Size()) fuzz::Violation("entry beyond the payload");
        }
    } catch (const tfw::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    if (size == 0) return 0;
    const bool fix = (data[0] & 1) != 0;
    ByteArray file = ByteArray::CopyOf(std::span<const uint8_t>(data + 1, size - 1));
    const bool fixed = fix && file.Size() >= 8;
    if (fixed) FixChecksum(file);
    try {
        const ByteArray payload = tfw::RecordStore::DecodeRecordFile(file);
        if (file.Size() > 0 && tfw::RecordStore::EncodeRecordFile(payload) != file)
            fuzz::Violation("record re-encodes");
        if (file.Size() == 0 && payload.Size() != 0) fuzz::Violation("empty record");
        OpenAsArchive(payload);
    } catch (const tfw::IllegalFileException&) {
        if (fixed) fuzz::Violation("a record with its right checksum is refused");
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    std::mt19937 random(7);
    std::vector<uint8_t> bulk(3000);
    for (auto& b : bulk)
        b = static_cast<uint8_t>(random());
    tfw::JarWriter archive;
    archive.Add("a.txt", ByteArray::CopyOf("hi").Span());
    archive.Add("img/b.png", std::span<const uint8_t>(bulk).first(200));
    std::vector<std::vector<uint8_t>> seeds;
    for (const ByteArray& payload :
         {ByteArray::New(0), ByteArray::CopyOf("abc"), ByteArray(bulk), archive.ToByteArray()}) {
        const ByteArray file = tfw::RecordStore::EncodeRecordFile(payload);
        for (uint8_t control : {uint8_t{0}, uint8_t{1}}) {
            std::vector<uint8_t> seed{control};
            seed.insert(seed.end(), file.begin(), file.end());
            seeds.push_back(std::move(seed));
        }
    }
    return seeds;
}
