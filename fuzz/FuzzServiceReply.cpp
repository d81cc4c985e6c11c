// The replies of the web services; the first byte picks the reader, the rest is the reply.
// - 0: the reply's blocks, which either run past the end (EndOfStreamException) or, put together
//   again with their lengths, give back the reply exactly; split off, one block of all of it;
// - 1: an app list file, which is refused with a framework error or reads into entries that a
//   list written from them reads back as the same entries.

#include <string>

#include "FuzzTarget.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "services/HttpObject.h"
#include "services/TovraBase.h"

using tfw::ByteArray;
using tfw::GameAppli;
using tfw::String;

namespace {

void Blocks(std::span<const uint8_t> reply) {
    if (const auto whole = tfw::HttpObject::SplitBlocks(reply, false);
        whole.size() != 1 || whole[0].IsNull() ||
        !std::equal(whole[0].begin(), whole[0].end(), reply.begin(), reply.end()))
        fuzz::Violation("split off, the reply is one block");
    std::vector<ByteArray> blocks;
    try {
        blocks = tfw::HttpObject::SplitBlocks(reply, true);
    } catch (const tfw::EndOfStreamException&) {
        return;
    }
    std::vector<uint8_t> again;
    for (const ByteArray& b : blocks) {
        const uint32_t length = b.IsNull() ? 0xFFFFFFFFu : static_cast<uint32_t>(b.Size());
        for (int shift = 24; shift >= 0; shift -= 8)
            again.push_back(static_cast<uint8_t>(length >> shift));
        again.insert(again.end(), b.begin(), b.end());
    }
    if (!std::equal(again.begin(), again.end(), reply.begin(), reply.end()))
        fuzz::Violation("the blocks put together give the reply");
}

// A list file of the entries: every column the reader knows, one line an entry.
ByteArray Written(const std::vector<GameAppli>& entries, int32_t date) {
    auto date32 = [](int32_t d) {
        return d == -1 ? std::string("-1") : std::to_string(static_cast<uint32_t>(d));
    };
    std::string text = "0,1,2,10,11,12,20,21,22,23";
    for (const GameAppli& a : entries) {
        text += "\n" + std::to_string(a.Pid) + "," + a.Language.ToUtf8() + "," + a.Name.ToUtf8() + "," +
                a.AndPkg.ToUtf8() + "," + std::to_string(a.AndPrice) + "," + date32(a.AndDate) + "," +
                a.IOSId.ToUtf8() + "," + std::to_string(a.IOSPrice) + "," + date32(a.IOSDate) + "," +
                a.IOSPkg.ToUtf8();
    }
    tfw::ByteArrayOutputStream out;
    tfw::StreamUtil::WriteInt(out, date);
    tfw::StreamUtil::WriteString(out, String::FromUtf8(text));
    return out.ToByteArray();
}

std::string Fields(const std::vector<GameAppli>& entries) {
    std::string out;
    for (const GameAppli& a : entries) {
        out += std::to_string(a.Pid) + "|" + a.Language.ToUtf8() + "|" + a.Name.ToUtf8() + "|" +
               a.AndPkg.ToUtf8() + "|" + std::to_string(a.AndPrice) + "|" + std::to_string(a.AndDate) + "|" +
               a.IOSId.ToUtf8() + "|" + std::to_string(a.IOSPrice) + "|" + std::to_string(a.IOSDate) + "|" +
               a.IOSPkg.ToUtf8() + "\n";
    }
    return out;
}

void AppList(std::span<const uint8_t> file) {
    int32_t date = 0;
    std::vector<GameAppli> entries;
    try {
        entries = tfw::TovraBase::LoadAppList(ByteArray::CopyOf(file), date);
    } catch (const tfw::Exception&) {
        return;
    }
    if (file.empty()) {
        if (!entries.empty() || date != -1) fuzz::Violation("no data is an empty list");
        return;
    }
    int32_t dateAgain = 0;
    std::vector<GameAppli> again;
    try {
        again = tfw::TovraBase::LoadAppList(Written(entries, date), dateAgain);
    } catch (const tfw::Exception&) {
        fuzz::Violation("the written list reads");
    }
    if (dateAgain != date || Fields(again) != Fields(entries))
        fuzz::Violation("the written list reads the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        Blocks(rest);
    } else {
        AppList(rest);
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    auto seed = [](uint8_t kind, std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), kind);
        return bytes;
    };
    GameAppli a;
    a.Pid = 88;
    a.Language = "ja";
    a.Name = u"アーケード";
    a.AndPkg = "com.example.arcade";
    a.AndPrice = 120;
    a.AndDate = 20240101;
    GameAppli b;
    b.Pid = 7;
    b.Name = "Puzzle";
    b.IOSId = "123456";
    b.IOSDate = -5;
    const ByteArray list = Written({a, b}, 20250301);
    std::vector<uint8_t> odd;  // columns in another order, a missing one, a spaced language
    {
        tfw::ByteArrayOutputStream out;
        tfw::StreamUtil::WriteInt(out, 3);
        tfw::StreamUtil::WriteString(out, "2,0,1\nName,5, EN \nOther,6,");
        const ByteArray bytes = out.ToByteArray();
        odd.assign(bytes.begin(), bytes.end());
    }
    return {
        seed(0, {0, 0, 0, 2, 'o', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3}),
        seed(0, {}),
        seed(1, std::vector<uint8_t>(list.begin(), list.end())),
        seed(1, odd),
    };
}
