#pragma once
// One entry of the maker's application line-up: what the canvas reads of it to send a store
// link to the other platform's store page.

#include "core/String.h"

namespace tfw {

struct GameAppli {
    /// "ja" for a Japanese edition.
    String Language;
    /// The Android package and the iOS bundle name.
    String AndPkg;
    String IOSPkg;
    /// The iOS store id.
    String IOSId;
};

}  // namespace tfw
