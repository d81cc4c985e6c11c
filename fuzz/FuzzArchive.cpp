// The archive reader: any bytes either open as an archive whose every entry can be asked for by
// its name, or fail in the constructor with a framework error.

#include <random>

#include "FuzzTarget.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"

using tfw::ByteArray;

namespace {
const bool kQuiet = (tfw::Config::PRINT = false, true);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    std::unique_ptr<tfw::JarInflater> jar;
    try {
        jar = std::make_unique<tfw::JarInflater>(std::span<const uint8_t>(data, size));
    } catch (const tfw::Exception&) {
        return 0;
    }
    const auto infos = jar->GetFileInfos();
    if (jar->GetFiles()->size() != infos.size()) fuzz::Violation("file list and table differ");
    for (const auto& info : infos) {
        if (jar->ReadEntry(info).Size() > static_cast<int32_t>(size))
            fuzz::Violation("entry beyond the archive");
        try {
            jar->Exist(info.Name);
            jar->GetSize(info.Name);
            jar->GetData(info.Name);
        } catch (const tfw::Exception&) {
            // An empty name has no variants, a compressed entry is refused.
        }
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    std::mt19937 random(5);
    std::vector<uint8_t> bulk(1500);
    for (auto& b : bulk)
        b = static_cast<uint8_t>(random());
    tfw::JarWriter one, many, none;
    one.Add("a.txt", ByteArray::CopyOf("hi").Span());
    many.Add("drawable-hdpi/English.lproj/title.png", std::span<const uint8_t>(bulk).first(700));
    many.Add("Sub/Data.bin", std::span<const uint8_t>(bulk).subspan(700));
    many.Add("sub/data.BIN", ByteArray::CopyOf("replaces").Span());
    many.Add("packed", ByteArray::CopyOf("flagged").Span(), tfw::JarInflater::FLAG_DEFLATE);
    many.Add("", ByteArray::New(0).Span());
    std::vector<std::vector<uint8_t>> seeds;
    for (const tfw::JarWriter* writer : {&one, &many, &none}) {
        const ByteArray bytes = writer->ToByteArray();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
