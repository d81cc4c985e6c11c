/*
 * Brings resource paths to one spelling so that they can be compared and joined as plain text.
 * UnifyPath is the core: it checks the text, lower-cases it, turns the separators and trims the
 * ends. Joining, the prefix test and cutting below a folder all build on it, and no state is kept
 * between calls.
 */
#include "online/PathUtil.h"

#include <string>
#include <vector>

#include "online/TextOps.h"

namespace online {

namespace {

String Slashes(const String& path) {
    return TextOps::ReplaceAll(path, u"\\", u"/");
}

String TrimSlashes(const String& path) {
    std::u16string_view v = path.View();
    while (!v.empty() && v.front() == u'/')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == u'/')
        v.remove_suffix(1);
    return String(v);
}

}  // namespace

String PathUtil::UnifyPath(const String& path) {
    // The separators are turned before the trim, which knows only "/": "\Tex\A\" becomes "/tex/a/"
    // and then "tex/a".
    return TrimSlashes(Slashes(TextOps::ToLower(path.Checked())));
}

String PathUtil::UnifyPathNoLower(const String& path) {
    return TrimSlashes(Slashes(path.Checked()));
}

String PathUtil::CombinePath(std::span<const String> parts) {
    if (parts.empty()) return String::Empty();
    std::u16string joined;
    for (const String& part : parts) {
        joined += part.View();
        joined += u'/';
    }
    return UnifyPath(String(joined));
}

bool PathUtil::IsFileInPath(const String& fileName, const String& pathName) {
    return UnifyPath(fileName).StartsWith(UnifyPath(pathName).View());
}

String PathUtil::GetPathInFolder(const String& path, const String& root, bool keepExtension) {
    String p = UnifyPath(path);
    String q = UnifyPath(root);
    if (p.StartsWith(q.View())) p = p.Substring(q.Length());
    if (!keepExtension) {
        std::u16string_view v = p.View();
        while (!v.empty() && v.front() == u'/')
            v.remove_prefix(1);
        if (v.empty()) return String::Empty();
        size_t slash = v.rfind(u'/');
        std::u16string_view directory =
            slash == std::u16string_view::npos ? std::u16string_view() : v.substr(0, slash);
        std::u16string_view file = slash == std::u16string_view::npos ? v : v.substr(slash + 1);
        // The dot is sought in the file name alone, so "v1.2/readme" keeps the dot of its folder.
        size_t dot = file.rfind(u'.');
        if (dot != std::u16string_view::npos) file = file.substr(0, dot);
        const String parts[] = {String(directory), String(file)};
        p = CombinePath(parts);
    }
    return UnifyPath(p);
}

// Unlike UnifyPath this leaves the ends untrimmed: "\Resources\A" gives "/a".
String PathUtil::RemoveLocalFlag(const String& text) {
    return TextOps::ReplaceAll(Slashes(TextOps::ToLower(text.Checked())), u"resources/", u"");
}

}  // namespace online
