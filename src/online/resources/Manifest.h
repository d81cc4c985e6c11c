#pragma once
// The asset-archive manifest: which package (archive) holds which asset, the versions of both,
// and for every asset the materials, textures and animation clips it depends on and where each
// goes when the asset is rebuilt. Read from "manifest.xml", looked up by the archive loaders and
// the asset creator, edited by tools and written back as exact XML text.
//
// A document that names a package or an asset twice, depends on an asset no package holds, or
// has a dependency cycle is refused whole when it loads (FormatException naming it), so the
// loaders never follow a chain for ever. So is a text that the writer, which inserts texts as
// they are, could not write back (one holding a double quote, "<" or ">" once the escapes are
// resolved, or an escaped tab or line break): what a manifest wrote always reads again. Maps enumerate in insertion order. Records are owned by
// the manifest; look-ups hand out plain pointers to the live records.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/String.h"
#include "online/config/XmlElement.h"

namespace online::ResAssetBundle {

using tfw::String;

class Manifest {
public:
    class DependentTexture {
    public:
        DependentTexture(String asset, String propertyName)
            : _asset(std::move(asset)), _propertyName(std::move(propertyName)) {}
        /// The record of a "DependentTexture" element; none for another tag.
        static std::unique_ptr<DependentTexture> Load(const XmlElement& element);
        const String& Asset() const { return _asset; }
        void SetAsset(String v) { _asset = std::move(v); }
        const String& PropertyName() const { return _propertyName; }
        void SetPropertyName(String v) { _propertyName = std::move(v); }
        bool IsSame(const DependentTexture& other) const;
        String ToXMLString() const;

    private:
        String _asset;
        String _propertyName;
    };

    class DependentMaterial {
    public:
        DependentMaterial(String asset, int32_t materialIndex, String transformPath)
            : _asset(std::move(asset)),
              _materialIndex(materialIndex),
              _transformPath(std::move(transformPath)) {}
        static std::unique_ptr<DependentMaterial> Load(const XmlElement& element);
        const String& Asset() const { return _asset; }
        void SetAsset(String v) { _asset = std::move(v); }
        int32_t MaterialIndex() const { return _materialIndex; }
        void SetMaterialIndex(int32_t v) { _materialIndex = v; }
        const String& TransformPath() const { return _transformPath; }
        void SetTransformPath(String v) { _transformPath = std::move(v); }
        bool IsSame(const DependentMaterial& other) const;
        String ToXMLString() const;

    private:
        String _asset;
        int32_t _materialIndex;
        String _transformPath;
    };

    class DependentAnimation {
    public:
        DependentAnimation(String asset, String animationName, String transformPath)
            : _asset(std::move(asset)),
              _animationName(std::move(animationName)),
              _transformPath(std::move(transformPath)) {}
        static std::unique_ptr<DependentAnimation> Load(const XmlElement& element);
        const String& Asset() const { return _asset; }
        void SetAsset(String v) { _asset = std::move(v); }
        const String& AnimationName() const { return _animationName; }
        void SetAnimationName(String v) { _animationName = std::move(v); }
        const String& TransformPath() const { return _transformPath; }
        void SetTransformPath(String v) { _transformPath = std::move(v); }
        bool IsSame(const DependentAnimation& other) const;
        String ToXMLString() const;

    private:
        String _asset;
        String _animationName;
        String _transformPath;
    };

    class Asset {
    public:
        Asset(String file, int32_t version, String fromAsset)
            : _file(std::move(file)), _version(version), _fromAsset(std::move(fromAsset)) {}
        /// The record of an "Asset" element with its dependencies (equal ones dropped); none for
        /// another tag.
        static std::unique_ptr<Asset> Load(const XmlElement& element);

        const String& File() const { return _file; }
        void SetFile(String v) { _file = std::move(v); }
        int32_t Version() const { return _version; }
        void SetVersion(int32_t v) { _version = v; }
        const String& FromAsset() const { return _fromAsset; }
        void SetFromAsset(String v) { _fromAsset = std::move(v); }

        int32_t GetDependTexCount() const { return static_cast<int32_t>(_dependTexList.size()); }
        int32_t GetDependMatCount() const { return static_cast<int32_t>(_dependMatList.size()); }
        int32_t GetDependAnimCount() const { return static_cast<int32_t>(_dependAnimList.size()); }
        /// The record at the index; none outside the list.
        const DependentTexture* GetDependTexByIndex(int32_t index) const;
        const DependentMaterial* GetDependMatByIndex(int32_t index) const;
        const DependentAnimation* GetDependAnimByIndex(int32_t index) const;
        /// The first record (list order) on that dependency asset; none when there is none.
        const DependentTexture* GetDependTexture(const String& asset) const;
        const DependentMaterial* GetDependMaterial(const String& asset) const;
        const DependentAnimation* GetDependAnimation(const String& asset) const;
        bool HasDependTexture(const DependentTexture& record) const;
        bool HasDependMaterial(const DependentMaterial& record) const;
        bool HasDependAnimation(const DependentAnimation& record) const;
        /// Appends a record unless an equal one is there; always true.
        bool AddDependTexture(const String& texAsset, const String& propertyName);
        bool AddDependMaterial(const String& matAsset, const String& transformPath, int32_t materialIndex);
        bool AddDependAnimaion(const String& animAsset, const String& animationName,
                               const String& transformPath);

        /// The asset's lines of the document, each ending in a line feed.
        String ToXMLString() const;

    private:
        String _file;
        int32_t _version;
        String _fromAsset;
        std::vector<DependentTexture> _dependTexList;
        std::vector<DependentMaterial> _dependMatList;
        std::vector<DependentAnimation> _dependAnimList;
    };

    class Package {
    public:
        Package(String file, double createTime, int32_t version)
            : _file(std::move(file)), _createTime(createTime), _version(version) {}
        /// The record of a "Package" element with its assets; none for another tag.
        /// FormatException when it lists an asset twice.
        static std::unique_ptr<Package> Load(const XmlElement& element);

        const String& File() const { return _file; }
        void SetFile(String v) { _file = std::move(v); }
        int32_t Version() const { return _version; }
        void SetVersion(int32_t v) { _version = v; }
        double CreateTime() const { return _createTime; }
        void SetCreateTime(double v) { _createTime = v; }

        bool HasAsset(const String& file) const { return _assetIndex.contains(file); }
        Asset* GetAsset(const String& file) const;
        /// False when the package already holds that file.
        bool AddAsset(std::unique_ptr<Asset> asset);
        std::vector<String> GetAllAssetFile() const;
        const std::vector<std::unique_ptr<Asset>>& Assets() const { return _assetDict; }

        /// The package's lines of the document, each ending in a line feed.
        String ToXMLString() const;

    private:
        String _file;
        double _createTime;
        int32_t _version;
        std::vector<std::unique_ptr<Asset>> _assetDict;  // insertion order
        std::unordered_map<String, Asset*> _assetIndex;
    };

    Manifest() = default;
    Manifest(const Manifest&) = delete;
    Manifest& operator=(const Manifest&) = delete;

    /// Adds the packages of a document whose file names are new (a package already loaded stays).
    /// A root other than "Packages" or without children changes nothing. FormatException, with
    /// nothing changed, for a package or asset named twice, a dependency on an asset that no
    /// package holds, a dependency cycle, or a text the writer could not write back.
    void Load(const XmlElement& root);
    /// The whole document.
    String ToXMLString() const;

    std::vector<String> GetAllPackageFiles() const;
    /// KeyNotFoundException for a package not in the manifest.
    int32_t GetPackageVersion(const String& packageFile) const;
    /// Empty for a package not in the manifest.
    std::vector<String> GetAllAssetFileInPackage(const String& packageFile) const;
    Package* GetPackage(const String& packageFile) const;

    /// The first package (map order) holding the asset; none when no package does.
    Package* GetAssetPackage(const String& assetFile) const;
    bool GetAssetPackage(const String& assetFile, String& packageFile, int32_t& packageVersion) const;
    bool GetAssetPackage(const String& assetFile, String& packageFile, int32_t& packageVersion,
                         double& createTime) const;
    bool HasAsset(const String& assetFile) const { return GetAssetPackage(assetFile) != nullptr; }
    Asset* GetAsset(const String& assetFile) const;
    bool GetFromAssetFlag(const String& assetFile, String& fromAsset) const;

    int32_t GetAssetDependTexCount(const String& assetFile) const;
    int32_t GetAssetDependMatCount(const String& assetFile) const;
    int32_t GetAssetDependAnimCount(const String& assetFile) const;
    bool GetAssetDependTexByIndex(const String& assetFile, int32_t index, String& texAsset,
                                  String& texPropertyName) const;
    bool GetAssetDependMatByIndex(const String& assetFile, int32_t index, String& matAsset, int32_t& matIndex,
                                  String& matTransform) const;
    bool GetAssetDependAnimByIndex(const String& assetFile, int32_t index, String& animAsset,
                                   String& animName, String& animTransform) const;
    bool GetAssetDependAnim(const String& assetFile, const String& animAssetFile, String& animAsset,
                            String& animName, String& animTransform) const;
    /// "DependentTexture", "DependentAnimation" or "DependentMaterial": the first kind (in that
    /// order) holding a record on the dependency.
    bool GetDependentType(const String& assetFile, const String& dependAssetFile, String& type) const;

    /// A new empty package named one above the largest numeric package name, at least 5 digits.
    String CreateNewPackage(double createTime);
    bool AddAssetToPackage(const String& assetFile, int32_t version, const String& fromAsset,
                           const String& packageFile);
    bool AddDependTexToAsset(const String& assetFile, const String& texAsset, const String& propertyName);
    bool AddDependMatToAsset(const String& assetFile, const String& matAsset, const String& transformPath,
                             int32_t materialIndex);
    bool AddDependAnimToAsset(const String& assetFile, const String& animAsset, const String& animationName,
                              const String& transformPath);
    bool RemovePackage(const String& packageFile);
    /// Raises the package's version to the given one when it is lower; false for a package not in
    /// the manifest.
    bool UpdatePackageVersion(const String& packageFile, int32_t version);

private:
    static void CheckDependencies(const std::vector<const Package*>& packages);

    std::vector<std::unique_ptr<Package>> _packageDict;  // insertion order
    std::unordered_map<String, Package*> _packageIndex;
};

}  // namespace online::ResAssetBundle
