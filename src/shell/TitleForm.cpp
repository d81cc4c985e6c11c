/*
 * Paints the game area black over whatever the base form draws.
 */
#include "shell/TitleForm.h"

#include "draw/Graphics.h"
#include "resources/ResourceManager.h"
#include "shell/AppDataConstants.h"

namespace game {

TitleForm::TitleForm() : MyFormBase(AppDataConstants::FORMID_TITLE) {}

// Defined here because the header only forward-declares ResourceManager, and deleting `resTitle_`
// needs the complete type.
TitleForm::~TitleForm() = default;

void TitleForm::Draw(tfw::ui::Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    g->SetColor(0, 0, 0, 255);
    g->FillRect(0, 0, 240, 280);
}

tfw::String TitleForm::ToString() const {
    return tfw::String(u"TitleForm:");
}

}  // namespace game
