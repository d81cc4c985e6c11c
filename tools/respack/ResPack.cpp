/*
 * Turns a source folder into a scrambled or plain resource pack plus a set of loose sound files.
 * Main reads the options and calls Build, which expands the recipes into a Staging folder, checks
 * the resource lists against what was made, and only then lets the archive packer turn that folder
 * into bytes. WriteOutputs puts the result on disk afterwards. The helpers report bad input as
 * BuildError, and Build puts the source file's name in front of it, so Main can print one line and
 * return 1.
 */
#include "ResPack.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "OggSynth.h"
#include "SebWriter.h"
#include "core/Exception.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "host/PngCodec.h"
#include "host/RenderTarget.h"
#include "resources/ResourceManager.h"
#include "services/Config.h"

namespace respack {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact, because Build also reads finished sounds and images through
// this function, not only text.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BuildError("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size test comes first because the subtraction would wrap for a string shorter than the
// ending. Case matters here, so callers that want to ignore it pass the name through Lower.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Lower(std::string s) {
    // The cast matters for bytes above 7F: std::tolower is undefined for negative values other
    // than EOF.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

uint32_t Colour(const std::string& word, const std::string& where) {
    // The word is tested before std::stoul sees it, since stoul would also take a sign, a "0x"
    // prefix or just the leading digits. Eight hex digits always fit 32 bits.
    if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw BuildError(where + ": a colour is eight hex digits AARRGGBB, not '" + word + "'");
    }
    return static_cast<uint32_t>(std::stoul(word, nullptr, 16));
}

int32_t Whole(const std::string& word, const std::string& where) {
    try {
        size_t used = 0;
        int v = std::stoi(word, &used);
        // A number followed by other characters, such as "12px", stops at used = 2 of 4 and falls
        // through to the error. std::stoi's own exceptions for no digits or overflow are
        // logic_errors and end at the same throw.
        if (used == word.size()) return v;
    } catch (const std::logic_error&) {
    }
    throw BuildError(where + ": '" + word + "' is not a whole number");
}


std::vector<uint8_t> MakeSound(const std::string& text, const std::string& where) {
    std::istringstream in(text);
    std::string notes, line;
    std::getline(in, notes);
    int32_t rate = 22050;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        if (!(words >> key)) continue;
        if (key != "rate" || !(words >> value)) throw BuildError(where + ": the second line is 'rate HZ'");
        rate = Whole(value, where);
    }
    try {
        return oggsynth::EncodeOgg(oggsynth::Render(oggsynth::ParseRecipe(notes), rate, 1), 1, rate);
    } catch (const oggsynth::SynthError& e) {
        throw BuildError(where + ": " + e.what());
    }
}

// The entries of one list as the manager reads them: number prefix dropped, empty and deferred
// lines skipped.
std::vector<std::pair<int, std::string>> Entries(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so the number in an error message is the line's real
        // place in the list.
        ++number;
        tfw::String s = tfw::StringEx::Trim(tfw::String::FromUtf8(line));
        if (int tab = s.IndexOf(u'\t'); tab >= 0) {
            auto parts = tfw::util::StringUtil::Split(s, "\t");
            if (parts.size() >= 2) s = parts[1];
        }
        if (s.IsNullOrEmpty() || s.StartsWith(u"../") || s.StartsWith(u"..\\")) continue;
        out.emplace_back(number, s.ToUtf8());
    }
    return out;
}

// Reduces a list entry to the file it names. Folders go first, with either separator, then
// everything from the first comma on: "gfx\hero.png,4" gives "hero.png". In this order a comma in
// a folder name does no harm.
std::string BareFile(const std::string& entry) {
    std::string name = entry;
    if (auto at = name.rfind('\\'); at != std::string::npos) name = name.substr(at + 1);
    if (auto at = name.rfind('/'); at != std::string::npos) name = name.substr(at + 1);
    auto parts = tfw::util::StringUtil::Split(tfw::String::FromUtf8(name), ",");
    return parts.empty() ? std::string() : parts[0].ToUtf8();
}

}  // namespace

std::vector<uint8_t> RenderImageRecipe(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::optional<host::RenderTarget> image;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cutting at '#' leaves a pure comment line without words, and it is then skipped like an
        // empty one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        const std::string where = "line " + std::to_string(number);
        // The recipe writes alpha first, Color32 takes it last: 80FF4020 becomes red FF, green 40,
        // blue 20, alpha 80.
        auto colour32 = [&](const std::string& word) {
            uint32_t c = Colour(word, where);
            return host::Color32{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)};
        };
        if (w[0] == "size" && w.size() == 3) {
            // A second size would replace the image and lose what was drawn so far.
            if (image) throw BuildError(where + ": the size is given once");
            int32_t width = Whole(w[1], where), height = Whole(w[2], where);
            if (width < 1 || height < 1 || width > 4096 || height > 4096)
                throw BuildError(where + ": sizes are 1..4096");
            image.emplace(width, height);
        } else if (!image) {
            throw BuildError(where + ": an image recipe starts with 'size W H'");
        } else if (w[0] == "fill" && w.size() == 2) {
            image->Clear(colour32(w[1]));
        } else if (w[0] == "rect" && w.size() == 6) {
            image->FillRect({Whole(w[1], where), Whole(w[2], where), Whole(w[3], where), Whole(w[4], where)},
                            colour32(w[5]));
        } else {
            throw BuildError(where + ": unknown statement '" + line + "'");
        }
    }
    // Reached without an image when the text holds nothing but blank lines and comments.
    if (!image) throw BuildError("an image recipe starts with 'size W H'");
    return host::EncodePng(*image);
}

// Works in three stages: expand each file into the staging folder or the sound list, check the
// lists, then pack. The staging folder goes when this function ends, also by an exception; the
// pack is held in memory by then.
BuiltPack Build(const fs::path& source, const packer::Scramble& scramble, bool txtLists) {
    if (!fs::is_directory(source)) throw BuildError(source.string() + " is not a folder");
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), source).generic_string());
    }
    // Directory iteration has no fixed order. Sorting makes the order of the sounds repeatable and
    // settles which file wins when two stage under one name: "a.png" comes before "a.png.txt", so
    // the recipe's image overwrites the other.
    std::sort(files.begin(), files.end());

    Staging staging("arcade-respack");
    BuiltPack built;
    std::set<std::string> packed;  // lower-case names in the pack
    std::set<std::string> sounds;
    std::map<std::string, std::string> lists;  // lower-case list name -> text
    for (const std::string& rel : files) {
        const fs::path file = source / rel;
        try {
            if (EndsWith(Lower(rel), ".md")) continue;  // notes about the pack, not in it
            // The recipe endings are tested before the catch-all at the end, which would otherwise
            // pack the recipe text itself.
            if (EndsWith(rel, ".seb.txt")) {
                // Dropping the four characters of ".txt" leaves the target name: "hero.seb.txt"
                // becomes "hero.seb".
                std::string name = rel.substr(0, rel.size() - 4);
                staging.Put(name, sebwriter::Write(sebwriter::ParseRecipe(ReadText(file))));
                packed.insert(Lower(name));
            } else if (EndsWith(rel, ".png.txt")) {
                std::string name = rel.substr(0, rel.size() - 4);
                staging.Put(name, RenderImageRecipe(ReadText(file)));
                packed.insert(Lower(name));
            } else if (EndsWith(rel, ".ogg.txt")) {
                std::string name = rel.substr(0, rel.size() - 4);
                built.sounds.emplace_back(name, MakeSound(ReadText(file), rel));
                sounds.insert(Lower(name));
            } else if (EndsWith(Lower(rel), ".ogg")) {
                std::string text = ReadText(file);
                built.sounds.emplace_back(rel, std::vector<uint8_t>(text.begin(), text.end()));
                sounds.insert(Lower(rel));
            } else {
                std::string text = ReadText(file);
                std::string name = rel;
                if (EndsWith(Lower(rel), ".inf")) {
                    // Kept under the ".inf" name even when the stored name changes to ".txt", so
                    // the check below finds the list either way.
                    lists[Lower(rel)] = text;
                    if (txtLists) name = rel.substr(0, rel.size() - 4) + ".txt";
                }
                staging.Put(name, std::vector<uint8_t>(text.begin(), text.end()));
                packed.insert(Lower(name));
            }
        } catch (const sebwriter::SebError& e) {
            throw BuildError(rel + ": " + e.what());
        } catch (const BuildError& e) {
            throw BuildError(rel + ": " + e.what());
        }
    }

    // Every entry must find what it names.
    auto check = [&](int32_t kind, auto&& found) {
        const std::string list = tfw::ResourceManager::DEFAULT_LIST_FILES[static_cast<size_t>(kind)];
        auto it = lists.find(list);
        if (it == lists.end()) return;
        for (const auto& [line, entry] : Entries(it->second)) {
            if (!found(entry))
                throw BuildError(list + " line " + std::to_string(line) + ": nothing for '" + entry + "'");
        }
    };
    // Both sides are lower case, so "Hero.PNG" in a list matches hero.png. The bare name is
    // compared with the whole stored path.
    auto inPack = [&](const std::string& entry) { return packed.count(Lower(BareFile(entry))) > 0; };
    check(tfw::ResourceManager::RES_IMAGE, inPack);
    check(tfw::ResourceManager::RES_SEB, inPack);
    check(tfw::ResourceManager::RES_SOUND, [&](const std::string& entry) {
        std::string name =
            tfw::Config::ConvertExtension(tfw::StringEx::ToLowerCase(tfw::String::FromUtf8(entry))).ToUtf8();
        // Only names that end in "ogg" after the conversion are checked; other sound entries pass.
        // Unlike the image check, this one keeps the folder part of the entry.
        return !EndsWith(name, "ogg") || sounds.count(name) > 0;
    });

    try {
        built.pack = packer::PackFolder(staging.Path(), scramble);
    } catch (const packer::PackError& e) {
        throw BuildError(e.what());
    }
    // The names are read from the finished archive, so they carry its table order and the case in
    // which they were stored.
    for (const auto& e : packer::ListArchive(built.pack, scramble))
        built.entries.push_back(e.name);
    return built;
}

// The pack is written first. If a sound then fails, the new pack and the earlier sounds stay on
// disk.
void WriteOutputs(const BuiltPack& built, const fs::path& packFile, const fs::path& soundFolder) {
    if (packFile.has_parent_path()) fs::create_directories(packFile.parent_path());
    packer::WriteFile(packFile, built.pack);
    for (const auto& [name, bytes] : built.sounds) {
        fs::path file = soundFolder / name;
        fs::create_directories(file.parent_path());
        packer::WriteFile(file, tfw::ByteArray(std::vector<uint8_t>(bytes)));
    }
}

// The first two words are the source and the pack; options are read from the third on. Returns 0
// on success or help, 2 on wrong usage and 1 on a failure.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage =
        "usage: arcade-respack SOURCE OUT.dat [--sounds DIR] [--key HEX]\n"
        "  SOURCE: the resource lists (img.inf, seb.inf, snd.inf, ...), files and recipes\n"
        "  --sounds DIR: where the sounds go (default: beside OUT.dat)\n"
        "  --key HEX: scramble the pack with the record key\n"
        "  --txt-lists: store the lists as .txt, for a pack loaded by its directory\n";
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << usage;
        return 0;
    }
    if (args.size() < 2) {
        err << usage;
        return 2;
    }
    fs::path soundFolder = fs::path(args[1]).parent_path();
    packer::Scramble scramble;
    bool txtLists = false;
    try {
        for (size_t i = 2; i < args.size(); i += 2) {
            if (args[i] == "--txt-lists") {
                txtLists = true;
                // This option has no value, but the loop steps by two. Stepping back first makes
                // the net move one word: from 2 to 1, then to 3.
                --i;
                continue;
            }
            // Tested before the option's name, so an unknown option as the last word is reported
            // as lacking a value, not answered with the usage text.
            if (i + 1 >= args.size()) throw BuildError(args[i] + " needs a value");
            if (args[i] == "--sounds") {
                soundFolder = args[i + 1];
            } else if (args[i] == "--key") {
                scramble = {true, packer::ParseHexKey(args[i + 1])};
            } else {
                err << usage;
                return 2;
            }
        }
        // Nothing is written until the build has succeeded, so a bad source leaves earlier output
        // files as they were.
        BuiltPack built = Build(args[0], scramble, txtLists);
        WriteOutputs(built, args[1], soundFolder);
        out << args[1] << ": " << built.entries.size() << " entries, " << built.pack.Size() << " bytes, "
            << built.sounds.size() << " sounds\n";
        return 0;
    } catch (const BuildError& e) {
        err << "arcade-respack: " << e.what() << "\n";
        return 1;
    } catch (const packer::PackError& e) {
        err << "arcade-respack: " << e.what() << "\n";
        return 1;
    } catch (const tfw::Exception& e) {
        err << "arcade-respack: " << e.Message().ToUtf8() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "arcade-respack: " << e.what() << "\n";
        return 1;
    }
}

// The process id keeps concurrent runs apart and the counter keeps several objects in one process
// apart, as in "arcade-respack-4711-0". Whatever an earlier process with the same id left there is
// removed first, or it would end up in the pack.
Staging::Staging(const std::string& tool) {
    static std::atomic<int> serial{0};
    path_ = fs::temp_directory_path() / (tool + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

Staging::~Staging() {
    // With an error code a failed removal does not throw, which matters in a destructor that may
    // run while another exception is under way.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// `name` must be a relative path, since joining an absolute one would replace the staging folder.
// Folders in it are created as needed, and a file already staged under that name is overwritten.
void Staging::Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out buffered write errors now, before the packer reads the file. A file that
    // could not be opened is caught here too, because the stream is already in a failed state.
    if (!out.flush()) throw BuildError("cannot stage " + name);
}

}  // namespace respack
