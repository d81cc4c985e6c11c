/*
 * Reads a manifest of packages, assets and dependency records from XML, answers lookups on it,
 * edits it and writes it back as XML. Load builds packages through the nested Load functions, has
 * CheckDependencies test them together with those already held, and only then adds them. Packages
 * and assets each sit in an owning list that keeps their order, beside an index of raw pointers by
 * file name, and both must change together. Lookups by asset name go through GetAssetPackage,
 * which searches the packages in order. The writer does not escape texts, so the reader turns away
 * those that would not survive it.
 */
#include "online/resources/Manifest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>

#include "core/Exception.h"
#include "online/Value.h"
#include "online/config/StrParser.h"

namespace online::ResAssetBundle {

namespace {

// The writer puts texts between double quotes as they are, so a text read back from what it
// wrote must come out the same; only texts with a character that reading changes need the test.
bool WritesBack(const String& text) {
    // A text such as a&amp;b, taken literally, would be read back as a&b, so it compares unequal
    // and fails the test.
    const std::u16string_view v = text.View();
    if (v.find_first_of(u"&<>\"\t\n\r") == std::u16string_view::npos) return true;
    try {
        return XmlElement::Parse(String(u"<v a=\"" + std::u16string(v) + u"\"/>")).Attribute(u"a") == text;
    } catch (const tfw::FormatException&) {
        // A text that breaks the markup of the probe element cannot be written back either.
        return false;
    }
}

// Reads a text attribute with empty text as the fallback. The check happens here, at load, because
// the ToXMLString methods append texts unescaped and have no way to report a bad one.
String Text(const XmlElement& e, std::u16string_view name) {
    String text = StrParser::ParseStr(e.Attribute(name), String::Empty());
    if (!WritesBack(text))
        throw tfw::FormatException(
            String::FromUtf8("manifest holds a text its writer cannot write back: " + text.ToUtf8()));
    return text;
}

int32_t Int(const XmlElement& e, std::u16string_view name) {
    return StrParser::ParseDecInt(e.Attribute(name), 0);
}

void Put(std::u16string& out, const String& s) {
    out += s.View();
}

void Put(std::u16string& out, int32_t v) {
    Put(out, String(std::to_string(v).c_str()));
}

// Null for a negative index or one past the end: a list of 3 accepts 0 to 2. The pointer goes into
// the vector, so adding a record to that list may invalidate it.
template <class T>
const T* AtIndex(const std::vector<T>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

// The first record naming the asset wins. Several may name it, for example one texture used under
// two property names, and the later ones are reached only by index.
template <class T>
const T* ByAsset(const std::vector<T>& list, const String& asset) {
    for (const T& r : list) {
        if (r.Asset() == asset) return &r;
    }
    return nullptr;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& record) {
    return std::any_of(list.begin(), list.end(), [&](const T& r) { return r.IsSame(record); });
}

// Drops a record whose fields all equal those of one already listed; otherwise appends, so the
// order of first appearance is kept. Records that differ in a single field both stay.
template <class T>
void AddUnique(std::vector<T>& list, T record) {
    if (!Contains(list, record)) list.push_back(std::move(record));
}

[[noreturn]] void Refuse(const std::string& what, const String& name) {
    throw tfw::FormatException(String((what + name.ToUtf8()).c_str()));
}

}  // namespace

// --- dependency records ---------------------------------------------------------------------

std::unique_ptr<Manifest::DependentTexture> Manifest::DependentTexture::Load(const XmlElement& e) {
    // The tag is tested before any attribute is read, so null means "another kind of element" and
    // the caller can try the next kind, while a bad text in a matching element throws.
    if (e.Tag() != u"DependentTexture") return nullptr;
    return std::make_unique<DependentTexture>(Text(e, u"Asset"), Text(e, u"PropertyName"));
}

bool Manifest::DependentTexture::IsSame(const DependentTexture& o) const {
    return _asset == o._asset && _propertyName == o._propertyName;
}

String Manifest::DependentTexture::ToXMLString() const {
    std::u16string out = u"<DependentTexture Asset=\"";
    Put(out, _asset);
    out += u"\" PropertyName=\"";
    Put(out, _propertyName);
    out += u"\"/>";
    return String(out);
}

std::unique_ptr<Manifest::DependentMaterial> Manifest::DependentMaterial::Load(const XmlElement& e) {
    if (e.Tag() != u"DependentMaterial") return nullptr;
    return std::make_unique<DependentMaterial>(Text(e, u"Asset"), Int(e, u"MaterialIndex"),
                                               Text(e, u"TransformPath"));
}

bool Manifest::DependentMaterial::IsSame(const DependentMaterial& o) const {
    return _asset == o._asset && _materialIndex == o._materialIndex && _transformPath == o._transformPath;
}

String Manifest::DependentMaterial::ToXMLString() const {
    std::u16string out = u"<DependentMaterial Asset=\"";
    Put(out, _asset);
    out += u"\" MaterialIndex=\"";
    Put(out, _materialIndex);
    out += u"\" TransformPath=\"";
    Put(out, _transformPath);
    out += u"\"/>";
    return String(out);
}

std::unique_ptr<Manifest::DependentAnimation> Manifest::DependentAnimation::Load(const XmlElement& e) {
    if (e.Tag() != u"DependentAnimation") return nullptr;
    return std::make_unique<DependentAnimation>(Text(e, u"Asset"), Text(e, u"AnimationName"),
                                                Text(e, u"TransformPath"));
}

bool Manifest::DependentAnimation::IsSame(const DependentAnimation& o) const {
    return _asset == o._asset && _animationName == o._animationName && _transformPath == o._transformPath;
}

String Manifest::DependentAnimation::ToXMLString() const {
    std::u16string out = u"<DependentAnimation Asset=\"";
    Put(out, _asset);
    out += u"\" AnimationName=\"";
    Put(out, _animationName);
    out += u"\" TransformPath=\"";
    Put(out, _transformPath);
    out += u"\"/>";
    return String(out);
}

// --- assets ---------------------------------------------------------------------------------

std::unique_ptr<Manifest::Asset> Manifest::Asset::Load(const XmlElement& e) {
    if (e.Tag() != u"Asset") return nullptr;
    // Builds the asset from its own attributes first, then files each child under the one record
    // kind whose tag it carries. Children with other tags are skipped, and repeated records
    // collapse into one.
    auto asset = std::make_unique<Asset>(Text(e, u"File"), Int(e, u"Version"), Text(e, u"FromAsset"));
    for (const XmlElement& child : e.Children()) {
        if (auto anim = DependentAnimation::Load(child)) {
            AddUnique(asset->_dependAnimList, std::move(*anim));
        } else if (auto mat = DependentMaterial::Load(child)) {
            AddUnique(asset->_dependMatList, std::move(*mat));
        } else if (auto tex = DependentTexture::Load(child)) {
            AddUnique(asset->_dependTexList, std::move(*tex));
        }
    }
    return asset;
}

const Manifest::DependentTexture* Manifest::Asset::GetDependTexByIndex(int32_t index) const {
    return AtIndex(_dependTexList, index);
}
const Manifest::DependentMaterial* Manifest::Asset::GetDependMatByIndex(int32_t index) const {
    return AtIndex(_dependMatList, index);
}
const Manifest::DependentAnimation* Manifest::Asset::GetDependAnimByIndex(int32_t index) const {
    return AtIndex(_dependAnimList, index);
}
const Manifest::DependentTexture* Manifest::Asset::GetDependTexture(const String& asset) const {
    return ByAsset(_dependTexList, asset);
}
const Manifest::DependentMaterial* Manifest::Asset::GetDependMaterial(const String& asset) const {
    return ByAsset(_dependMatList, asset);
}
const Manifest::DependentAnimation* Manifest::Asset::GetDependAnimation(const String& asset) const {
    return ByAsset(_dependAnimList, asset);
}
bool Manifest::Asset::HasDependTexture(const DependentTexture& r) const {
    return Contains(_dependTexList, r);
}
bool Manifest::Asset::HasDependMaterial(const DependentMaterial& r) const {
    return Contains(_dependMatList, r);
}
bool Manifest::Asset::HasDependAnimation(const DependentAnimation& r) const {
    return Contains(_dependAnimList, r);
}

// Answers true for a duplicate too: the result says that the record is present afterwards, not
// that it was added now.
bool Manifest::Asset::AddDependTexture(const String& texAsset, const String& propertyName) {
    AddUnique(_dependTexList, DependentTexture(texAsset, propertyName));
    return true;
}
bool Manifest::Asset::AddDependMaterial(const String& matAsset, const String& transformPath,
                                        int32_t materialIndex) {
    // The record's constructor takes the index before the path, the reverse of this method's own
    // parameters.
    AddUnique(_dependMatList, DependentMaterial(matAsset, materialIndex, transformPath));
    return true;
}
bool Manifest::Asset::AddDependAnimaion(const String& animAsset, const String& animationName,
                                        const String& transformPath) {
    AddUnique(_dependAnimList, DependentAnimation(animAsset, animationName, transformPath));
    return true;
}

String Manifest::Asset::ToXMLString() const {
    std::u16string out = u"\t\t<Asset File=\"";
    Put(out, _file);
    out += u"\" Version=\"";
    Put(out, _version);
    out += u"\" FromAsset=\"";
    Put(out, _fromAsset);
    out += u"\">\n";
    // Records are written grouped by kind, textures, then materials, then animations, whatever
    // order the loaded document had. Within a kind the list order is kept, so writing an unchanged
    // asset twice gives the same text.
    for (const auto& r : _dependTexList)
        out += u"\t\t\t" + r.ToXMLString().ToU16() + u"\n";
    for (const auto& r : _dependMatList)
        out += u"\t\t\t" + r.ToXMLString().ToU16() + u"\n";
    for (const auto& r : _dependAnimList)
        out += u"\t\t\t" + r.ToXMLString().ToU16() + u"\n";
    out += u"\t\t</Asset>\n";
    return String(out);
}

// --- packages -------------------------------------------------------------------------------

std::unique_ptr<Manifest::Package> Manifest::Package::Load(const XmlElement& e) {
    if (e.Tag() != u"Package") return nullptr;
    auto package = std::make_unique<Package>(
        Text(e, u"File"), StrParser::ParseDouble(e.Attribute(u"CreateTime"), 0), Int(e, u"Version"));
    for (const XmlElement& child : e.Children()) {
        auto asset = Asset::Load(child);
        if (!asset) continue;
        // The name is copied out first because the move below leaves asset null, and a refused
        // asset is destroyed inside AddAsset before the message is built.
        String file = asset->File();
        if (!package->AddAsset(std::move(asset))) Refuse("manifest names asset twice: ", file);
    }
    return package;
}

Manifest::Asset* Manifest::Package::GetAsset(const String& file) const {
    auto it = _assetIndex.find(file);
    return it == _assetIndex.end() ? nullptr : it->second;
}

// Takes ownership in either case: an asset refused for its name is destroyed on return, and the
// one already held stays as it was.
bool Manifest::Package::AddAsset(std::unique_ptr<Asset> asset) {
    if (!asset || _assetIndex.contains(asset->File())) return false;
    // The index entry comes before the move, since asset is null afterwards. The raw pointer stays
    // good when the list grows, because only the owning pointers move, not the assets themselves.
    _assetIndex.emplace(asset->File(), asset.get());
    _assetDict.push_back(std::move(asset));
    return true;
}

std::vector<String> Manifest::Package::GetAllAssetFile() const {
    std::vector<String> files;
    for (const auto& a : _assetDict)
        files.push_back(a->File());
    return files;
}

String Manifest::Package::ToXMLString() const {
    std::u16string out = u"\t<Package File=\"";
    Put(out, _file);
    out += u"\" Version=\"";
    Put(out, _version);
    out += u"\" CreateTime=\"";
    Put(out, Value(_createTime).ToText());
    out += u"\">\n";
    for (const auto& a : _assetDict) {
        // The asset's text already ends in a line break, so the one added here leaves an empty
        // line after each asset.
        Put(out, a->ToXMLString());
        out += u"\n";
    }
    out += u"\t</Package>\n";
    return String(out);
}

// --- the manifest ---------------------------------------------------------------------------

void Manifest::Load(const XmlElement& root) {
    // Another root tag or an empty root is ignored without an error and leaves the manifest as it
    // is.
    if (root.Tag() != u"Packages" || root.Children().empty()) return;

    // Build the new packages aside; the manifest changes only once the whole document is sound.
    std::vector<std::unique_ptr<Package>> added;
    std::unordered_set<String> seen;
    for (const XmlElement& child : root.Children()) {
        auto package = Package::Load(child);
        if (!package) continue;
        // The set also records packages that the next line skips, so a name given twice in one
        // document is refused even when an earlier load already supplied that package.
        if (!seen.insert(package->File()).second) Refuse("manifest names package twice: ", package->File());
        if (_packageIndex.contains(package->File())) continue;  // loaded before: the first stays
        added.push_back(std::move(package));
    }

    // Old and new packages are checked as one set, so a new asset may depend on one loaded
    // earlier, and an asset name shared between an old and a new package is found.
    std::vector<const Package*> all;
    for (const auto& p : _packageDict)
        all.push_back(p.get());
    for (const auto& p : added)
        all.push_back(p.get());
    CheckDependencies(all);

    // Reached only when no check has thrown. The index takes the raw pointer before the move
    // empties p.
    for (auto& p : added) {
        _packageIndex.emplace(p->File(), p.get());
        _packageDict.push_back(std::move(p));
    }
}

// Throws unless asset names are unique across all the packages, each dependency names an asset
// among them, and no asset depends on itself directly or through others. It only reads the
// packages, so a throw leaves them unchanged.
void Manifest::CheckDependencies(const std::vector<const Package*>& packages) {
    std::unordered_map<String, const Asset*> assets;
    for (const Package* p : packages) {
        for (const auto& a : p->Assets()) {
            if (!assets.emplace(a->File(), a.get()).second) Refuse("manifest names asset twice: ", a->File());
        }
    }
    // Collects the names an asset depends on, over all three record kinds. A name may come up more
    // than once, which costs the walk below only a repeated look at its mark.
    auto depends = [](const Asset& a) {
        std::vector<String> names;
        for (int32_t i = 0; i < a.GetDependMatCount(); ++i)
            names.push_back(a.GetDependMatByIndex(i)->Asset());
        for (int32_t i = 0; i < a.GetDependAnimCount(); ++i)
            names.push_back(a.GetDependAnimByIndex(i)->Asset());
        for (int32_t i = 0; i < a.GetDependTexCount(); ++i)
            names.push_back(a.GetDependTexByIndex(i)->Asset());
        return names;
    };
    // This pass must finish before the walk, which looks dependencies up with at() and relies on
    // finding them.
    for (const auto& [name, asset] : assets) {
        for (const String& d : depends(*asset)) {
            if (!assets.contains(d)) Refuse("manifest names a dependency that no package holds: ", d);
        }
    }
    // Depth-first walk without recursion; an asset met again while on the path closes a cycle.
    enum class Mark { Open, Done };
    // An asset without a mark has not been visited, Open means it is on the current path, and Done
    // means everything below it has been checked. With A needing B and B needing A, A and B become
    // Open, then B meets the Open A and the manifest is refused. With A needing B and C, and both
    // needing D, D is already Done when C reaches it, so it is passed over.
    std::unordered_map<String, Mark> marks;
    for (const Package* p : packages) {
        for (const auto& start : p->Assets()) {
            // The path is empty between starts, so a mark found here is Done and the asset needs
            // no second walk.
            if (marks.contains(start->File())) continue;
            // One level of the walk: the asset, its dependency names, and the position of the next
            // name to look at.
            struct Frame {
                const Asset* asset;
                std::vector<String> next;
                size_t at = 0;
            };
            std::vector<Frame> path;
            marks[start->File()] = Mark::Open;
            path.push_back({start.get(), depends(*start)});
            while (!path.empty()) {
                Frame& top = path.back();
                // With no names left, the asset is finished and leaves the path. An asset without
                // dependencies gets here on its first turn.
                if (top.at == top.next.size()) {
                    marks[top.asset->File()] = Mark::Done;
                    path.pop_back();
                    continue;
                }
                // The position moves on before the walk goes deeper, so on return this frame
                // continues with the following name.
                const String& d = top.next[top.at++];
                auto mark = marks.find(d);
                if (mark != marks.end()) {
                    if (mark->second == Mark::Open) Refuse("manifest has a dependency cycle through: ", d);
                    continue;
                }
                const Asset* next = assets.at(d);
                marks[d] = Mark::Open;
                // This has to be the last step of the turn: growing the path may move its frames,
                // after which top no longer refers to a valid one.
                path.push_back({next, depends(*next)});
            }
        }
    }
}

// Writes packages in the order they are held, in the layout that Load reads.
String Manifest::ToXMLString() const {
    std::u16string out = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Packages>\n";
    for (const auto& p : _packageDict) {
        Put(out, p->ToXMLString());
        out += u"\n";
    }
    out += u"</Packages>\n";
    return String(out);
}

std::vector<String> Manifest::GetAllPackageFiles() const {
    std::vector<String> files;
    for (const auto& p : _packageDict)
        files.push_back(p->File());
    return files;
}

// The package stays owned by the manifest, and the pointer is valid until RemovePackage drops that
// package.
Manifest::Package* Manifest::GetPackage(const String& packageFile) const {
    auto it = _packageIndex.find(packageFile);
    return it == _packageIndex.end() ? nullptr : it->second;
}

// Throws for an unknown package, unlike the neighbouring lookups, which answer null or an empty
// list; there is no version number set aside to mean "none".
int32_t Manifest::GetPackageVersion(const String& packageFile) const {
    const Package* p = GetPackage(packageFile);
    if (!p)
        throw tfw::KeyNotFoundException(
            String(("package not in the manifest: " + packageFile.ToUtf8()).c_str()));
    return p->Version();
}

std::vector<String> Manifest::GetAllAssetFileInPackage(const String& packageFile) const {
    const Package* p = GetPackage(packageFile);
    return p ? p->GetAllAssetFile() : std::vector<String>{};
}

// Asks each package in turn, so the cost grows with the number of packages, and the first one
// holding the asset is the answer.
Manifest::Package* Manifest::GetAssetPackage(const String& assetFile) const {
    for (const auto& p : _packageDict) {
        if (p->HasAsset(assetFile)) return p.get();
    }
    return nullptr;
}

bool Manifest::GetAssetPackage(const String& assetFile, String& packageFile, int32_t& packageVersion) const {
    double createTime = 0;
    return GetAssetPackage(assetFile, packageFile, packageVersion, createTime);
}

bool Manifest::GetAssetPackage(const String& assetFile, String& packageFile, int32_t& packageVersion,
                               double& createTime) const {
    // The outputs are cleared before the search, so a false result leaves no stale values in them.
    // For the same reason assetFile must not be the same object as packageFile, or the name would
    // be gone before the lookup.
    packageFile = String::Empty();
    packageVersion = 0;
    createTime = 0;
    const Package* p = GetAssetPackage(assetFile);
    if (!p) return false;
    packageFile = p->File();
    packageVersion = p->Version();
    createTime = p->CreateTime();
    return true;
}

Manifest::Asset* Manifest::GetAsset(const String& assetFile) const {
    const Package* p = GetAssetPackage(assetFile);
    return p ? p->GetAsset(assetFile) : nullptr;
}

bool Manifest::GetFromAssetFlag(const String& assetFile, String& fromAsset) const {
    fromAsset = String::Empty();
    const Asset* a = GetAsset(assetFile);
    if (!a) return false;
    fromAsset = a->FromAsset();
    return true;
}

// An unknown asset counts as 0, the same as an asset with no such records; GetAsset tells the two
// apart.
int32_t Manifest::GetAssetDependTexCount(const String& assetFile) const {
    const Asset* a = GetAsset(assetFile);
    return a ? a->GetDependTexCount() : 0;
}
int32_t Manifest::GetAssetDependMatCount(const String& assetFile) const {
    const Asset* a = GetAsset(assetFile);
    return a ? a->GetDependMatCount() : 0;
}
int32_t Manifest::GetAssetDependAnimCount(const String& assetFile) const {
    const Asset* a = GetAsset(assetFile);
    return a ? a->GetDependAnimCount() : 0;
}

// An unknown asset and an index out of range both give false with empty outputs. Counting from 0
// up to GetAssetDependTexCount visits every texture record.
bool Manifest::GetAssetDependTexByIndex(const String& assetFile, int32_t index, String& texAsset,
                                        String& texPropertyName) const {
    texAsset = String::Empty();
    texPropertyName = String::Empty();
    const Asset* a = GetAsset(assetFile);
    const DependentTexture* r = a ? a->GetDependTexByIndex(index) : nullptr;
    if (!r) return false;
    texAsset = r->Asset();
    texPropertyName = r->PropertyName();
    return true;
}

// Works like the texture lookup, but a failed call also sets matIndex to 0, which can be a real
// index as well, so the return value has to be tested.
bool Manifest::GetAssetDependMatByIndex(const String& assetFile, int32_t index, String& matAsset,
                                        int32_t& matIndex, String& matTransform) const {
    matAsset = String::Empty();
    matIndex = 0;
    matTransform = String::Empty();
    const Asset* a = GetAsset(assetFile);
    const DependentMaterial* r = a ? a->GetDependMatByIndex(index) : nullptr;
    if (!r) return false;
    matAsset = r->Asset();
    matIndex = r->MaterialIndex();
    matTransform = r->TransformPath();
    return true;
}

bool Manifest::GetAssetDependAnimByIndex(const String& assetFile, int32_t index, String& animAsset,
                                         String& animName, String& animTransform) const {
    animAsset = String::Empty();
    animName = String::Empty();
    animTransform = String::Empty();
    const Asset* a = GetAsset(assetFile);
    const DependentAnimation* r = a ? a->GetDependAnimByIndex(index) : nullptr;
    if (!r) return false;
    animAsset = r->Asset();
    animName = r->AnimationName();
    animTransform = r->TransformPath();
    return true;
}

// Finds the record by the name of the animation asset instead of its position. If the asset lists
// that animation under several names or paths, the first record is the answer.
bool Manifest::GetAssetDependAnim(const String& assetFile, const String& animAssetFile, String& animAsset,
                                  String& animName, String& animTransform) const {
    animAsset = String::Empty();
    animName = String::Empty();
    animTransform = String::Empty();
    const Asset* a = GetAsset(assetFile);
    const DependentAnimation* r = a ? a->GetDependAnimation(animAssetFile) : nullptr;
    if (!r) return false;
    animAsset = r->Asset();
    animName = r->AnimationName();
    animTransform = r->TransformPath();
    return true;
}

bool Manifest::GetDependentType(const String& assetFile, const String& dependAssetFile, String& type) const {
    type = String::Empty();
    const Asset* a = GetAsset(assetFile);
    if (!a) return false;
    // The order decides when one name is listed under several kinds: texture comes before
    // animation, and animation before material.
    if (a->GetDependTexture(dependAssetFile)) {
        type = u"DependentTexture";
    } else if (a->GetDependAnimation(dependAssetFile)) {
        type = u"DependentAnimation";
    } else if (a->GetDependMaterial(dependAssetFile)) {
        type = u"DependentMaterial";
    } else {
        return false;
    }
    return true;
}

// Names the package one above the highest numeric package name, padded to five digits. With 00003
// and 00007 present the new name is 00008; an empty manifest gives 00001, and 99999 is followed by
// 100000, which needs no padding.
String Manifest::CreateNewPackage(double createTime) {
    // Wider than the parsed value, so adding one to the largest 32-bit number does not overflow.
    int64_t n = 0;
    // A name that does not parse falls back to 0 and so has no influence on the maximum.
    for (const auto& p : _packageDict)
        n = std::max<int64_t>(n, StrParser::ParseDecInt(p->File(), 0));
    ++n;
    std::string digits = std::to_string(n);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    String name(digits.c_str());
    auto package = std::make_unique<Package>(name, createTime, 0);
    _packageIndex.emplace(name, package.get());
    _packageDict.push_back(std::move(package));
    return name;
}

bool Manifest::AddAssetToPackage(const String& assetFile, int32_t version, const String& fromAsset,
                                 const String& packageFile) {
    // The whole manifest is asked, not just the target package, because CheckDependencies refuses
    // an asset name held by two packages.
    if (HasAsset(assetFile)) return false;
    Package* p = GetPackage(packageFile);
    if (!p) return false;
    return p->AddAsset(std::make_unique<Asset>(assetFile, version, fromAsset));
}

// False means the asset is unknown. The dependency itself is not looked up here, so records can be
// added before the assets they name; CheckDependencies sees them at the next Load that gets as far
// as checking.
bool Manifest::AddDependTexToAsset(const String& assetFile, const String& texAsset,
                                   const String& propertyName) {
    Asset* a = GetAsset(assetFile);
    return a && a->AddDependTexture(texAsset, propertyName);
}

bool Manifest::AddDependMatToAsset(const String& assetFile, const String& matAsset,
                                   const String& transformPath, int32_t materialIndex) {
    Asset* a = GetAsset(assetFile);
    return a && a->AddDependMaterial(matAsset, transformPath, materialIndex);
}

bool Manifest::AddDependAnimToAsset(const String& assetFile, const String& animAsset,
                                    const String& animationName, const String& transformPath) {
    Asset* a = GetAsset(assetFile);
    return a && a->AddDependAnimaion(animAsset, animationName, transformPath);
}

// Destroys the package with its assets, so pointers obtained earlier from GetPackage or GetAsset
// for it become invalid. Assets elsewhere that depend on its contents keep their records.
bool Manifest::RemovePackage(const String& packageFile) {
    auto it = _packageIndex.find(packageFile);
    if (it == _packageIndex.end()) return false;
    const Package* p = it->second;
    _packageIndex.erase(it);
    // The pointer serves only as an address to compare with, which picks out the one owner to
    // erase.
    std::erase_if(_packageDict, [&](const auto& owned) { return owned.get() == p; });
    return true;
}

bool Manifest::UpdatePackageVersion(const String& packageFile, int32_t version) {
    Package* p = GetPackage(packageFile);
    if (!p) return false;
    // The version only goes up: with 5 held, a call with 3 leaves 5 and still returns true, since
    // the result tells only whether the package exists.
    if (p->Version() < version) p->SetVersion(version);
    return true;
}

}  // namespace online::ResAssetBundle
