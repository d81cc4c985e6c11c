/*
 * Moves playing sources through their clips in device time and, where there is output, adds them
 * to a stereo float buffer. A source's calls take the device's lock through Lock(), which first
 * runs SyncLocked so that positions are current before they are read or changed. Time advances by
 * frames in MixLocked or by microseconds in AdvanceLocked. Both end a source through EndLocked,
 * which closes the history record that StartLocked opened. RunSource and the methods ending in
 * "Locked" expect the lock to be held already.
 */
#include "host/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "host/HostError.h"

namespace host {

// Sources ---------------------------------------------------------------------------------------

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // A packaged clip is decoded here, on the caller's thread, and never by the mixer under the
    // lock. A damaged one plays as silence.
    if (clip) {
        try {
            clip->Prepare();
        } catch (const HostError&) {
        }
    }
    auto lock = device_->Lock();
    // The play is ended first, so that its record gets an end time. Position 0 needs no new anchor
    // here, since StartLocked sets one before the source moves again.
    if (playing_) device_->EndLocked(*this, device_->timeMicros_);
    clip_ = std::move(clip);
    pos_ = 0;
}

std::shared_ptr<const AudioClip> AudioSource::Clip() const {
    auto lock = device_->Lock();
    return clip_;
}

void AudioSource::SetVolume(float volume) {
    auto lock = device_->Lock();
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Volume() const {
    auto lock = device_->Lock();
    return volume_;
}

void AudioSource::SetLoop(bool loop) {
    auto lock = device_->Lock();
    loop_ = loop;
}

bool AudioSource::Loop() const {
    auto lock = device_->Lock();
    return loop_;
}

void AudioSource::Play() {
    auto lock = device_->Lock();
    if (playing_ || !clip_) return;
    device_->StartLocked(*this);
}

void AudioSource::Stop() {
    auto lock = device_->Lock();
    if (playing_) device_->EndLocked(*this, device_->timeMicros_);
    pos_ = 0;
}

bool AudioSource::IsPlaying() const {
    auto lock = device_->Lock();
    return playing_;
}

double AudioSource::Time() const {
    auto lock = device_->Lock();
    return clip_ ? pos_ / clip_->SampleRate() : 0.0;
}

void AudioSource::SetTime(double seconds) {
    auto lock = device_->Lock();
    // The negated test also catches NaN, which goes to 0 like negative times.
    if (!clip_ || !(seconds > 0)) {
        pos_ = 0;
        device_->AnchorLocked(*this);
        return;
    }
    pos_ = std::min(seconds * clip_->SampleRate(), static_cast<double>(clip_->Frames()));
    device_->AnchorLocked(*this);
}

// Device ----------------------------------------------------------------------------------------

AudioDevice::~AudioDevice() = default;

// The mutex is not recursive, so SyncLocked and the clock it reads must not call a method that
// locks the device.
std::unique_lock<std::mutex> AudioDevice::Lock() const {
    std::unique_lock<std::mutex> lock(mutex_);
    const_cast<AudioDevice*>(this)->SyncLocked();
    return lock;
}

AudioSource& AudioDevice::CreateSource() {
    std::lock_guard<std::mutex> lock(mutex_);
    sources_.push_back(
        std::unique_ptr<AudioSource>(new AudioSource(this, static_cast<int32_t>(sources_.size()))));
    return *sources_.back();
}

size_t AudioDevice::SourceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sources_.size();
}

AudioSource& AudioDevice::Source(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= sources_.size()) throw HostError("no audio source " + std::to_string(index));
    return *sources_[index];
}

int64_t AudioDevice::TimeMicros() const {
    auto lock = Lock();
    return timeMicros_;
}

std::vector<AudioDevice::PlayRecord> AudioDevice::History() const {
    auto lock = Lock();
    return {history_.begin(), history_.end()};
}

void AudioDevice::ClearHistory() {
    auto lock = Lock();
    // Serials keep counting over the cleared entries: with three entries from serial 0 the next is
    // 3, and a source still playing record 1 then finds no record to close.
    historySerial_ += history_.size();
    history_.clear();
}

AudioDevice::PlayRecord* AudioDevice::RecordLocked(size_t serial) {
    if (serial < historySerial_ || serial - historySerial_ >= history_.size()) return nullptr;
    return &history_[serial - historySerial_];
}

void AudioDevice::StartLocked(AudioSource& s) {
    if (history_.size() == kHistorySize) {
        history_.pop_front();
        ++historySerial_;
    }
    history_.push_back(PlayRecord{s.index_, s.clip_->Name(), timeMicros_, -1});
    s.record_ = historySerial_ + history_.size() - 1;
    s.playing_ = true;
    AnchorLocked(s);
    // A clip without samples, or one started at its very end, is over at once.
    if (!s.loop_ && s.pos_ >= static_cast<double>(s.clip_->Frames())) EndLocked(s, timeMicros_);
    // A looping clip with no frames must end here, because RunSource and AdvanceLocked would
    // otherwise take fmod by zero.
    if (s.loop_ && s.clip_->Frames() == 0) EndLocked(s, timeMicros_);
}

void AudioDevice::AnchorLocked(AudioSource& s) const {
    s.anchorMicros_ = timeMicros_;
    s.anchorPos_ = s.pos_;
}

void AudioDevice::EndLocked(AudioSource& s, int64_t atMicros) {
    s.playing_ = false;
    if (PlayRecord* r = RecordLocked(s.record_)) r->endMicros = atMicros;
}

int64_t AudioDevice::RunSource(AudioSource& s, float* out, int64_t count, double step) {
    const AudioClip& clip = *s.clip_;
    const auto frames = static_cast<double>(clip.Frames());
    const int64_t last = clip.Frames() - 1;
    const int16_t* data = clip.Samples().data();
    const int32_t ch = clip.Channels();
    const float gain = s.volume_ / 32768.0f;
    for (int64_t i = 0; i < count; ++i) {
        if (s.pos_ >= frames) {
            if (!s.loop_) return i;
            // Keeps the overshoot so that the loop stays in step: position 100.5 in a 100-frame
            // clip becomes 0.5, not 0.
            s.pos_ = std::fmod(s.pos_, frames);
        }
        if (out) {
            auto at = static_cast<int64_t>(s.pos_);
            // Interpolation needs a following frame. At the last frame a loop blends toward frame
            // 0 and a single play holds the last one, which keeps the read inside the samples.
            int64_t next = at < last ? at + 1 : (s.loop_ ? 0 : last);
            auto frac = static_cast<float>(s.pos_ - static_cast<double>(at));
            for (int32_t c = 0; c < 2; ++c) {
                int32_t k = ch == 2 ? c : 0;
                float a = data[at * ch + k], b = data[next * ch + k];
                out[i * 2 + c] += (a + (b - a) * frac) * gain;
            }
        }
        s.pos_ += step;
    }
    // MixLocked takes a result up to count as an end, so a source that goes on must return count +
    // 1. With count 512, a clip used up by the last step returns 512 and one that goes on returns
    // 513.
    if (!s.loop_ && s.pos_ >= frames) return count;  // ends exactly with this block
    return count + 1;
}

void AudioDevice::MixLocked(float* out, int64_t frames, int32_t rate) {
    if (rate != mixedRate_) {
        timeBase_ = timeMicros_;
        mixedFrames_ = 0;
        mixedRate_ = rate;
    }
    const int64_t start = timeMicros_;
    for (auto& src : sources_) {
        AudioSource& s = *src;
        if (!s.playing_) continue;
        double step = static_cast<double>(s.clip_->SampleRate()) / rate;
        int64_t used = RunSource(s, out, frames, step);
        if (used <= frames) {
            EndLocked(s, start + used * 1000000 / rate);
            s.pos_ = 0;
        }
    }
    mixedFrames_ += frames;
    // Reckoned from the total, so that rounding down does not add up: three blocks of 1024 frames
    // at 48 kHz give 64000 microseconds, where adding 21333 each time would give 63999.
    timeMicros_ = timeBase_ + mixedFrames_ * 1000000 / rate;
}

void AudioDevice::AdvanceLocked(int64_t micros) {
    if (micros <= 0) return;
    const int64_t start = timeMicros_;
    for (auto& src : sources_) {
        AudioSource& s = *src;
        if (!s.playing_) continue;
        const double rate = s.clip_->SampleRate();
        const auto frames = static_cast<double>(s.clip_->Frames());
        const int64_t target = start + micros;
        double pos = s.anchorPos_ + static_cast<double>(target - s.anchorMicros_) * rate / 1e6;
        if (pos < frames) {
            s.pos_ = pos;
        } else if (s.loop_) {
            s.pos_ = std::fmod(pos, frames);
            s.anchorMicros_ = target;
            s.anchorPos_ = s.pos_;
        } else {
            // The end falls where the clip ran out, not at the step's target: anchored at time 0
            // on frame 24000 of a 48000-frame clip at 48 kHz, it ends at 500000 even if the step
            // reaches 510000.
            double left = frames - s.anchorPos_;
            EndLocked(s, s.anchorMicros_ + static_cast<int64_t>(std::llround(left / rate * 1e6)));
            s.pos_ = 0;
        }
    }
    timeMicros_ += micros;
    timeBase_ = timeMicros_;
    mixedFrames_ = 0;
}

// The headless device ---------------------------------------------------------------------------

namespace {

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(std::function<int64_t()> clock) : clock_(std::move(clock)) {
        // The clock's first reading becomes the origin, so device time starts at 0 whatever the
        // clock shows.
        if (clock_) last_ = clock_();
    }
    std::string Name() const override { return "null"; }

protected:
    void SyncLocked() override {
        if (!clock_) return;
        int64_t now = clock_();
        // A clock that steps back leaves time standing until it passes its highest reading: after
        // 500, a reading of 300 moves nothing and 600 then moves 100.
        if (now > last_) AdvanceLocked(now - last_);
        last_ = std::max(last_, now);
    }

private:
    std::function<int64_t()> clock_;
    int64_t last_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateNullAudioDevice(std::function<int64_t()> clockMicros) {
    return std::make_unique<NullAudioDevice>(std::move(clockMicros));
}

}  // namespace host
