// An asset manifest as it arrives: an archive whose text asset holds "manifest.xml". Any bytes
// either are refused with a framework error or load into a manifest whose written text loads
// again and writes the same text; an archive hands out exactly its bytes; and the loader of every
// asset has, level by level, one loader for each distinct dependency the manifest lists
// (materials, then animations, then textures).

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "core/Exception.h"
#include "host/HostLog.h"
#include "online/config/XmlElement.h"
#include "online/resources/AssetBundle.h"
#include "online/resources/AssetLoader.h"
#include "online/resources/Manifest.h"

using online::XmlElement;
using online::ResAssetBundle::AssetLoader;
using online::ResAssetBundle::Manifest;
using tfw::String;

namespace {

const bool kQuiet = (host::SetLogSink([](std::string_view) {}), true);

// Loaders are made per path through the dependencies, not per asset, so a manifest of stacked
// diamonds makes exponentially many; past this many the loader tree is not built here.
constexpr double kMostLoaders = 4096;

std::vector<String> Dependencies(const Manifest::Asset& a) {
    std::vector<String> names;
    auto add = [&](const String& n) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    for (int32_t i = 0; i < a.GetDependMatCount(); ++i)
        add(a.GetDependMatByIndex(i)->Asset());
    for (int32_t i = 0; i < a.GetDependAnimCount(); ++i)
        add(a.GetDependAnimByIndex(i)->Asset());
    for (int32_t i = 0; i < a.GetDependTexCount(); ++i)
        add(a.GetDependTexByIndex(i)->Asset());
    return names;
}

// How many loaders the asset's loader makes with its own; the manifest has no cycles.
double Loaders(const Manifest& m, const String& file, std::map<String, double>& known) {
    if (auto it = known.find(file); it != known.end()) return it->second;
    double n = 1;
    if (const Manifest::Asset* a = m.GetAsset(file)) {
        for (const String& d : Dependencies(*a))
            n += Loaders(m, d, known);
    }
    return known[file] = n;
}

void CheckLoader(const Manifest& m, const AssetLoader& loader) {
    const Manifest::Asset* a = m.GetAsset(loader.AssetFile());
    if (!a) fuzz::Violation("a loader's asset is in the manifest");
    const Manifest::Package* p = m.GetAssetPackage(loader.AssetFile());
    if (loader.PackageFile() != p->File() || loader.PackageVersion() != p->Version())
        fuzz::Violation("a loader names the package of its asset");
    const std::vector<String> expected = Dependencies(*a);
    const auto& made = loader.DependLoaders();
    if (made.size() != expected.size()) fuzz::Violation("one loader per distinct dependency");
    for (size_t i = 0; i < made.size(); ++i) {
        if (made[i].first != expected[i] || made[i].second->AssetFile() != expected[i])
            fuzz::Violation("dependency loaders in the manifest's order");
        CheckLoader(m, *made[i].second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto archive = online::AssetBundle::LoadFromMemory(bytes);
    auto text = std::dynamic_pointer_cast<online::TextAsset>(archive->mainAsset());
    if (!text || text->Bytes() != bytes) fuzz::Violation("the archive hands out its bytes");
    archive->Unload(false);
    if (archive->mainAsset() != text) fuzz::Violation("an archive unloaded alone keeps its asset");

    Manifest manifest;
    try {
        manifest.Load(XmlElement::Parse(text->Text()));
    } catch (const tfw::Exception&) {
        return 0;
    }
    const String written = manifest.ToXMLString();
    Manifest again;
    try {
        again.Load(XmlElement::Parse(written));
    } catch (const tfw::Exception&) {
        fuzz::Violation("the written manifest loads");
    }
    if (again.ToXMLString() != written) fuzz::Violation("the written manifest writes the same text");

    std::map<String, double> known;
    for (const String& package : manifest.GetAllPackageFiles()) {
        for (const String& asset : manifest.GetAllAssetFileInPackage(package)) {
            if (Loaders(manifest, asset, known) > kMostLoaders) continue;
            try {
                CheckLoader(manifest, AssetLoader(asset, &manifest));
            } catch (const tfw::Exception&) {
                fuzz::Violation("a loaded manifest's assets can be loaded");
            }
        }
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    const std::string texts[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Packages>\n"
        "\t<Package File=\"00001\" Version=\"3\" CreateTime=\"1234.5\">\n"
        "\t\t<Asset File=\"hero.prefab\" Version=\"2\" FromAsset=\"hero.fbx\">\n"
        "\t\t\t<DependentMaterial Asset=\"skin.mat\" MaterialIndex=\"1\" TransformPath=\"hero/body\"/>\n"
        "\t\t\t<DependentAnimation Asset=\"run.anim\" AnimationName=\"run\" TransformPath=\"hero\"/>\n"
        "\t\t\t<DependentTexture Asset=\"skin.png\" PropertyName=\"_MainTex\"/>\n"
        "\t\t</Asset>\n"
        "\t\t<Asset File=\"skin.mat\"><DependentTexture Asset=\"skin.png\" "
        "PropertyName=\"_BumpMap\"/></Asset>\n"
        "\t</Package>\n"
        "\t<Package File=\"00002\" Version=\"1\" CreateTime=\"-1.5e300\">\n"
        "\t\t<Asset File=\"skin.png\" Version=\"1\"/>\n"
        "\t\t<Asset File=\"run.anim\" Version=\"7\" FromAsset=\"R&amp;D's\"/>\n"
        "\t</Package>\n"
        "</Packages>\n",
        "<Packages><Package File=\"p\"><Asset File=\"a\"><DependentMaterial Asset=\"b\"/>"
        "<DependentMaterial Asset=\"c\"/></Asset><Asset File=\"b\"><DependentTexture Asset=\"t\"/></Asset>"
        "<Asset File=\"c\"><DependentTexture Asset=\"t\"/></Asset><Asset File=\"t\"/></Package></Packages>",
        "<Packages><Package File=\"00009\" CreateTime=\"NaN\"/></Packages>",
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& t : texts)
        seeds.emplace_back(t.begin(), t.end());
    return seeds;
}
