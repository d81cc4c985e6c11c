/*
 * Loads or creates the system save on Init when none is in memory, so a repeated Init keeps the
 * loaded one, and paints a 240 by 280 area black.
 */
#include "shell/BootForm.h"

#include <string>

#include "draw/Graphics.h"
#include "shell/AppData.h"

namespace game {

BootForm::BootForm() : MyFormBase(AppDataConstants::FORMID_BOOT) {}

bool BootForm::Init() {
    MyFormBase::Init();
    if (!apdat_->sysSave_) apdat_->StartSystemSave();
    return true;
}

void BootForm::Draw(tfw::ui::Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    g->SetColor(0, 0, 0, 255);
    g->FillRect(0, 0, 240, 280);
}

tfw::String BootForm::ToString() const {
    return tfw::String(("BootForm:" + std::to_string(state_)).c_str());
}

}  // namespace game
