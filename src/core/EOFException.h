#pragma once
// The end of a stream came before the bytes that a reader asked for.
//
// It is the platform's end-of-stream kind, so handlers of either catch it; the log names it "EOF".

#include "core/Exception.h"

namespace tfw {

TFW_DECLARE_EXCEPTION(EOFException, EndOfStreamException, "java.io.EOFException");

}  // namespace tfw
