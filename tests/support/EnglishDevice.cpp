// Every test program starts as a device set to English does, whatever the locale of the machine
// that runs it: the tests' expectations are written for the language an English device gets. A
// test about choosing the language from the locale sets LC_ALL itself and puts it back.
#include <stdlib.h>

namespace {

const bool kEnglishDevice = [] {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "en_US.UTF-8", 1);
    return true;
}();

}  // namespace
