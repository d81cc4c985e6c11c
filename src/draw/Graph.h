#pragma once
// The integer easing curve of slide-ins, fades and smoothly changing values.

#include <cstdint>

namespace tfw::graph {

class Graph {
public:
    Graph() = delete;

    /// The value at `frame` of `length` frames from `start` to `end`. Edging 0 is linear; a
    /// positive edging adds a sine bulge in the direction of travel (100 arrives with zero
    /// speed), larger values overshoot and are held at `end`; a negative one bends the other way.
    /// frame < 0 gives start and frame >= length gives end.
    static int32_t Easing(int32_t start, int32_t end, int32_t length, int32_t frame, int32_t edging);
};

}  // namespace tfw::graph
