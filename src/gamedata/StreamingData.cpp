/*
 * Loads the banned words over several frames and screens texts against them. A BanWordLoader
 * drives the read and, at its end, stores the split list in its owner, where CheckIfHaveBanWord
 * looks. The loader keeps a reference to the owner, which must therefore outlive it.
 */
#include "gamedata/StreamingData.h"

#include "core/AssetReader.h"
#include "host/StreamingAssetRead.h"

namespace game {

using tfw::String;

const String StreamingData::BANWORD_MESSAGE = "使用できない言葉が含まれています。別の名前にしてください";

namespace {

bool IsWhiteSpace(char16_t c) {
    return c <= 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsBlank(const String& s) {
    for (char16_t c : s.View())
        if (!IsWhiteSpace(c)) return false;
    return true;
}

}  // namespace

StreamingData::BanWordLoader::BanWordLoader(StreamingData& owner) : owner_(owner) {}

// Defined here because the header only forward-declares StreamingAssetRead, and unique_ptr needs
// the complete type to delete it.
StreamingData::BanWordLoader::~BanWordLoader() = default;

bool StreamingData::BanWordLoader::Step() {
    if (ended_) return false;
    if (!read_) {
        // Location and slice size are taken once, on the first step; changing them later does not
        // affect a read under way.
        const std::string location = owner_.location_.empty() ? BanWordLocation() : owner_.location_;
        read_ = std::make_unique<host::StreamingAssetRead>(
            location, owner_.sliceBytes_ ? owner_.sliceBytes_ : host::StreamingAssetRead::kDefaultSliceBytes);
        return true;
    }
    if (!read_->Done()) {
        read_->Step();
        return true;
    }
    // A failed read yields no text, which holds no word: nothing is banned then.
    std::string_view bytes = read_->Bytes();
    // Left in place, the UTF-8 byte order mark would become part of the first word, which would
    // then match no ordinary name.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    owner_.banWords = SplitWords(String::FromUtf8(bytes));
    read_.reset();
    ended_ = true;
    return false;
}

StreamingData& StreamingData::GetInstance() {
    static StreamingData instance;
    return instance;
}

bool StreamingData::CheckIfHaveBanWord(const String& str) const {
    if (!banWords) return false;
    // Blank words are skipped because an empty one, such as a doubled separator leaves, occurs in
    // every text and would refuse every name.
    for (const String& word : *banWords)
        if (!IsBlank(word) && str.Contains(word.View())) return true;
    return false;
}

String StreamingData::BanWordFileName() {
    return ISForShenHe ? String("banwordstishen.txt") : String("banwords.txt");
}

std::string StreamingData::StreamingAssetsPath() {
    return tfw::AssetReader::AssetFolder() + "/StreamingAssets";
}

std::string StreamingData::BanWordLocation() {
    return "file:///" + StreamingAssetsPath() + "/" + BanWordFileName().ToUtf8();
}

std::vector<String> StreamingData::SplitWords(const String& text) {
    std::vector<String> words;
    const std::u16string_view v = text.View();
    size_t start = 0;
    // The loop runs one past the end so that the last piece is stored without a separator after
    // it.
    for (size_t i = 0; i <= v.size(); ++i) {
        if (i == v.size() || v[i] == BANWORD_SEPARATOR) {
            words.emplace_back(v.substr(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

}  // namespace game
