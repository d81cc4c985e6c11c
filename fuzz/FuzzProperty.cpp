// The Property loader: any bytes either load into a tree whose byte form loads back to the same
// byte form, or fail with a framework error. (The trees themselves may differ: an absent slot
// array is written with count 0 and comes back present and empty.)

#include <memory>

#include "FuzzTarget.h"
#include "core/Exception.h"
#include "core/Property.h"

using tfw::ByteArray;
using tfw::Property;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Property loaded;
    try {
        loaded.Load(ByteArray::CopyOf(std::span<const uint8_t>(data, size)));
    } catch (const tfw::Exception&) {
        return 0;
    }
    const ByteArray form = loaded.ToByteArray();
    Property again;
    again.Load(form);
    if (again.ToByteArray() != form) fuzz::Violation("byte form loads back the same");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    Property leaf(std::nullopt, std::vector<int32_t>{1, -2, 2147483647}, std::vector<int64_t>{-1},
                  std::vector<tfw::String>{"name", "", "日本語"},
                  std::vector<ByteArray>{ByteArray{1, 2}, ByteArray()});
    Property::Children children;
    children.push_back(std::make_unique<Property>(leaf));
    children.push_back(std::make_unique<Property>());
    Property root;
    root.SetData(children);
    root.SetData(std::optional<std::vector<int32_t>>(std::vector<int32_t>{}));
    root.SetData(std::optional<std::vector<tfw::String>>(std::vector<tfw::String>{"top"}));
    std::vector<std::vector<uint8_t>> seeds;
    for (const Property* p : {&leaf, &root}) {
        const ByteArray bytes = p->ToByteArray();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    const ByteArray empty = Property().ToByteArray();
    seeds.emplace_back(empty.begin(), empty.end());
    return seeds;
}
