/*
 * Packs a folder into an archive, lists or extracts one, and writes the list of names of a data
 * folder. Main lets ParseScramble take the options out of the arguments and picks the command by
 * what is left. Reading goes through Open, which undoes the XOR before parsing; packing goes the
 * other way and scrambles last, after the plain archive has been read back and compared. Output
 * files go through WriteFile, which replaces the target in one step. Failures travel as exceptions
 * up to Main, which turns them into exit code 1.
 */
#include "Packer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <system_error>

#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "core/StringEx.h"

namespace packer {

namespace fs = std::filesystem;
using tfw::ByteArray;
using tfw::String;

namespace {

const char* const kUsage =
    "usage: arcade-pack pack [--scramble] [--key HEX | --key-file FILE] <folder> <archive>\n"
    "       arcade-pack list [--scramble] [--key HEX | --key-file FILE] <archive>\n"
    "       arcade-pack extract [--scramble] [--key HEX | --key-file FILE] <archive> <folder>\n"
    "       arcade-pack filelist <data-folder>\n"
    "--scramble XORs the whole archive with the record key, as packaged top-level archives are.\n";

// The same call that scrambles in PackFolder: a second XOR with the same key gives the first bytes
// back.
ByteArray Unscrambled(ByteArray bytes, const Scramble& scramble) {
    if (scramble.on) tfw::Encrypter::Encode(bytes, scramble.key);
    return bytes;
}

/// Regular files below `folder`, relative, "/"-separated, in byte order.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw PackError("not a folder: " + folder.string());
    std::vector<std::string> names;
    // With an error code the iterator does not throw; a failed step makes it the end iterator,
    // which can finish the loop without reaching the break. That is why ec is tested again after
    // the loop.
    for (fs::recursive_directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        // Kept apart from ec, so an entry whose type cannot be read is skipped and does not count
        // as a failed listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().lexically_relative(folder).generic_string());
    }
    if (ec) throw PackError("cannot list " + folder.string() + ": " + ec.message());
    // The system lists a folder in no fixed order. Sorting gives the archive and the file list a
    // stable one.
    std::sort(names.begin(), names.end());
    return names;
}

// Accepts relative names made of ordinary parts: "a/b" passes, while "/a", "../b", "a//b" and
// "c:x" do not. ExtractArchive relies on this to stay inside its target folder.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // The comparison includes the end of the name, so "a/" yields one more, empty part and is
    // refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Gives the callers a parsed archive and turns the parser's exceptions into PackError, with a
// message that says what could not be read.
std::unique_ptr<tfw::JarInflater> Open(const ByteArray& archive, const Scramble& scramble) {
    try {
        return std::make_unique<tfw::JarInflater>(Unscrambled(archive, scramble));
    } catch (const tfw::Exception& e) {
        throw PackError("not a readable archive: " + e.Message().ToUtf8());
    }
}

// Removes the options it knows from args and leaves the rest in order, so options may stand
// anywhere after the command. After an erase i stays, because the next argument has moved to its
// place.
Scramble ParseScramble(std::vector<std::string>& args) {
    Scramble scramble;
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--scramble") {
            scramble.on = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else if ((args[i] == "--key" || args[i] == "--key-file") && i + 1 < args.size()) {
            // A repeated key option replaces the earlier key. With no argument after it, the
            // option misses this branch and is reported as unknown below.
            scramble.key = args[i] == "--key" ? ParseHexKey(args[i + 1]) : ReadFile(args[i + 1]);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else if (args[i].rfind("--", 0) == 0) {
            // A folder whose name starts with "--" therefore has to be written as "./--name".
            throw PackError("unknown option " + args[i]);
        } else {
            ++i;
        }
    }
    // The size is tested as well because a key file may be empty.
    if (scramble.on && (scramble.key.IsNull() || scramble.key.Size() == 0))
        throw PackError("--scramble needs the record key (--key or --key-file)");
    // A key alone would be silently ignored and leave the archive unscrambled.
    if (!scramble.on && !scramble.key.IsNull())
        throw PackError("--key and --key-file are only used with --scramble");
    return scramble;
}

}  // namespace

// Spaces are dropped, so "0a FF" gives the two bytes 0A and FF. The digits are checked before the
// conversion, so std::stoi cannot fail on a pair.
ByteArray ParseHexKey(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    if (digits.empty() || digits.size() % 2 != 0 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw PackError("a key is an even number of hex digits: " + text);
    ByteArray key = ByteArray::New(0);
    for (size_t i = 0; i < digits.size(); i += 2)
        key.Storage().push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return key;
}

ByteArray ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackError("cannot read " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the size within a signed 32-bit number.
    if (bytes.size() > 0x7FFFFFFFu) throw PackError("too large: " + path.string());
    return ByteArray(std::move(bytes));
}

// Writes to a temporary file beside the target and then renames it, so a failed write leaves an
// existing target as it was.
void WriteFile(const fs::path& path, const ByteArray& bytes) {
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the temporary
    // file fails and is reported below.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // In the target's own folder, since a rename cannot cross file systems.
    const fs::path temp = path.parent_path() / (".tmp-" + path.filename().string());
    {
        // The inner scope closes the stream before the rename; Windows may refuse to rename a file
        // that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
        if (!out.flush()) throw PackError("cannot write " + temp.string());
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // The error code is passed only so that a failed removal does not throw in place of the
        // PackError below.
        fs::remove(temp, ec);
        throw PackError("cannot write " + path.string());
    }
}

ByteArray PackFolder(const fs::path& folder, const Scramble& scramble) {
    const std::vector<std::string> names = FilesBelow(folder);
    std::map<String, std::string> lowered;
    tfw::JarWriter writer;
    std::vector<ByteArray> contents;
    for (const std::string& name : names) {
        // Names are compared in lower case, so "A.png" and "a.png" stop the packing even where the
        // file system keeps them apart.
        const String key = tfw::StringEx::ToLowerCase(String(name.c_str()));
        // emplace leaves an existing entry alone, so on a clash the iterator still holds the first
        // name for the message.
        if (auto [it, added] = lowered.emplace(key, name); !added)
            throw PackError("names differ only in case: " + it->second + " and " + name);
        // The bytes are kept until the end to be compared with what the archive gives back.
        contents.push_back(ReadFile(folder / name));
        writer.Add(String(name.c_str()), contents.back().Span());
    }
    ByteArray archive;
    try {
        archive = writer.ToByteArray();
    } catch (const tfw::Exception& e) {
        throw PackError(e.Message().ToUtf8());
    }
    // What the game will read: every entry back, byte for byte.
    const tfw::JarInflater check(archive);
    const auto infos = check.GetFileInfos();
    if (infos.size() != names.size()) throw PackError("the archive does not read back");
    for (size_t i = 0; i < infos.size(); ++i) {
        // Entry i is expected to be the i-th name added, so a changed order fails here just like
        // changed bytes.
        if (infos[i].Name.ToUtf8() != names[i] || check.ReadEntry(infos[i]) != contents[i])
            throw PackError("the archive does not read back at " + names[i]);
    }
    // Has to follow the check, which parses the plain archive.
    if (scramble.on) tfw::Encrypter::Encode(archive, scramble.key);
    return archive;
}

std::vector<Entry> ListArchive(const ByteArray& archive, const Scramble& scramble) {
    const auto jar = Open(archive, scramble);
    std::vector<Entry> entries;
    for (const auto& info : jar->GetFileInfos())
        entries.push_back(Entry{info.Name.ToUtf8(), info.Size, info.Flag});
    return entries;
}

void ExtractArchive(const ByteArray& archive, const Scramble& scramble, const fs::path& folder) {
    const auto jar = Open(archive, scramble);
    const auto infos = jar->GetFileInfos();
    // All names are checked before the first file is written, so one refused name means that
    // nothing is extracted.
    for (const auto& info : infos)
        if (!IsSafeName(info.Name.ToUtf8()))
            throw PackError("entry name leaves the folder: " + info.Name.ToUtf8());
    for (const auto& info : infos)
        WriteFile(folder / info.Name.ToUtf8(), jar->ReadEntry(info));
}

size_t WriteFilelist(const fs::path& dataFolder) {
    std::string text;
    size_t count = 0;
    for (const std::string& name : FilesBelow(dataFolder)) {
        // Leaves out the list itself, so a second run gives the same result. A file "sub/filelist"
        // is still listed.
        if (name == "filelist") continue;
        text += name + "\n";
        ++count;
    }
    WriteFile(dataFolder / "filelist", ByteArray::CopyOf(text));
    return count;
}

int Main(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    if (argv.empty()) {
        err << kUsage;
        return 2;
    }
    if (argv[0] == "--help" || argv[0] == "-h") {
        out << kUsage;
        return 0;
    }
    std::vector<std::string> args(argv.begin() + 1, argv.end());
    const std::string& command = argv[0];
    try {
        // Shortens args, so the size tests below count only the folders and archives.
        const Scramble scramble = ParseScramble(args);
        if (command == "pack" && args.size() == 2) {
            const ByteArray archive = PackFolder(args[0], scramble);
            WriteFile(args[1], archive);
            // Reads the finished archive once more, with the scramble undone, to count its
            // entries.
            out << args[1] << ": " << ListArchive(archive, scramble).size() << " entries, " << archive.Size()
                << " bytes\n";
        } else if (command == "list" && args.size() == 1) {
            for (const Entry& e : ListArchive(ReadFile(args[0]), scramble))
                out << e.size << '\t' << static_cast<int>(e.flag) << '\t' << e.name << '\n';
        } else if (command == "extract" && args.size() == 2) {
            ExtractArchive(ReadFile(args[0]), scramble, args[1]);
        } else if (command == "filelist" && args.size() == 1 && !scramble.on) {
            // Reached only without --scramble, because no archive is made here to apply a key to.
            out << WriteFilelist(args[0]) << " names\n";
        } else {
            // An unknown command and a wrong number of arguments both end here with code 2. The
            // options were parsed before, so a bad option gives 1 even then.
            err << kUsage;
            return 2;
        }
    } catch (const PackError& e) {
        err << "arcade-pack: " << e.what() << '\n';
        return 1;
    } catch (const tfw::Exception& e) {
        err << "arcade-pack: " << e.Message().ToUtf8() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "arcade-pack: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace packer
