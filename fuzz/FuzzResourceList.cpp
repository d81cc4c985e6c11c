// The resource lists of a pack ("img.inf", "seb.inf", ...): the first byte picks the list, the
// rest is its text, in an archive that also holds a picture, a sprite set and an option file.
// Any list either loads or fails the load with a framework error, and the next load of a good
// pack then starts afresh.

#include <unistd.h>

#include <filesystem>

#include "FuzzTarget.h"
#include "SebWriter.h"
#include "core/AssetReader.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JarWriter.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/ImageCodec.h"
#include "host/RenderTarget.h"
#include "resources/ImageAtlasManager.h"
#include "resources/ResourceManager.h"

using tfw::ByteArray;
using tfw::ResourceManager;

namespace {

std::vector<uint8_t> Picture() {
    host::RenderTarget picture(4, 4);
    for (auto& p : picture.Pixels())
        p = host::Color32{200, 30, 30, 255};
    return host::EncodePng(picture, host::PngColorType::Rgba);
}

// One key of 4 by 4, the same size as the picture, is enough for lists that name s.seb.
std::vector<uint8_t> Set() {
    sebwriter::Key k;
    k.w = 4;
    k.h = 4;
    return sebwriter::Write({1, 3, {{k}}});
}

// The engine and an empty packaged folder the loads need.
struct World {
    std::filesystem::path root;
    host::ApplicationComponent app;
    std::unique_ptr<host::Engine> engine;
    World() {
        tfw::Config::PRINT = false;
        host::SetLogSink([](std::string_view) {});
        // The process id in the name keeps fuzz processes running side by side out of each other's
        // folder, which the destructor deletes whole.
        root = std::filesystem::temp_directory_path() / ("arcade-fuzz-lists-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Data");
        tfw::AssetReader::SetAssetFolder(root.string());
        host::EngineSettings s;
        s.width = 64;
        s.height = 64;
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->Attach(app);
    }
    // Order matters: the atlas manager is a singleton that outlives this object, so it is emptied
    // while the engine still exists. The engine goes next, before app, which it was attached to
    // and which is destroyed only after this body. The error_code overload keeps a failed delete
    // from throwing out of a destructor.
    ~World() {
        tfw::ImageAtlasManager::GetInstance().Dispose();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Puts the fuzzed text under the chosen list name beside fixed entries that its lines can refer to
// by name. The statics are built on the first call, after the entry has made its World, and serve
// all later inputs, so the picture is encoded once rather than on every run.
ByteArray Pack(const std::string& list, std::span<const uint8_t> text) {
    static const std::vector<uint8_t> picture = Picture(), set = Set();
    static const std::vector<uint8_t> option{2, 2, 2, 2, 1, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2,
                                             0, 0, 0};
    tfw::JarWriter writer;
    writer.Add(tfw::String(list.c_str()), text);
    writer.Add("a.png", picture);
    writer.Add("b.png", picture);
    writer.Add("a.opt", option);
    writer.Add("s.seb", set);
    return writer.ToByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first run and kept until the process exits, so the inputs share one engine and
    // one asset folder.
    static World world;
    if (size == 0) return 0;
    // The remainder keeps any first byte inside the table: a byte equal to RES_NUM picks list 0
    // again.
    const std::string list = ResourceManager::DEFAULT_LIST_FILES[data[0] % ResourceManager::RES_NUM];
    ResourceManager rm;
    try {
        rm.Load(Pack(list, std::span<const uint8_t>(data + 1, size - 1)), 3);
    } catch (const tfw::Exception&) {
        if (rm.IsLoaded()) fuzz::Violation("a failed load counts as loaded");
    }
    // The same manager is reused on purpose, so leftovers of the first load would show here. There
    // is no try block: this pack is good, and an error from it must surface. The list is the five
    // characters of the name, without a terminator.
    rm.Load(Pack("img.inf", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("b.png"), 5)), 3);
    if (!rm.IsLoaded()) fuzz::Violation("the next load starts afresh");
    rm.Dispose();
    // The singleton would otherwise carry atlases from one input into the next and make a failure
    // depend on earlier runs.
    tfw::ImageAtlasManager::GetInstance().Dispose();
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    // Mirrors the entry's split: one byte for the list index, then the list text.
    auto seed = [](uint8_t list, const std::string& text) {
        std::vector<uint8_t> s{list};
        s.insert(s.end(), text.begin(), text.end());
        return s;
    };
    return {
        seed(ResourceManager::RES_IMAGE, "a.png,pt,q+2,@\nb.png,q-3,e8x8,bin\n-1\n3\ta.png,565\n"),
        seed(ResourceManager::RES_SEB, "s.seb\ns.seb,u\ns.seb,v,c3,x\n"),
        seed(ResourceManager::RES_SOUND, "se/ok.mld\n2\tbgm.ogg\n"),
        seed(ResourceManager::RES_FIGURE, "x\n7\ty\n"),
        seed(ResourceManager::RES_GROUP, "a.png\nb.png\n"),
    };
}
