// Money with its monthly books and the money high score, music and sound effects, the season,
// the game's own random stream and the clamps.
#include "core/Exception.h"
#include "resources/ResourceManager.h"
#include "resources/SoundBase.h"
#include "resources/SoundPlayer.h"
#include "shell/AppData.h"
#include "shell/GameSeed.h"
#include "shell/MyConfig.h"

namespace game {

namespace {

// Turns a missing image into an exception with the given text, so callers can use the reference
// unchecked.
tfw::Property& Image(std::optional<tfw::Property>& image, const char* what) {
    if (!image) throw tfw::InvalidOperationException(what);
    return *image;
}

const tfw::Property& Image(const std::optional<tfw::Property>& image, const char* what) {
    if (!image) throw tfw::InvalidOperationException(what);
    return *image;
}

}  // namespace

// The amount is booked under the current month when a store exists. The high score moves only
// while the ending value is 0, and only when beaten: with a score of 5000, a balance of 4800 plus
// 300 sets it to 5100 along with the save's name, while plus 200 only ties it.
int64_t AppData::AddMoney(int32_t add, int32_t recordId) {
    tfw::Property& save = Image(save_, "no game in progress");
    int64_t& money = save.lngs->at(SAVEL_MONEY);
    money += add;
    if (udat_ != nullptr) udat_->RecordAddMoney(save.ints->at(SAVEI_MONTH), recordId, add);
    if (save.ints->at(SAVEI_ENDING) == 0 && money > GetMoneyHighScore()) {
        Image(sysSave_, "no system save").strs->at(SYSSAVES_MONEY_HIGHSCORE_NAME) = save.strs->at(SAVES_NAME);
        SetMoneyHighScore(money);
    }
    return money;
}

// Subtracts without testing the balance, which can go below zero; ChPayMoney is the separate test,
// and a balance equal to the cost passes it.
int64_t AppData::SubMoney(int32_t sub, int32_t recordId) {
    tfw::Property& save = Image(save_, "no game in progress");
    int64_t& money = save.lngs->at(SAVEL_MONEY);
    money -= sub;
    if (udat_ != nullptr) udat_->RecordSubMoney(save.ints->at(SAVEI_MONTH), recordId, sub);
    return money;
}

bool AppData::ChPayMoney(int32_t cost) const {
    return Image(save_, "no game in progress").lngs->at(SAVEL_MONEY) >= static_cast<int64_t>(cost);
}

int64_t AppData::GetHighScore() const {
    return Image(sysSave_, "no system save").lngs->at(SYSSAVEL_HIGHSCORE);
}

int64_t AppData::GetMoneyHighScore() const {
    return Image(sysSave_, "no system save").lngs->at(SYSSAVEL_MONEY_HIGHSCORE);
}

void AppData::SetMoneyHighScore(int64_t value) {
    Image(sysSave_, "no system save").lngs->at(SYSSAVEL_MONEY_HIGHSCORE) = value;
}

// Null covers sounds not loaded, an index outside the list and an empty entry alike.
tfw::SoundBase* AppData::SoundAt(int32_t index) const {
    if (!resSound_ || index < 0 || index >= static_cast<int32_t>(resSound_->sound.size())) return nullptr;
    return resSound_->sound[static_cast<size_t>(index)].get();
}

bool AppData::SoundOff() const {
    return MyConfig::DEBUG_SOUND_STOP || platform_.StartsWith(u"ap");
}

void AppData::StopMusic() {
    for (int32_t bgm : BGM) {
        tfw::SoundBase* s = SoundAt(bgm);
        if (s != nullptr && s->GetState() == tfw::SoundBase::PLAYING) s->Stop();
    }
}

void AppData::PlayBgm(int32_t bgm) {
    if (SoundOff()) return;
    tfw::SoundBase* s = SoundAt(bgm);
    // A track already playing runs on rather than restarting, and a missing one returns before
    // StopMusic, so the current music continues.
    if (s == nullptr || s->GetState() == tfw::SoundBase::PLAYING) return;
    StopMusic();
    tfw::SoundPlayer::GetInstance().Play(*s);
}

void AppData::PlayBgmMain() {
    PlayBgm(udat_ != nullptr && udat_->ExtendNum() > 3 ? 5 : 2);
}

void AppData::PlaySe(int32_t se) {
    if (SoundOff()) return;
    if (tfw::SoundBase* s = SoundAt(se)) tfw::SoundPlayer::GetInstance().Play(*s);
}

void AppData::StopBgm() {
    if (MyConfig::DEBUG_SOUND_STOP) return;
    StopMusic();
}

// The stored month counts from 0, so the last season wraps round the year end: months 11, 0 and 1
// give 3.
int32_t AppData::GetSeason() const {
    const int32_t month = Image(save_, "no game in progress").ints->at(SAVEI_MONTH);
    if (month >= 2 && month <= 4) return 0;
    if (month >= 5 && month <= 7) return 1;
    if (month >= 8 && month <= 10) return 2;
    return 3;
}

tfw::JRandom& AppData::random() {
    // Seeded once, on the first call, and shared by every AppData object; later calls continue the
    // same sequence.
    static tfw::JRandom stream(GameSeed::ForStream(GameSeed::kAppDataStream));
    return stream;
}

int32_t AppData::Random(int32_t n) {
    if (n <= 0) throw tfw::ArgumentOutOfRangeException("Random: n must be positive");
    // The remainder keeps the sign of the draw, so -7 with n 5 gives -2 and returns 2. Negating
    // after the remainder avoids overflow on the lowest int32_t.
    const int32_t r = random().NextInt() % n;
    return r < 0 ? -r : r;
}

void AppData::SetRandomSeed(int64_t seed) {
    random().SetSeed(seed);
}

}  // namespace game
