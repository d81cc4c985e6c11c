#include "resources/SoundBase.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/UiThreadDispatcher.h"
#include "host/AudioDevice.h"
#include "resources/SoundPlayer.h"

namespace tfw {

namespace {
// soundList_: sounds may be made on any thread, so the list has its own lock.
std::mutex g_listLock;
std::vector<SoundBase*>& SoundList() {
    static std::vector<SoundBase*> list;
    return list;
}
}  // namespace

SoundBase::SoundBase(Clip clip, int32_t type, int32_t loop)
    : data_(std::move(clip)), type_(type), loop_(loop) {
    std::lock_guard<std::mutex> lock(g_listLock);
    SoundList().push_back(this);
    listed_ = true;
}

SoundBase::~SoundBase() {
    WaitDecodeAhead();
    LeaveSoundList();
    if (SoundPlayer* player = SoundPlayer::Peek()) player->Forget(this);
}

void SoundBase::LeaveSoundList() {
    std::lock_guard<std::mutex> lock(g_listLock);
    if (!listed_) return;
    auto& list = SoundList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

int32_t SoundBase::SoundListSize() {
    std::lock_guard<std::mutex> lock(g_listLock);
    return static_cast<int32_t>(SoundList().size());
}

void SoundBase::DecodeAhead() {
    if (!data_ || data_->IsDecoded() || decodeAhead_.valid()) return;
    // The clip stays while the decode runs: Dispose and the destructor wait for it first.
    const host::AudioClip* clip = data_.get();
    try {
        decodeAhead_ = std::async(std::launch::async, [clip] {
            try {
                clip->Prepare();
            } catch (...) {
                // A damaged clip says so again at its start.
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the clip decodes at its first start, as without this.
    }
}

void SoundBase::WaitDecodeAhead() {
    if (decodeAhead_.valid()) decodeAhead_.wait();
}

void SoundBase::Dispose() {
    WaitDecodeAhead();
    if (data_) {
        // The clip is the engine's: let it go on the UI thread.
        UiThreadDispatcher::Run(
            [this]() -> std::any {
                data_.reset();
                return {};
            },
            true);
    }
    data_.reset();
    type_ = 0;
    LeaveSoundList();
}

int32_t SoundBase::state_() {
    return GetState();
}

host::AudioSource* SoundBase::track_() const {
    SoundPlayer* player = SoundPlayer::Peek();
    return player ? player->GetAudioSource(this) : nullptr;
}

void SoundBase::SetLoop(int32_t loop) {
    loop_ = loop;
    if (host::AudioSource* source = track_()) source->SetLoop(loop == -1);
}

String SoundBase::ToString() const {
    return "[" + name_ + "] " + Object::ToString();
}

}  // namespace tfw
