/*
 * Fetches the XML text of a table and parses it into an element tree. LoadConfig chooses between
 * the resource manager and LoadRemote, and both routes end in XmlElement::Parse. Failures on
 * either route are logged in one place and then thrown on to the caller.
 */
#include "online/config/SystemConfig.h"

#include "host/Sha256.h"
#include "online/Debug.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/HelpUtil.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/WwwLoaderMgr.h"

namespace online {

namespace {

std::optional<XmlElement> LoadRemote(const String& fileName) {
    const String url = GameDefines::ConfigWebPath + fileName + ".xml";
    const String refusal = ResourceMgr::RefuseDownload(url);
    // Both conditions are settled before anything is downloaded; when both fail, the refusal text
    // is the one reported.
    if (!refusal.IsNullOrEmpty() || !url.StartsWith(u"https://"))
        throw tfw::InvalidOperationException(refusal.IsNullOrEmpty() ? String("only https downloads are allowed: ") + url
                                                                     : refusal);
    int32_t length = 0;
    std::shared_ptr<std::vector<uint8_t>> bytes = WwwLoaderMgr::DownLoadByte(url, length);
    // An empty result is no error here: AddConfig turns it into a null root for the table's Load.
    if (!bytes) return std::nullopt;
    // The bytes are checked before they are decoded or parsed, so refused content does not reach
    // the XML parser.
    const String bad = ResourceMgr::RefuseBytes(url, *bytes);
    if (!bad.IsNullOrEmpty()) throw tfw::InvalidOperationException(bad);
    return XmlElement::Parse(SystemConfig::UTF8ByteArrayToString(*bytes));
}

}  // namespace

std::optional<XmlElement> SystemConfig::LoadConfig(const String& fileName) {
    try {
        if (!GameDefines::UseConfigWebPath || GameDefines::InNoUsingWebPath(fileName)) {
            ResourceMgr* resources = Globals::Instance().MResourceManager.get();
            if (!resources) throw tfw::InvalidOperationException("there is no resource manager");
            std::shared_ptr<ResourceObject> asset = resources->Load(GameDefines::ConfigPath() + "/" + fileName);
            if (!asset) throw tfw::NullReferenceException("the table's resource does not exist");
            auto text = std::dynamic_pointer_cast<TextAsset>(asset);
            if (!text) throw tfw::InvalidCastException("the table's resource is not a text");
            return XmlElement::Parse(text->Text());
        }
        return LoadRemote(fileName);
    } catch (...) {
        Debug::LogError(String("Load ") + fileName + " config error:" +
                        Debug::MessageOf(std::current_exception()) + " " + HelpUtil::GetCallStack());
        // Rethrows the same exception with its type intact. AddConfig has registered the table by
        // then, so a later GetConfig returns that table as it stands and does not load again.
        throw;
    }
}

// The size is passed along, so the bytes need no terminating zero.
String SystemConfig::UTF8ByteArrayToString(const std::vector<uint8_t>& bytes) {
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> SystemConfig::StringToUTF8ByteArray(const String& text) {
    const std::string utf8 = text.ToUtf8();
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
}

}  // namespace online
