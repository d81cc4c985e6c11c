#include "resources/SoundPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "OggSynth.h"
#include "core/AssetReader.h"
#include "core/Config.h"
#include "host/AudioDevice.h"
#include "host/Engine.h"
#include "resources/SoundOGG.h"

namespace tfw {
namespace {

// Clips at 1000 Hz: one frame per millisecond.
SoundBase::Clip Clip(int64_t millis, const std::string& name) {
    return host::AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(millis), 500), 1, 1000,
                                        name);
}

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        host::EngineSettings s;
        s.width = 8;
        s.height = 8;
        engine_ = std::make_unique<host::Engine>(std::move(s));
        engine_->Attach(app_);
        Config::ENGINE_EDITOR = false;
        SoundPlayer::Reset();
    }
    ~SoundPlayerTest() override {
        sounds_.clear();
        SoundPlayer::Reset();
        Config::ResetDefaults();
    }

    /// An effect (type 1, once), a music track (type 0, loop -1) or a one-shot music sound.
    SoundOGG& Effect(int64_t millis = 1000) { return Make(millis, 1, 0); }
    SoundOGG& Track() { return Make(1000, 0, -1); }
    SoundOGG& Jingle(int64_t millis = 1000) { return Make(millis, 0, 0); }
    SoundOGG& Make(int64_t millis, int32_t type, int32_t loop) {
        sounds_.push_back(
            std::make_unique<SoundOGG>(Clip(millis, "s" + std::to_string(sounds_.size())), type, loop));
        return *sounds_.back();
    }
    /// Which sound each port holds: its index in sounds_, or -1.
    std::vector<int> Ports() {
        std::vector<int> out;
        for (int32_t i = 0; i < SoundPlayer::PORT_NUM; ++i) {
            const SoundBase* s = P().GetPortInfo(i).sound;
            int found = -1;
            for (size_t k = 0; k < sounds_.size(); ++k) {
                if (sounds_[k].get() == s) found = static_cast<int>(k);
            }
            out.push_back(found);
        }
        return out;
    }
    void RunFor(int64_t micros) {
        int64_t until = engine_->TimeMicros() + micros;
        while (engine_->TimeMicros() < until)
            engine_->RunFrame();
    }
    SoundPlayer& P() { return SoundPlayer::GetInstance(); }

    host::ApplicationComponent app_;
    std::unique_ptr<host::Engine> engine_;
    std::vector<std::unique_ptr<SoundOGG>> sounds_;
};

TEST_F(SoundPlayerTest, PortsAreTakenOverByPriority) {
    struct Case {
        const char* what;
        std::vector<char> playing;  // e effect, t track, j one-shot music
        char next;
        std::vector<int> ports;  // sound on each port afterwards (index of creation)
    } cases[] = {
        {"a new effect takes the first effect's port", {'e', 'e', 'e', 'e'}, 'e', {4, 1, 2, 3}},
        {"an effect does not displace tracks", {'t', 't', 't', 't'}, 'e', {0, 1, 2, 3}},
        {"a new track takes the first track's port", {'t', 't', 't', 't'}, 't', {4, 1, 2, 3}},
        {"one-shot music takes an effect's port, not the track's", {'t', 'e', 'e', 'e'}, 'j', {0, 4, 2, 3}},
        {"one-shot music takes the first port of its own priority", {'j', 'j', 't', 't'}, 'j', {4, 1, 2, 3}},
        {"an effect does not displace one-shot music", {'j', 'j', 'j', 'j'}, 'e', {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sounds_.clear();
        SoundPlayer::Reset();
        auto make = [&](char k) -> SoundOGG& { return k == 'e' ? Effect() : k == 't' ? Track() : Jingle(); };
        for (char k : c.playing)
            P().Play(make(k));
        SoundOGG& next = make(c.next);
        P().Play(next);
        EXPECT_EQ(Ports(), c.ports);
        // Whoever lost a port has stopped; the newcomer plays only if it got one.
        bool placed = c.ports[0] == 4 || c.ports[1] == 4;
        EXPECT_EQ(next.GetState(), placed ? SoundBase::PLAYING : SoundBase::PAUSED);
        for (size_t k = 0; k < 4; ++k) {
            bool onPort = std::find(c.ports.begin(), c.ports.end(), static_cast<int>(k)) != c.ports.end();
            EXPECT_EQ(sounds_[k]->GetState(), onPort ? SoundBase::PLAYING : SoundBase::PAUSED) << k;
        }
    }
}

TEST_F(SoundPlayerTest, FinishedSoundsFreeTheirPortBeforeAnyTakeOver) {
    SoundOGG& shortOne = Effect(50);
    P().Play(Track());
    P().Play(shortOne);
    P().Play(Track());
    P().Play(Track());
    EXPECT_EQ(shortOne.GetState(), SoundBase::PLAYING);
    RunFor(60000);
    // Ended, still on its port until a port is looked for.
    EXPECT_EQ(shortOne.GetState(), SoundBase::PAUSED);
    EXPECT_EQ(Ports(), (std::vector<int>{1, 0, 2, 3}));
    SoundOGG& next = Effect();
    P().Play(next);
    EXPECT_EQ(Ports(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(next.GetState(), SoundBase::PLAYING);
}

TEST_F(SoundPlayerTest, PlayingAgainRestartsOnTheSamePortWithTheNewVolume) {
    SoundOGG& a = Effect(1000);
    P().Play(Effect());
    P().Play(a);
    RunFor(300000);
    host::AudioSource* port = a.track_();
    ASSERT_NE(port, nullptr);
    EXPECT_GT(port->Time(), 0.25);
    P().SetVolume(1, 255);  // effects are not in the playing list: only reaches a on the next Play
    EXPECT_FLOAT_EQ(port->Volume(), 127.0f / 255.0f);
    P().Play(a);
    EXPECT_EQ(a.track_(), port);
    EXPECT_EQ(port->Time(), 0);
    EXPECT_FLOAT_EQ(port->Volume(), 1.0f);
    EXPECT_EQ(P().GetPortInfo(1).sound, &a);
}

TEST_F(SoundPlayerTest, MuteStopsEffectsFromStartingAndKeepsMusicAtVolumeZero) {
    SoundOGG& effect = Effect();
    SoundOGG& track = Track();
    SoundOGG& jingle = Jingle();
    P().SetMute(1, true);
    P().Play(effect);
    EXPECT_EQ(effect.track_(), nullptr);

    P().SetMute(1, false);
    P().Play(effect);
    P().SetMute(1, true);
    P().Play(effect);  // playing: restarts, silent
    ASSERT_NE(effect.track_(), nullptr);
    EXPECT_EQ(effect.track_()->Volume(), 0);

    P().SetMute(0, true);
    P().Play(track);
    ASSERT_NE(track.track_(), nullptr);
    EXPECT_EQ(track.track_()->Volume(), 0);
    EXPECT_TRUE(track.track_()->IsPlaying());
    P().SetMute(0, false);  // heard at once: the track is in the playing list
    EXPECT_FLOAT_EQ(track.track_()->Volume(), 127.0f / 255.0f);

    P().Play(jingle);
    P().SetMute(0, true);
    EXPECT_EQ(track.track_()->Volume(), 0);
    EXPECT_FLOAT_EQ(jingle.track_()->Volume(), 127.0f / 255.0f);  // one-shot: keeps its volume
    P().ReflectVolumeAndMute();
    EXPECT_EQ(track.track_()->Volume(), 0);

    // A track taken over stays in the list until it is stopped.
    EXPECT_TRUE(P().PlayingList().Contains(&track));
    track.Stop();
    EXPECT_FALSE(P().PlayingList().Contains(&track));
}

TEST_F(SoundPlayerTest, LoopFollowsTheSoundOnItsPort) {
    SoundOGG& s = Jingle(100);
    P().Play(s);
    host::AudioSource* port = s.track_();
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->Loop());
    s.SetLoop(-1);
    EXPECT_TRUE(port->Loop());
    RunFor(250000);
    EXPECT_EQ(s.GetState(), SoundBase::PLAYING);
    s.SetLoop(1);  // only -1 loops a sound already on its port
    EXPECT_FALSE(port->Loop());
    RunFor(100000);
    EXPECT_EQ(s.GetState(), SoundBase::PAUSED);
    P().Play(s);  // any loop value other than 0 loops at the start
    EXPECT_TRUE(s.track_()->Loop());
    EXPECT_EQ(s.Priority(), SoundBase::MAX_PRIORITY);
}

TEST_F(SoundPlayerTest, JingleReportsPlayingUntilItEnds) {
    SoundOGG& j = Jingle(200);
    EXPECT_EQ(j.GetState(), SoundBase::PAUSED);
    P().Play(j);
    EXPECT_EQ(j.Priority(), SoundBase::NORM_PRIORITY);
    RunFor(150000);
    EXPECT_EQ(j.state_(), SoundBase::PLAYING);
    RunFor(100000);
    EXPECT_EQ(j.state_(), SoundBase::PAUSED);
    auto h = engine_->Audio().History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].endMicros - h[0].startMicros, 200000);
}

TEST_F(SoundPlayerTest, VolumesTypesAndDisposal) {
    SoundOGG& t = Track();
    P().SetVolume(0, 255);
    P().Play(t);
    EXPECT_FLOAT_EQ(t.track_()->Volume(), 1.0f);
    P().SetMasterVolume(0, 0);
    P().ReflectVolumeAndMute();
    EXPECT_EQ(t.track_()->Volume(), 0);

    Config::ENGINE_EDITOR = true;  // the editor plays at a tenth
    P().SetMasterVolume(0, 1);
    P().SetVolume(0, 255);
    EXPECT_FLOAT_EQ(t.track_()->Volume(), 25.0f / 255.0f);
    Config::ENGINE_EDITOR = false;

    SoundOGG& odd = Make(100, 2, 0);
    EXPECT_THROW(P().Play(odd), ArgumentOutOfRangeException);

    SoundOGG none(nullptr, 1, 0);  // a clip that was not found: a port, but nothing plays
    P().Play(none);
    EXPECT_EQ(none.GetState(), SoundBase::NO_DATA);

    int32_t listed = SoundBase::SoundListSize();
    t.Dispose();
    EXPECT_EQ(t.GetState(), SoundBase::NO_DATA);
    EXPECT_EQ(t.SoundType(), 0);
    EXPECT_EQ(t.track_(), nullptr);
    EXPECT_FALSE(P().PlayingList().Contains(&t));
    EXPECT_EQ(SoundBase::SoundListSize(), listed - 1);

    // A sound destroyed on a port leaves it.
    auto gone = std::make_unique<SoundOGG>(Clip(500, "gone"), 0, -1);
    P().Play(*gone);
    const SoundBase* was = gone.get();
    gone.reset();
    for (int32_t i = 0; i < SoundPlayer::PORT_NUM; ++i)
        EXPECT_NE(P().GetPortInfo(i).sound, was);
    EXPECT_FALSE(P().PlayingList().Contains(const_cast<SoundBase*>(was)));
}

TEST_F(SoundPlayerTest, EachEngineHasItsOwnPlayerAndItsEndReleasesIt) {
    SoundOGG& track = Track();
    SoundOGG& effect = Effect();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        P().SetVolume(0, 200);
        P().Play(track);
        P().Play(effect);
        EXPECT_EQ(track.GetState(), SoundBase::PLAYING);
        EXPECT_EQ(effect.GetState(), SoundBase::PLAYING);
        // The ports' sources are this engine's, and both sounds started on them.
        host::AudioDevice& device = engine_->Audio();
        for (int32_t i = 0; i < SoundPlayer::PORT_NUM; ++i) {
            const host::AudioSource* source = P().GetPortInfo(i).component;
            ASSERT_LT(static_cast<size_t>(source->Index()), device.SourceCount());
            EXPECT_EQ(source, &device.Source(static_cast<size_t>(source->Index())));
        }
        EXPECT_EQ(device.History().size(), 2u);
        RunFor(100000);

        // The engine ends while both play; nothing resets the player by hand.
        engine_->Shutdown();
        engine_.reset();
        EXPECT_EQ(SoundPlayer::Peek(), nullptr);
        // The sounds outlive it: they are quiet, and touching them reaches no freed source.
        EXPECT_EQ(track.GetState(), SoundBase::PAUSED);
        EXPECT_EQ(track.track_(), nullptr);
        track.SetLoop(-1);
        track.Stop();

        host::EngineSettings s;
        s.width = 8;
        s.height = 8;
        engine_ = std::make_unique<host::Engine>(std::move(s));
        engine_->Attach(app_);
        // A fresh player: default volume, nothing on its ports until played again.
        EXPECT_EQ(P().GetVolume(0), 127);
        EXPECT_EQ(track.GetState(), SoundBase::PAUSED);
    }
}

TEST_F(SoundPlayerTest, LoadsPackagedOggWithoutItsExtension) {
    auto dir = std::filesystem::temp_directory_path() / ("arcade-snd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Data/sound");
    auto pcm = oggsynth::Render({{oggsynth::Wave::Square, 330, 120, 0.4}}, 22050, 1);
    auto ogg = oggsynth::EncodeOgg(pcm, 1, 22050);
    std::ofstream(dir / "Data/sound/se01.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    std::ofstream(dir / "Data/sound/bad.ogg") << "not a clip";
    // A sound first header (58 bytes) and nothing of Vorbis after it.
    std::vector<uint8_t> damaged(ogg.begin(), ogg.begin() + 58);
    damaged.resize(300, 0x33);
    std::ofstream(dir / "Data/sound/damaged.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    AssetReader::SetAssetFolder(dir.string());

    // Loading leaves the decoding to the first start.
    auto s = SoundOGG::Load("Data/sound/se01.mld");
    ASSERT_TRUE(s->Data());
    EXPECT_FALSE(s->Data()->IsDecoded());
    s->Play(255, false);
    EXPECT_TRUE(s->Data()->IsDecoded());
    EXPECT_EQ(s->GetState(), SoundBase::PLAYING);
    s->Stop();
    EXPECT_EQ(s->Data()->Frames(), 2646);
    // A damaged stream loads, and its start fails quietly: it is not played and holds no port.
    auto broken = SoundOGG::Load("Data/sound/damaged.ogg");
    ASSERT_TRUE(broken->Data());
    broken->Play(255, false);
    EXPECT_EQ(broken->GetState(), SoundBase::PAUSED);
    EXPECT_EQ(broken->track_(), nullptr);
    // Decoded ahead on a thread of its own, a clip starts as it does without: the same frames,
    // and a damaged one still fails quietly at its start; a sound dropped meanwhile waits for it.
    auto ahead = SoundOGG::Load("Data/sound/se01.mld");
    ahead->DecodeAhead();
    ahead->Play(255, false);
    EXPECT_EQ(ahead->GetState(), SoundBase::PLAYING);
    ahead->Stop();
    EXPECT_EQ(ahead->Data()->Frames(), 2646);
    auto brokenAhead = SoundOGG::Load("Data/sound/damaged.ogg");
    brokenAhead->DecodeAhead();
    brokenAhead->Play(255, false);
    EXPECT_EQ(brokenAhead->GetState(), SoundBase::PAUSED);
    SoundOGG::Load("Data/sound/se01.mld")->DecodeAhead();
    EXPECT_EQ(s->SoundType(), 1);
    EXPECT_EQ(s->Loop(), 0);
    auto missing = SoundOGG::Load("Data/sound/none.ogg");
    EXPECT_FALSE(missing->Data());
    EXPECT_EQ(missing->GetState(), SoundBase::NO_DATA);
    EXPECT_THROW(SoundOGG::Load("Data/sound/bad.ogg"), IOException);
    s->SetName("se01.ogg");
    EXPECT_TRUE(s->ToString().StartsWith(u"[se01.ogg] "));

    AssetReader::Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tfw
