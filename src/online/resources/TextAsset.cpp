#include "online/resources/TextAsset.h"

#include "online/TextOps.h"

namespace online {

String TextAsset::Text() const {
    return TextOps::DecodeUtf8(bytes_);
}

}  // namespace online
