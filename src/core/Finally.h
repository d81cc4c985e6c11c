#pragma once
// Runs a function when the scope ends, however it ends: the drawing code restores its stacks
// and transforms this way when a draw throws.

namespace tfw {

template <class F>
struct Finally {
    F f;
    ~Finally() { f(); }
};
template <class F>
Finally(F) -> Finally<F>;

}  // namespace tfw
