/*
 * Checks clip decoding and audio playback, from Ogg bytes made in memory up to what a device
 * plays. Tone renders a sine and encodes it, so the decoded length, loudness and peak can be
 * worked out by hand. The null-device tests move a clock variable themselves and read exact
 * microseconds from the play history. The SDL tests instead let SDL write its mixed output to a
 * file, which ReadRaw and Heard measure once the device is gone. Those tests set environment
 * variables of the process, which have to be in place before the device is opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "OggSynth.h"
#include "TempFolder.h"
#include "TestDisplay.h"
#include "host/AudioClip.h"
#include "host/AudioDevice.h"
#include "host/Engine.h"
#include "host/HostError.h"
#include "host/HostMain.h"

namespace hosttest {
namespace {

// Render takes the rate before the channel count and EncodeOgg the other way round; both are
// integers, so a swap would compile without an error.
std::vector<uint8_t> Tone(double millis, int32_t rate, int32_t channels, double amplitude = 0.5) {
    auto pcm = oggsynth::Render({{oggsynth::Wave::Sine, 440, millis, amplitude}}, rate, channels);
    return oggsynth::EncodeOgg(pcm, channels, rate);
}

// Summed in double because the squares of a whole clip do not fit in 32 bits. An empty span gives
// 0/0, a NaN, which fails any EXPECT_NEAR it reaches.
double Rms(std::span<const int16_t> s) {
    double sum = 0;
    for (int16_t v : s)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(AudioClip, DecodesGeneratedOggToItsExactLength) {
    struct Case {
        double millis;
        int32_t rate, channels;
    } cases[] = {{250, 22050, 1}, {1000, 44100, 2}, {80, 48000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
        auto clip = host::AudioClip::DecodeOgg(Tone(c.millis, c.rate, c.channels), "tone");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // The first case is not a whole number of frames: 250 ms at 22050 Hz is 5512.5, which
        // llround takes up to 5513.
        EXPECT_EQ(clip->Frames(), std::llround(c.millis * c.rate / 1000));
        // The length follows from the frames, not from the time asked for: 5513 frames at 22050 Hz
        // are 250022 microseconds, not 250000.
        EXPECT_EQ(clip->LengthMicros(), clip->Frames() * 1000000 / c.rate);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt 2 of full scale (fades aside).
        EXPECT_NEAR(Rms(clip->Samples()) / 32767, 0.5 / std::sqrt(2.0), 0.03);
    }
}

TEST(AudioClip, RefusesWhatIsNotAVorbisStream) {
    std::vector<uint8_t> ogg = Tone(200, 22050, 1);
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'O', 'g', 'g', 'S', 0, 2, 0, 0},
        std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40),  // inside the first header page
        std::vector<uint8_t>(300, 0xAB),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(host::AudioClip::DecodeOgg(bad[i], "bad"), host::HostError);
    }
    // Three samples cannot be shared out to two channels, so the last frame would be incomplete.
    EXPECT_THROW(host::AudioClip::FromSamples({1, 2, 3}, 2, 22050, "odd"), host::HostError);
}

TEST(AudioClip, LoadsPackagedClipsByPathInsideTheFolderOnly) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "Data/sound");
    std::vector<uint8_t> ogg = Tone(100, 22050, 1);
    std::string bytes(ogg.begin(), ogg.end());
    TempFolder::Write(dir / "Data/sound/bgm01.ogg", bytes);
    // Stored without an extension, so that the lookup of "plain" below has to match the bare name,
    // while "Data/sound/bgm01" is found with ".ogg" added.
    TempFolder::Write(dir / "plain", bytes);
    TempFolder::Write(dir / "Data/not-a-clip.ogg", "text");

    auto clip = host::AudioClip::LoadPackaged(dir.Path(), "Data/sound/bgm01");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Data/sound/bgm01");
    EXPECT_EQ(clip->Frames(), 2205);
    EXPECT_TRUE(host::AudioClip::LoadPackaged(dir.Path(), "plain"));
    EXPECT_FALSE(host::AudioClip::LoadPackaged(dir.Path(), "Data/sound/missing"));
    // This path and the absolute one below both lead to files that exist, so the null result comes
    // from refusing the path and not from a failed search.
    EXPECT_FALSE(host::AudioClip::LoadPackaged(dir / "Data/sound", "../sound/bgm01"));
    EXPECT_FALSE(host::AudioClip::LoadPackaged(dir.Path(), (dir / "plain").string()));
    // A file that is there but cannot be decoded throws, whereas a missing one gives null: callers
    // can tell a broken package from an absent clip.
    EXPECT_THROW(host::AudioClip::LoadPackaged(dir.Path(), "Data/not-a-clip"), host::HostError);
}

// Packaged clips wait to be decoded until an audio source takes them or their samples are read;
// a stream whose first header is sound but whose rest is damaged opens, then plays as silence.
TEST(AudioClip, PackagedClipsDecodeWhenFirstUsed) {
    const std::vector<uint8_t> ogg = Tone(150, 22050, 2);
    const auto eager = host::AudioClip::DecodeOgg(ogg, "eager");
    EXPECT_TRUE(eager->IsDecoded());

    auto lazy = host::AudioClip::OpenOgg(ogg, "lazy");
    EXPECT_FALSE(lazy->IsDecoded());
    // Channel count and rate come from the first header, so asking for them leaves the clip
    // undecoded. The frame count needs the whole stream, and asking for it is what decodes the
    // clip.
    EXPECT_EQ(lazy->Channels(), 2);
    EXPECT_EQ(lazy->SampleRate(), 22050);
    EXPECT_FALSE(lazy->IsDecoded());
    EXPECT_EQ(lazy->Frames(), eager->Frames());
    EXPECT_TRUE(lazy->IsDecoded());
    EXPECT_TRUE(std::ranges::equal(lazy->Samples(), eager->Samples()));

    auto device = host::CreateNullAudioDevice([] { return int64_t{0}; });
    host::AudioSource& source = device->CreateSource();
    auto taken = host::AudioClip::OpenOgg(ogg, "taken");
    source.SetClip(taken);
    EXPECT_TRUE(taken->IsDecoded());
    // Preparing a clip that is already decoded is harmless.
    EXPECT_NO_THROW(taken->Prepare());

    // The identification page alone is 58 bytes; what follows is not Vorbis.
    std::vector<uint8_t> damaged(ogg.begin(), ogg.begin() + 58);
    // Keeps the valid first page and fills up to 400 bytes with junk, so that opening succeeds and
    // the failure shows up in the decoding.
    damaged.resize(400, 0x5A);
    auto broken = host::AudioClip::OpenOgg(damaged, "broken");
    EXPECT_EQ(broken->Channels(), 2);
    EXPECT_THROW(broken->Prepare(), host::HostError);
    EXPECT_THROW(broken->Prepare(), host::HostError);  // and on every later call
    // The accessors do not throw for a broken clip as Prepare does; it counts as having no frames,
    // so a source that is told to play it is not playing afterwards.
    EXPECT_EQ(broken->Frames(), 0);
    source.SetClip(broken);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());

    std::vector<uint8_t> silent = ogg;
    // An Ogg page header is 27 bytes plus one byte of segment table here. In the Vorbis packet
    // after it, the type byte, the word "vorbis" and the 4-byte version take 11 bytes, which puts
    // the channel count at offset 39.
    silent[27 + 1 + 11] = 0;  // no channels
    std::vector<std::vector<uint8_t>> refused = {
        {}, std::vector<uint8_t>(ogg.begin(), ogg.begin() + 50), std::vector<uint8_t>(300, 0xAB), silent};
    // The 50-byte piece ends inside the 58-byte first page, so unlike the damaged stream above it
    // is already refused on opening.
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(host::AudioClip::OpenOgg(refused[i], "bad"), host::HostError);
    }
}

// A clip of `frames` frames at 1000 Hz: one frame per millisecond.
std::shared_ptr<const host::AudioClip> MilliClip(int64_t frames, const std::string& name) {
    return host::AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(frames), 1000), 1, 1000,
                                        name);
}

// The clock is a local variable captured by reference, so time passes just where the test assigns
// `now`. Each expected value follows from those assignments, with no waiting and no tolerance for
// the machine's speed.
TEST(NullAudioDevice, SourcesFollowTheClockAndStopAtTheClipsEnd) {
    int64_t now = 0;
    auto device = host::CreateNullAudioDevice([&] { return now; });
    EXPECT_EQ(device->Name(), "null");
    host::AudioSource& once = device->CreateSource();
    host::AudioSource& loop = device->CreateSource();
    host::AudioSource& empty = device->CreateSource();
    once.SetClip(MilliClip(300, "jingle"));
    loop.SetClip(MilliClip(200, "bgm"));
    loop.SetLoop(true);

    once.Play();
    loop.Play();
    empty.Play();  // no clip: plays nothing
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_FALSE(empty.IsPlaying());

    now = 120000;
    EXPECT_NEAR(once.Time(), 0.12, 1e-9);
    // Moves the end of the clip from 300 ms to 120 + 300 = 420 ms, which the checks at 419 and 421
    // ms enclose.
    once.Rewind();  // restarts in place, keeps playing
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_EQ(once.Time(), 0);

    now = 419000;  // 299 ms after the rewind
    EXPECT_TRUE(once.IsPlaying());
    now = 421000;
    EXPECT_FALSE(once.IsPlaying());
    // A source that ran to its end reports position 0, not the clip's length.
    EXPECT_EQ(once.Time(), 0);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_NEAR(loop.Time(), 0.021, 1e-9);  // 421 ms into a 200 ms loop

    now = 500000;
    loop.Stop();
    loop.SetLoop(false);
    // The start position is set while the source is stopped and Play keeps it, leaving 50 ms of
    // the 200 ms clip.
    loop.SetTime(0.15);
    loop.Play();
    now = 560000;
    EXPECT_FALSE(loop.IsPlaying());

    auto h = device->History();
    // One entry for each start that produced sound: the rewind continues the first entry, and the
    // source without a clip adds none.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].clip, "jingle");
    EXPECT_EQ(h[0].startMicros, 0);
    EXPECT_EQ(h[0].endMicros, 420000);
    EXPECT_EQ(h[1].clip, "bgm");
    // Sources are numbered from 0 in the order of their creation.
    EXPECT_EQ(h[1].source, 1);
    EXPECT_EQ(h[1].endMicros, 500000);
    EXPECT_EQ(h[2].startMicros, 500000);
    EXPECT_EQ(h[2].endMicros, 550000);  // from 150 ms to the end at 200 ms

    // A new clip stops the source; volumes are clamped.
    once.Play();
    // Play and SetClip happen at the same clock value, so the entry that this closes ends at
    // 560000.
    once.SetClip(MilliClip(10, "other"));
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(device->History().back().endMicros, 560000);
    once.SetVolume(3);
    EXPECT_EQ(once.Volume(), 1);
    once.SetVolume(-1);
    EXPECT_EQ(once.Volume(), 0);
}

TEST(NullAudioDevice, KeepsOnlyTheRecentHistory) {
    int64_t now = 0;
    auto device = host::CreateNullAudioDevice([&] { return now; });
    host::AudioSource& s = device->CreateSource();
    s.SetClip(MilliClip(1, "tick"));
    for (size_t i = 0; i < host::AudioDevice::kHistorySize + 10; ++i) {
        s.Play();
        now += 1000;
        // The end is exclusive: a 1 ms clip is already over when exactly 1000 microseconds have
        // passed.
        EXPECT_FALSE(s.IsPlaying());
    }
    auto h = device->History();
    ASSERT_EQ(h.size(), host::AudioDevice::kHistorySize);
    // Play number i starts at i * 1000 microseconds. With ten plays more than the history holds,
    // numbers 0 to 9 are dropped and number 10 comes first.
    EXPECT_EQ(h.front().startMicros, 10000);
    EXPECT_EQ(h.back().endMicros, h.back().startMicros + 1000);
}

TEST(Engine, HeadlessAudioPlaysAlongTheFrameTime) {
    host::EngineSettings settings;
    settings.width = 16;
    settings.height = 16;
    host::Engine engine(std::move(settings));
    host::ApplicationComponent app;
    engine.Attach(app);
    host::AudioSource& s = engine.Audio().CreateSource();
    // 24000 Hz makes 250 ms exactly 6000 frames, so the end falls on 250000 microseconds without
    // rounding.
    s.SetClip(host::AudioClip::DecodeOgg(Tone(250, 24000, 1), "jingle"));
    s.Play();
    // 250 ms of sound: playing in every frame that starts before 250 ms, over after.
    int64_t lastPlaying = -1;
    while (engine.RunFrame() && s.IsPlaying())
        lastPlaying = engine.TimeMicros();
    EXPECT_LT(lastPlaying, 250000);
    // Frames are about 16667 microseconds apart, so the last one that still plays starts less than
    // a frame before the end; the extra 1 allows for rounding.
    EXPECT_GT(lastPlaying, 250000 - 16667 - 1);
    EXPECT_GE(engine.TimeMicros(), 250000);
    // The history holds the moment the clip ran out, not the later frame in which the loop noticed
    // it.
    EXPECT_EQ(engine.Audio().History().at(0).endMicros, 250000);
}

// The SDL device writing to a file through SDL's "disk" driver: what the card would have got.
std::vector<float> ReadRaw(const std::filesystem::path& file) {
    std::string bytes = TempFolder::Read(file);
    // The division drops an incomplete float at the end of the file. The samples are copied
    // because a string's bytes need not be aligned for float.
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// Sound frames (stereo) whose samples are not silent, and the loudest sample.
std::pair<size_t, float> Heard(const std::vector<float>& raw) {
    size_t loud = 0;
    float peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        float m = std::max(std::fabs(raw[i]), std::fabs(raw[i + 1]));
        // The threshold separates the tone from the silence the device writes before and after it,
        // so the count measures the length of the sound and not of the file.
        if (m > 0.01f) ++loud;
        peak = std::max(peak, m);
    }
    return {loud, peak};
}

TEST(SdlAudioDevice, MixesAClipIntoTheDriversOutput) {
    TempFolder dir;
    std::filesystem::path raw = dir / "out.raw";
    // SDL picks its driver and output file when the audio device opens, so these must be set
    // before the device is created.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    {
        std::string why;
        auto device = host::CreateSdlAudioDevice(&why);
        ASSERT_TRUE(device) << why;
        EXPECT_EQ(device->Name(), "sdl:disk");
        host::AudioSource& s = device->CreateSource();
        s.SetClip(host::AudioClip::DecodeOgg(Tone(200, 22050, 1, 0.8), "tone"));
        s.SetVolume(0.5f);
        s.Play();
        // Waits up to 400 * 10 ms = 4 s for the 200 ms clip, so a device that gets stuck fails the
        // check below instead of hanging the run.
        for (int i = 0; i < 400 && s.IsPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(s.IsPlaying());
        auto h = device->History();
        ASSERT_EQ(h.size(), 1u);
        EXPECT_NEAR(static_cast<double>(h[0].endMicros - h[0].startMicros), 200000, 25000);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    // Read after the block above has destroyed the device, which closes the file and leaves all of
    // its output on disk.
    auto [loud, peak] = Heard(ReadRaw(raw));
    // 200 ms at 48 kHz is 9600 frames; the zero crossings of the sine are quiet.
    EXPECT_GT(loud, 8000u);
    EXPECT_LT(loud, 9700u);
    // Tone amplitude 0.8 times source volume 0.5 gives a peak of 0.4.
    EXPECT_NEAR(peak, 0.4f, 0.03f);
}

// The program's own path: a window, its audio device, and a clip played from the frame entry.
TEST(DesktopWindow, PlaysAnOggThroughTheWindowsAudio) {
    if (!OnTestDisplay()) GTEST_SKIP() << "needs the virtual display of the window test";
    {
        // A display that answers first: the run below would go on headless without one.
        std::string why;
        ASSERT_TRUE(OpenOnTestDisplay(32, 32, 1, why)) << why;
    }
    TempFolder dir;
    std::filesystem::path raw = dir / "window.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // Starts the clip once the engine is attached, then polls it each frame. endedAt doubles as
    // the "not ended yet" mark while it is 0, so the first frame that finds the source silent is
    // recorded and ends the run.
    struct App : host::ApplicationComponent {
        std::shared_ptr<const host::AudioClip> clip;
        std::string device;
        int64_t endedAt = 0;
        host::AudioSource* source = nullptr;
        void Start() override {
            host::AudioDevice& audio = AttachedEngine()->Audio();
            device = audio.Name();
            source = &audio.CreateSource();
            source->SetClip(clip);
            source->Play();
        }
        void Update() override {
            if (source && !source->IsPlaying() && endedAt == 0) {
                endedAt = AttachedEngine()->FrameCount();
                AttachedEngine()->Quit();
            }
        }
    } app;
    app.clip = host::AudioClip::DecodeOgg(Tone(300, 44100, 2), "window tone");
    host::HostOptions o;
    o.width = 32;
    o.height = 32;
    o.frames = 300;
    // The SDL device plays in real time, so the frames have to as well; otherwise they could run
    // out before the 300 ms of sound do.
    o.clock = host::ClockChoice::Real;
    o.dataDir = (dir / "data").string();
    EXPECT_EQ(host::RunHost(o, app), 0);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(app.device, "sdl:disk");
    EXPECT_GT(app.endedAt, 0);
    auto [loud, peak] = Heard(ReadRaw(raw));
    // 300 ms at 48 kHz are 14400 frames; 80 percent of them, 11520, must be audible.
    EXPECT_GT(loud, 48000u * 3 / 10 * 8 / 10);
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

}  // namespace
}  // namespace hosttest
