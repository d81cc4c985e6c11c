#pragma once
// The configuration-table manager of the global object, as far as the helpers use it: the word
// texts looked up by id in the current language. It holds no tables yet, so every word reads
// empty; the lookup is virtual so that a test can answer its own words.

#include <cstdint>

#include "core/String.h"
#include "host/Scene.h"

namespace online {

using tfw::String;

class DataTableManager : public host::Component {
public:
    /// The text of a word id in the current language; empty when there is no such word.
    virtual String GetWordText(int32_t id);
};

}  // namespace online
