// arcade-opt PICTURE BLOCK_WIDTH BLOCK_HEIGHT SHEET.png OPTIONS.opt
// Cuts a picture (PNG, JPEG or GIF) into blocks, trims their clear borders and writes the packed
// sheet and its option file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "OptWriter.h"
#include "host/ImageCodec.h"
#include "host/PngCodec.h"

namespace {

const char* const kUsage = "usage: arcade-opt PICTURE BLOCK_WIDTH BLOCK_HEIGHT SHEET.png OPTIONS.opt\n";

// A block size: a whole positive number, all of the argument.
int BlockSize(const char* what, const std::string& text) {
    // Receives how many characters std::stoi converted, so "16px", with 2 of 4 used, is refused.
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Neither text without a number nor one beyond int escapes as the library's own exception;
        // both reach the message below, which names the argument.
        used = 0;
    }
    if (used != text.size() || text.empty() || value < 1)
        throw std::runtime_error(std::string(what) + " must be a whole number above 0, not '" + text + "'");
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 6) {
        std::fputs(kUsage, stderr);
        // Exit code 2 means a wrong number of arguments. Whatever fails later, a bad block size
        // included, gives 1.
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        // The extra parentheses round the first iterator keep this from being read as the
        // declaration of a function.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        const host::DecodedImage picture = host::DecodeImage(bytes);
        // Given the picture's size first, because the copy below writes into the existing pixels
        // and does not make room.
        host::RenderTarget target(picture.width, picture.height);
        std::copy(picture.pixels.begin(), picture.pixels.end(), target.Pixels().begin());
        // The block sizes are looked at only now, so an unreadable picture is reported before a
        // bad size.
        const opt::Optimised result = opt::OptimiseBlocks(target, BlockSize("BLOCK_WIDTH", argv[2]),
                                                             BlockSize("BLOCK_HEIGHT", argv[3]));
        host::WritePng(argv[4], result.sheet);
        // The format's limits are checked here, before the option file is opened, so refused
        // blocks leave an existing file as it was.
        const std::vector<uint8_t> file = opt::WriteBlocks(result.file);
        std::ofstream out(argv[5], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[5]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arcade-opt: %s\n", e.what());
        return 1;
    }
    return 0;
}
