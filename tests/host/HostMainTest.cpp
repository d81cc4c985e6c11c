/*
 * Tests the host program around the engine: its command line, the choice and making of its data
 * folders, whole headless runs through RunHost, and the atomic writing of files. The headless
 * tests fill in HostOptions, run an application to its end and then look at the exit status, the
 * application's log and the pictures left in the screenshot folder. Each test that touches the
 * disk works in its own TempFolder. The umask and the file size limit belong to the process, so
 * one is restored after use and the other is set in a child process.
 */
#include "host/HostMain.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "TempFolder.h"
#include "TestApp.h"
#include "host/AtomicFile.h"
#include "host/DataFolders.h"
#include "host/HostError.h"
#include "host/PngCodec.h"

namespace hosttest {
namespace {

host::HostOptions Parse(std::vector<std::string> args) {
    return host::ParseHostOptions(args);
}

TEST(HostOptions, ParsesTheCommandLine) {
    // Values are given both as the next argument and after an equals sign; both forms have to
    // work.
    auto o = Parse({"--headless", "--frames", "60", "--screenshot-every=20", "--screenshot-at-exit",
                    "--screenshot-dir", "shots", "--script", "in.txt", "--scale", "3", "--size", "240x280",
                    "--data-dir=/tmp/d", "--real-clock"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshotEvery, 20);
    EXPECT_TRUE(o.screenshotAtExit);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.width, 240);
    EXPECT_EQ(o.height, 280);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.clock, host::ClockChoice::Real);
    // An empty command line shows the defaults; 0 frames stands for no frame limit having been
    // given.
    auto d = Parse({});
    EXPECT_FALSE(d.headless);
    EXPECT_EQ(d.scale, 2);
    EXPECT_EQ(d.frames, 0);
    EXPECT_EQ(d.clock, host::ClockChoice::Default);
    EXPECT_TRUE(Parse({"--help"}).help);

    // Covers a missing value, zero, a non-number, trailing characters, values out of range, a
    // value on a plain flag, an empty value, an unknown option, a stray word and a negative count.
    // In the last two sizes one side is acceptable and the other too large, so each side must be
    // checked.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},        {"--frames", "0"},
        {"--frames", "ten"}, {"--frames", "5x"},
        {"--scale", "9"},    {"--scale", "0"},
        {"--size", "240"},   {"--size", "0x10"},
        {"--headless=yes"},  {"--screenshot-dir", ""},
        {"--data-dir="},     {"--what"},
        {"positional"},      {"--screenshot-every", "-1"},
        {"--size", "4097x100"}, {"--size", "100x16384"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(host::ParseHostOptions(args), host::HostError) << args[0];
    }
}

TEST(DataFolders, ChoosesTheRootByPrecedence) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        std::string option;
        Env env;
        std::string root;
    };
    // The option wins, then ARCADE_DATA_DIR, both used as they stand; XDG_DATA_HOME and HOME get a
    // subfolder added. A variable that is set but empty counts as absent, a relative XDG_DATA_HOME
    // is passed over, and with nothing to go by the root is empty.
    const Case cases[] = {
        {"/opt/d", {{"ARCADE_DATA_DIR", "/e"}, {"HOME", "/h"}}, "/opt/d"},
        {"", {{"ARCADE_DATA_DIR", "/e"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/e"},
        {"", {{"ARCADE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/arcade"},
        {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/share/arcade"},
        {"", {{"HOME", "/h"}}, "/h/.local/share/arcade"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        auto root =
            host::DataFolders::ResolveRoot(c.option, [&](const char* name) -> std::optional<std::string> {
                auto it = c.env.find(name);
                return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
            });
        EXPECT_EQ(root.string(), c.root);
    }
}

TEST(DataFolders, MakesFoldersOnDemand) {
    TempFolder dir;
    host::DataFolders folders(dir / "data");
    // Constructing the object creates nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    // Ensure also makes the missing parent, since data itself does not exist yet.
    EXPECT_EQ(folders.Ensure(host::DataFolder::Records), dir / "data" / "records");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "records"));
    EXPECT_EQ(folders.PreferencesFile(), dir / "data" / "preferences");
    // An ordinary file takes the place of the folder, which Ensure must report rather than return
    // a path that cannot be used.
    TempFolder::Write(dir / "data" / "files", "in the way");
    EXPECT_THROW(folders.Ensure(host::DataFolder::Files), host::HostError);
}

// A headless run on the virtual clock, as `arcade --headless` does it.
struct RunResult {
    TestApp app;
    std::vector<std::string> shots;  // file names
    std::vector<std::string> bytes;  // their contents
    int exitCode = -1;
};

// Runs share the script and the data folder of dir and differ only in the screenshot folder, so
// the data a first run leaves behind must not change a second one.
void HeadlessRun(const TempFolder& dir, const std::string& name, RunResult& run) {
    TempFolder::Write(dir / "input.txt",
                      "# a key held from frame 10, a drag from 12 to 15\n"
                      "10 key down a\n"
                      "12 down 0 40 30\n"
                      "13 move 0 50 30\n"
                      "15 up 0 60 30\n"
                      "20 text \"hi\"\n"
                      "25 dialog 4\n"
                      "50 down 1 70 70\n");
    host::HostOptions o;
    o.headless = true;
    o.frames = 60;
    // Every 20 of 60 frames gives pictures 20, 40 and 60, and the exit adds one more, numbered
    // with the last frame.
    o.screenshotEvery = 20;
    o.screenshotAtExit = true;
    o.screenshotDir = (dir / name).string();
    o.script = (dir / "input.txt").string();
    o.width = 96;
    o.height = 112;
    o.dataDir = (dir / "data").string();
    run.exitCode = host::RunHost(o, run.app);
    for (const char* f : {"frame-000020.png", "frame-000040.png", "frame-000060.png", "exit-000060.png"}) {
        run.shots.push_back(f);
        run.bytes.push_back(TempFolder::Read(dir / name / f));
    }
}

TEST(HeadlessRun, IsRepeatableAndDeliversScriptedInputInItsFrames) {
    TempFolder dir;
    RunResult a, b;
    HeadlessRun(dir, "first", a);
    HeadlessRun(dir, "second", b);
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    for (size_t i = 0; i < a.bytes.size(); ++i) {
        // Two missing pictures would compare as equal, so each has to have contents first.
        ASSERT_FALSE(a.bytes[i].empty()) << a.shots[i];
        EXPECT_EQ(a.bytes[i], b.bytes[i]) << a.shots[i] << " differs between two runs";
    }
    EXPECT_NE(a.bytes[0], a.bytes[1]);  // the picture does change over the run
    EXPECT_EQ(a.app.log, b.app.log);

    auto has = [&](int64_t frame, const std::string& line) {
        auto f = a.app.Frame(frame);
        return std::find(f.begin(), f.end(), line) != f.end();
    };
    EXPECT_TRUE(has(10, "pressed a"));
    EXPECT_TRUE(has(10, "OnGUI KeyDown a"));
    // The script counts y from the top and touches from the bottom: 112 - 30 = 82. The GUI event
    // below keeps the 30.
    EXPECT_TRUE(has(12, "touch 0 began 40,82"));
    EXPECT_TRUE(has(12, "OnGUI MouseDown 0@40,30"));
    EXPECT_TRUE(has(13, "touch 0 moved 50,82"));
    EXPECT_TRUE(has(15, "touch 0 ended 60,82"));
    EXPECT_TRUE(has(15, "OnGUI MouseUp 0@60,30"));
    EXPECT_TRUE(has(20, "text hi"));
    EXPECT_TRUE(has(25, "dialog 4 -"));
    EXPECT_TRUE(has(50, "touch 1 began 70,42"));
    // And nowhere else.
    int presses = 0, begans = 0;
    for (const auto& l : a.app.log) {
        // The comparison adds 1 for a match and 0 otherwise.
        presses += l.find("pressed") != std::string::npos;
        begans += l.find("began") != std::string::npos;
    }
    EXPECT_EQ(presses, 1);
    // One for finger 0 in frame 12 and one for finger 1 in frame 50; a held finger must not begin
    // again.
    EXPECT_EQ(begans, 2);
    EXPECT_EQ(a.app.log.back(), "60 Quit");

    // The last picture: the key band, the square of finger 1 (still down), frame 60's colour.
    auto bytes =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(a.bytes[3].data()), a.bytes[3].size());
    host::RenderTarget last = host::DecodePng(bytes);
    ASSERT_EQ(last.Width(), 96);
    // The key is pressed in frame 10 and never released, so its band is still drawn at the end.
    EXPECT_EQ(last.At(50, 2), (host::Color32{255, 0, 0, 255}));
    // Pictures use rows from the top, so the square is found at the scripted 70,70 and not at
    // touch y 42.
    EXPECT_EQ(last.At(70, 70), (host::Color32{255, 255, 255, 255}));
    EXPECT_EQ(last.At(20, 50), (host::Color32{180, 40, 80, 255}));
}

TEST(HeadlessRun, TheExitStatusIsTheApplications) {
    struct Ending : host::ApplicationComponent {
        int status = 0;
        // No frame limit is set, so this call is what ends the run, in its first Update.
        void Update() override { AttachedEngine()->Quit(); }
        int ExitStatus() const override { return status; }
    };
    TempFolder dir;
    host::HostOptions o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    Ending ending;
    EXPECT_EQ(host::RunHost(o, ending), 0);
    ending.status = 3;
    // The same application object is run a second time, so the first run must have let go of it.
    EXPECT_EQ(host::RunHost(o, ending), 3);
}

TEST(HeadlessRun, AScreenshotFolderThatCannotBeMadeStopsTheRunBeforeItsFirstFrame) {
    struct Counting : host::ApplicationComponent {
        int frames = 0;
        void Update() override { ++frames; }
    };
    TempFolder dir;
    TempFolder::Write(dir / "file", "not a folder");
    host::HostOptions o;
    o.headless = true;
    o.frames = 30;
    o.screenshotEvery = 20;
    // The path leads through an ordinary file, so no folder can be made there.
    o.screenshotDir = (dir / "file" / "shots").string();
    o.dataDir = (dir / "data").string();
    Counting app;
    EXPECT_EQ(host::RunHost(o, app), 1);
    // The first picture would be due at frame 20. The folder is tried beforehand, so that a run is
    // not lost halfway.
    EXPECT_EQ(app.frames, 0);
}

TEST(HeadlessRun, TheStartRemovesPicturesThatKilledWritesLeftInTheScreenshotFolder) {
    TempFolder dir;
    const auto shots = dir / "shots";
    std::filesystem::create_directories(shots);
    // The clean-up goes by name and by age, so the old files are dated back an hour.
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Both are equally old, but just the first has the name of a temporary file; the other belongs
    // to the user and has to stay.
    for (const char* name : {"frame-000020.png.tmp-Ab12Cd", "mine.png"}) {
        TempFolder::Write(shots / name, "half");
        std::filesystem::last_write_time(shots / name, hourAgo);
    }
    // A temporary file this young may still be in use by another process, so it is spared in spite
    // of its name.
    TempFolder::Write(shots / "exit.png.tmp-Fresh1", "being written");
    host::HostOptions o;
    o.headless = true;
    o.frames = 1;
    o.screenshotAtExit = true;
    o.screenshotDir = shots.string();
    o.dataDir = (dir / "data").string();
    host::ApplicationComponent idle;
    EXPECT_EQ(host::RunHost(o, idle), 0);
    EXPECT_FALSE(std::filesystem::exists(shots / "frame-000020.png.tmp-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(shots / "mine.png"));
    EXPECT_TRUE(std::filesystem::exists(shots / "exit.png.tmp-Fresh1"));
    EXPECT_TRUE(std::filesystem::exists(shots / "exit-000001.png"));
}


TEST(HostOptions, TheUsageListsTheProgramsOwnOptionsAfterTheHosts) {
    const std::string usage = host::HostUsage("arcade", "  --seed N   the seed\n");
    EXPECT_LT(usage.find("--headless"), usage.find("--seed N"));
    EXPECT_NE(usage.find("--help"), std::string::npos);
    // The program's own text is 22 characters long with its line break, and has to end the usage
    // unchanged.
    EXPECT_EQ(usage.substr(usage.size() - 22), "  --seed N   the seed\n");
}

TEST(AtomicFile, AnOutputFollowsTheUmaskAndTheProgramsStateStaysPrivate) {
    TempFolder dir;
    // The umask applies to the whole process. It is put back before the first ASSERT, which could
    // otherwise leave the test with the changed mask.
    const mode_t old = ::umask(027);
    EXPECT_EQ(host::CurrentUmask(), mode_t{027});
    host::WriteFileAtomically(dir / "shot.png", "png", host::FileAccess::Shared);
    host::WriteFileAtomically(dir / "save", "state");
    ::umask(old);
    struct stat shot {}, save {};
    ASSERT_EQ(::stat((dir / "shot.png").c_str(), &shot), 0);
    ASSERT_EQ(::stat((dir / "save").c_str(), &save), 0);
    // Masking with 0777 drops the file type bits. A shared file gets 0666 without the bits of 027,
    // which is 0640; the private one stays at 0600 under any usual mask.
    EXPECT_EQ(shot.st_mode & 0777, 0640u);
    EXPECT_EQ(save.st_mode & 0777, 0600u);
}

TEST(AtomicFile, AWritePastTheFileSizeLimitFailsAndLeavesNoTemporaryFile) {
    TempFolder dir;
    TempFolder::Write(dir / "save", "last good");
    // In a child: the limit and the signal's disposition are the process's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the rest of the tests nor the destructor
    // of dir, which would delete the folder under the parent.
    if (child == 0) {
        // By default the signal for exceeding the limit kills the process; ignored, it lets the
        // write fail with an error that can be reported.
        host::IgnoreFileSizeSignal();
        // The write below is 65536 bytes, well past these 4096, so it fails partway.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child answers through its exit status: 3 if the write did not throw, 4 if the
        // message was a different one, 0 if it went as expected.
        int status = 3;
        try {
            host::WriteFileAtomically(dir / "save", std::string(64 * 1024, 'x'));
        } catch (const host::HostError& e) {
            status = std::string(e.what()).find("cannot write") != std::string::npos ? 0 : 4;
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string kept;
    ASSERT_TRUE(host::ReadWholeFile(dir / "save", kept, 1 << 20));
    // The new contents never took the file's name, so the earlier ones are untouched.
    EXPECT_EQ(kept, "last good");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    // The save is the one entry left; a second would be the temporary file of the failed write.
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace hosttest
