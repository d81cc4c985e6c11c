#pragma once
// The banned-word list that names typed by the player are screened against: read once after
// start-up from a packaged streaming asset, over several frames, then asked whether a text
// holds a banned word.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/String.h"

namespace host {
class StreamingAssetRead;
}

namespace game {

class StreamingData {
public:
    /// The words of the list file are separated by the ideographic comma.
    static constexpr char16_t BANWORD_SEPARATOR = u'\u3001';
    /// The dialog text of a refused name (a Japanese source text, translated when shown).
    static const tfw::String BANWORD_MESSAGE;

    /// The review-build switch of the online settings: it picks the other list file. Off in
    /// the shipped configuration and never changed at run time.
    static inline bool ISForShenHe = false;

    /// The step-wise reading routine: the frame loop calls Step once per frame until it
    /// returns false. The first step starts the read of the list file, later steps advance it a
    /// slice a frame, and the step after the read has finished splits the text into the list.
    class BanWordLoader {
    public:
        explicit BanWordLoader(StreamingData& owner);
        ~BanWordLoader();
        bool Step();

    private:
        StreamingData& owner_;
        std::unique_ptr<host::StreamingAssetRead> read_;
        bool ended_ = false;
    };

    static StreamingData& GetInstance();

    std::unique_ptr<BanWordLoader> LoadBanWordData() { return std::make_unique<BanWordLoader>(*this); }
    /// True when a non-blank word of the list occurs in the text (exactly, untrimmed); false
    /// while no list has been read.
    bool CheckIfHaveBanWord(const tfw::String& str) const;

    /// "banwords.txt", or "banwordstishen.txt" with the review switch on.
    static tfw::String BanWordFileName();
    /// Where the list is read from: "file:///" + the streaming-assets folder + "/" + the name.
    static std::string BanWordLocation();
    /// The packaged streaming-assets folder (the "StreamingAssets" folder beside "Data/").
    static std::string StreamingAssetsPath();
    /// The text split at every separator, no piece trimmed (an empty text is one empty piece).
    static std::vector<tfw::String> SplitWords(const tfw::String& text);

    /// The list read, or none yet.
    const std::optional<std::vector<tfw::String>>& BanWords() const { return banWords; }
    /// Replaces the list (tests; the routine sets it once).
    void SetBanWords(std::optional<std::vector<tfw::String>> words) { banWords = std::move(words); }
    /// Where the routine reads, instead of BanWordLocation (tests); empty for the default.
    void SetLocationForTest(std::string location) { location_ = std::move(location); }
    void SetSliceBytesForTest(size_t bytes) { sliceBytes_ = bytes; }

private:
    std::optional<std::vector<tfw::String>> banWords;
    std::string location_;
    size_t sliceBytes_ = 0;
};

}  // namespace game
