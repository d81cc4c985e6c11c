// The dispatchers of the three phases. Each handles its list of types and hands every other type
// to the next one; past the last, nothing happens (a step then answers 1). A case only calls its
// family's entry point: the bodies live in the Windows*.cpp files. The lists are kept exactly as
// the windows rely on them, with the types that open no window (15, 16, 19, 24, 25, 81) where they
// fall.
#include "app/Canvas.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/ScreenGraphics.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

// The type lists stay a few cases a line, so that each reads as the list it is.
// clang-format off

// ---- Set-up ------------------------------------------------------------------------------------------

bool SubForm::Init() {
    MyFormBase::Init();
    err_method = String(u"init()");
    udat_ = UserData::GetInstance();
    // -1 stands for no jingle. _update plays any other number it finds here and then writes -1
    // back.
    jingle_ = -1;
    frame_ = 0;
    const std::vector<String>& labels = AppData::softLabels_();
    // Types outside 0 to TYPE_COUNT - 1 keep index 0 for both keys. The .at() calls below throw on
    // an index past the label list, so that list must reach the highest index a type uses: type 27
    // needs labels[58], and an unlisted type still needs labels[0].
    std::array<int32_t, 2> row{0, 0};
    if (type_ >= 0 && type_ < TYPE_COUNT) row = softLabels_[static_cast<size_t>(type_)];
    SetSoftLabel(labels.at(static_cast<size_t>(row[0])), labels.at(static_cast<size_t>(row[1])), String(u""),
                 String(u""));

    // The three phases group the types differently, so the family that sets a type up need not be
    // the one that steps or draws it. Type 11 goes through InitMenu, UpdateMenu and DrawDialog;
    // type 51 through InitPicker, UpdatePicker and DrawDevel. Check the lists of all three phases
    // when adding or moving a type.
    switch (type_) {
        case 2: case 3: case 4: case 6: case 7: case 10: case 11: case 14: case 17: case 18: case 23:
            return InitMenu();
        case 19:
            return true;
        case 20: case 21:
            return InitBuild();
        case 34: case 36: case 37: case 38: case 39: case 40: case 41: case 42:
            return InitTournament();
        // These two get no family set-up, yet their steps go to UpdateTournamentEntry and
        // UpdatePlan, which therefore must not count on InitTournament or InitPlan having run from
        // here.
        case 35: case 62:
            return true;
        case 43: case 47: case 60: case 61: case 63:
        case 64: case 65: case 66: case 67: case 68: case 69: case 70:
            return InitPlan();
        case 44: case 45: case 46: case 49: case 50: case 51:
            return InitPicker();
        case 48: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
            return InitDevel();
        default:
            return Init2();
    }
}

// Second half of the set-up list, reached through the default of Init. Types in neither half, such
// as 0, 1, 5, 59 and 110, also count as ready.
bool SubForm::Init2() {
    switch (type_) {
        case 24: case 25:
            return true;
        case 26: case 27: case 28: case 29:
        case 72: case 73: case 74: case 76: case 82: case 84: case 85: case 89:
            return InitPicker();
        case 30: case 31: case 32: case 33:
            return InitBuild();
        // 83 is set up here with InitChara's types, while Update3 and _draw3 send it to the picker
        // family.
        case 71: case 75: case 77: case 78: case 79:
        case 80: case 81: case 83: case 86: case 87:
            return InitChara();
        case 88: case 90: case 91: case 92: case 93:
            return InitMachine();
        case 94: case 95: case 96: case 97: case 98: case 99: case 100: case 101: case 102: case 103:
        case 104: case 105: case 106: case 107: case 108:
            return InitReward();
        default:
            return true;  // talk, dialog and the factory-filled types need no set-up
    }
}

// ---- Step --------------------------------------------------------------------------------------------

bool SubForm::_update() {
    err_method = String(u"_update()_start");
    // Both frame counters advance before the wait check, so they also run while the window waits;
    // loopCounter_ further down counts only the steps that get past it.
    frame_ = Advance(frame_);
    frame2_ = Advance(frame2_);
    // The hiding lasts until the next step: _draw skips the window while the flag is set, and it
    // is dropped here before the type's step runs.
    untilActiveHide_ = false;
    if (wait_ >= 1) {
        // Called before the count drops, so a _draw of this window made from within it still sees
        // wait_ at 1 or more and returns. With wait_ at 3, two steps return early; the third
        // brings it to 0 and goes on to the type's step in the same call.
        FormManager::GetInstance()->DrawAllForms();
        --wait_;
        if (wait_ > 0) return true;
    }
    loopCounter_ = Advance(loopCounter_);
    // Plays a jingle chosen since the last pass here, such as one set by the previous step, and
    // the reset below makes it sound once. Because this stands before the type switch, a number
    // set during this step waits for the next.
    if (jingle_ != -1) apdat_->PlayJingle(jingle_);
    jingle_ = -1;
    // The pointing fingers animate while any window steps.
    if (apdat_->resCom_) {
        auto& sets = apdat_->resCom_->seb;
        for (int32_t id : {RESCOM_SEB_FINGER_L, RESCOM_SEB_FINGER_R, RESCOM_SEB_FINGER_D}) {
            const size_t i = static_cast<size_t>(id);
            if (i < sets.size() && sets[i]) sets[i]->Frame();
        }
    }

    switch (type_) {
        case 0:
            UpdateTalk();
            return true;
        case 1:
            UpdateDialog();
            return true;
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        case 14: case 17: case 18: case 19: case 22: case 23:
            UpdateMenu();
            return true;
        case 20: case 21:
            // The one path on which _update answers false: types 20 and 21 while UpdateBuild is
            // unfinished. Types 30 to 33 use the same method through Update3, which answers true
            // whatever it returns.
            return UpdateBuild() != StepEnd::Unfinished;
        case 34: case 35: case 36: case 37:
            UpdateTournamentEntry();
            return true;
        default:
            return Update2();
    }
}

bool SubForm::Update2() {
    switch (type_) {
        case 38: case 39: case 40: case 41: case 42:
            UpdateTournament();
            return true;
        case 43: case 47: case 60: case 61: case 62: case 63:
        case 64: case 65: case 66: case 67: case 68: case 69: case 70:
            UpdatePlan();
            return true;
        case 44: case 45: case 46: case 49: case 50: case 51:
            UpdatePicker();
            return true;
        case 48: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
            UpdateDevel();
            return true;
        default:
            return Update3();
    }
}

bool SubForm::Update3() {
    // Starting at Finished lets types with no step, such as 24, 25 and unlisted numbers, leave the
    // end marker in err_method too. Types handled in _update or Update2 do not get here, so these
    // dispatchers leave them with the start marker.
    StepEnd end = StepEnd::Finished;
    switch (type_) {
        case 24: case 25:
            break;
        case 26: case 27: case 28: case 29:
        case 72: case 73: case 74: case 76: case 82: case 83: case 84: case 85: case 89:
            end = UpdatePicker();
            break;
        case 30: case 31: case 32: case 33:
            end = UpdateBuild();
            break;
        case 59:
            end = UpdateReward();
            break;
        case 71: case 75: case 77: case 78: case 79:
        case 80: case 81: case 86: case 87:
            end = UpdateChara();
            break;
        case 88: case 90: case 91: case 92: case 93:
            end = UpdateMachine();
            break;
        case 94: case 95: case 96: case 97: case 98: case 99: case 100: case 101: case 102: case 103:
        case 104: case 105: case 106: case 107: case 108:
            end = UpdateReward();
            break;
        case 109: case 110:
            end = UpdateReturn();
            break;
        default:
            break;
    }
    if (end == StepEnd::Finished) err_method = String(u"_update()_end");
    return true;
}

// ---- Drawing -----------------------------------------------------------------------------------------

void SubForm::_draw(ScreenGraphics& g) {
    if (untilActiveHide_ || wait_ >= 1) return;
    if (!IsVisible()) return;
    // (The type cases measure their texts with the drawing interface's current font.)
    Draw_tm_back(g);
    // Types above 35 go straight to _draw2, and 24 to 33 reach it through a case below. Type 26,
    // for example, then passes through the default of _draw2 to _draw3 and DrawPicker.
    if (type_ > 35) {
        _draw2(g);
        return;
    }
    switch (type_) {
        case 0:
            DrawTalk(g);
            break;
        case 1: case 11:
            DrawDialog(g);
            break;
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 12: case 14: case 17:
        case 18: case 22: case 23:
            DrawMenu(g);
            break;
        case 13:
            break;
        case 20: case 21:
            DrawBuild(g);
            break;
        case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33:
            _draw2(g);
            break;
        case 34: case 35:
            DrawTournament(g);
            break;
        default:
            break;
    }
}

void SubForm::_draw2(ScreenGraphics& g) {
    switch (type_) {
        case 36: case 37: case 38: case 39: case 40: case 41: case 42:
            DrawTournament(g);
            break;
        // 64 to 70 share InitPlan and UpdatePlan with most of these types but are left to _draw3,
        // which draws them with DrawChara.
        case 43: case 47: case 60: case 61: case 62: case 63:
            DrawPlan(g);
            break;
        case 44: case 45: case 46: case 49: case 50:
            DrawPicker(g);
            break;
        case 48: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
            DrawDevel(g);
            break;
        default:
            _draw3(g);
            break;
    }
}

void SubForm::_draw3(ScreenGraphics& g) {
    switch (type_) {
        case 24: case 25:
            break;
        case 26: case 27: case 28: case 29:
        case 72: case 73: case 74: case 76: case 82: case 83: case 84: case 85:
            DrawPicker(g);
            break;
        case 30: case 31: case 32: case 33:
            DrawBuild(g);
            break;
        case 64: case 65: case 66: case 67: case 68: case 69: case 70: case 71:
        case 75: case 77: case 78: case 79: case 80: case 81:
        case 86: case 87:
            DrawChara(g);
            break;
        default:
            _draw4(g);
            break;
    }
}

void SubForm::_draw4(ScreenGraphics& g) {
    switch (type_) {
        case 59: case 94: case 95: case 96: case 97: case 98: case 99: case 100: case 101: case 102:
        case 104: case 105: case 106: case 107: case 108:
            DrawReward(g);
            break;
        case 89:
            DrawPicker(g);
            break;
        case 88: case 90: case 91: case 92: case 93:
            DrawMachine(g);
            break;
        case 110:
            DrawReturn(g);
            break;
        default:
            break;  // 103 grants at once and 109 hands over before either draws
    }
}

// clang-format on

}  // namespace game
