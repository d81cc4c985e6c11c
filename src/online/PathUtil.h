#pragma once
// Resource-path texts: lower case, "/" separators, no "/" at either end. Every operation needs a
// text (a null one raises NullReferenceException).

#include <span>

#include "core/String.h"

namespace online {

using tfw::String;

class PathUtil {
public:
    PathUtil() = delete;

    /// Lower case, every "\" made "/", every leading and trailing "/" removed.
    static String UnifyPath(const String& path);
    /// The same without lower-casing.
    static String UnifyPathNoLower(const String& path);
    /// Each part (a null one counts as empty) followed by "/", then UnifyPath; empty for no parts.
    /// Doubled separators stay ("a/" and "b" give "a//b").
    static String CombinePath(std::span<const String> parts);
    /// Whether the unified file name starts with the unified path (a plain text prefix).
    static bool IsFileInPath(const String& fileName, const String& pathName);
    /// The path below `root` (when it starts with it), optionally without its last extension,
    /// unified. A path equal to the root gives the empty text.
    static String GetPathInFolder(const String& path, const String& root, bool keepExtension);
    /// Lower case, "\" made "/", and every "resources/" removed wherever it stands.
    static String RemoveLocalFlag(const String& text);
};

}  // namespace online
