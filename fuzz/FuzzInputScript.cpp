// The input-script parser: any text either parses into entries whose frames never go down, or
// fails with a host error that names the line.

#include <string>

#include "FuzzTarget.h"
#include "host/HostError.h"
#include "host/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const host::InputScript script = host::InputScript::Parse(text, "fuzz");
        // Starting at 1 also rejects a first entry whose frame is 0 or negative. Equal frames
        // pass, since several entries may share one: the first seed has two lines for frame 16 and
        // two for 18.
        int64_t last = 1;
        for (const auto& entry : script.Entries()) {
            if (entry.frame < last) fuzz::Violation("frames go down");
            last = entry.frame;
        }
    } catch (const host::HostError& e) {
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the source name given to Parse above, followed by a colon.
        if (std::string_view(e.what()).rfind("fuzz:", 0) != 0) fuzz::Violation("the error names no line");
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    const char* scripts[] = {
        "# every kind of line\n10 key down a\n11 key up Return\n12 down 0 120 300\n13 move 0 130 300\n"
        "15 up 0 140 300\n16 cancel 1\n16 touch down 0 60 70\n17 touch up 0 62 70\n18 mouse down 1 50 60\n"
        "18 mouse move 70 80\n19 scroll -1 70 80\n20 text \"Taro \\u65e5\\n\"\n25 dialog 4\n"
        "26 dialog 1 \"Hanako\"\n30 pause on\n31 focus off\n90 quit\n",
        "1 key down F12\n1 key up Keypad0\n",
        "",
    };
    std::vector<std::vector<uint8_t>> seeds;
    // Each script is copied without its terminating NUL, so the empty one becomes a seed of zero
    // bytes.
    for (const char* s : scripts)
        seeds.emplace_back(s, s + std::char_traits<char>::length(s));
    return seeds;
}
