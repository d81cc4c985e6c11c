// The window painters the windows, the game screen and the table rows share: frames, buttons,
// cursors, the icon painter (`Draw_icon`), the event and special characters and the portraits.
//
// Not built yet: the painters draw nothing. Their change replaces this file.
#include "windows/SubForm.h"

namespace game {

void SubForm::Draw_icon(ScreenGraphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*mode*/,
                        int32_t /*index*/) {}

void SubForm::Draw_eventChara(ScreenGraphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*id*/,
                              int32_t /*anime*/, int32_t /*direct*/, int32_t /*frame*/) {}

}  // namespace game
