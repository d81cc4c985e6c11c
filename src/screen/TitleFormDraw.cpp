// The title's painting: store front, walkers, lights, menu buttons and the slot chooser.
#include <string>

#include "core/StringUtil.h"
#include "draw/Graphics.h"
#include "gamedata/GuestData.h"
#include "localisation/Language.h"
#include "online/GameDefines.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "screen/LanguageForm.h"
#include "screen/TitleForm.h"
#include "shell/AppData.h"

namespace game {

using tfw::String;
using tfw::ui::Graphics;

namespace {

constexpr int32_t kLeftTop = Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP;
constexpr int32_t kCentre = Graphics::ANCHOR_CENTER | Graphics::ANCHOR_TOP;
constexpr int32_t kRight = Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_TOP;

// A missing pack, an index out of range and an empty entry all give null, so callers need just one
// check before they draw a substitute or nothing.
tfw::Image* ImageOf(tfw::ResourceManager* pack, int32_t index) {
    if (pack == nullptr || index < 0 || static_cast<size_t>(index) >= pack->img.size()) return nullptr;
    return pack->img[static_cast<size_t>(index)].get();
}

// Fills up to two characters with leading spaces, so 7 becomes " 7" and 12 stays as it is; longer
// numbers are not cut.
String Padded(int32_t value) {
    std::string s = std::to_string(value);
    while (s.size() < 2) s.insert(s.begin(), ' ');
    return String(s.c_str());
}

// A plain window: frame, body and title bar, centred on the 240-wide screen.
void DrawPlainWindow(Graphics* g, int32_t width, int32_t height, int32_t top, const String& title) {
    const int32_t left = 120 - width / 2;
    g->SetColor(58, 52, 209);
    g->FillRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                static_cast<float>(height));
    g->SetColor(250, 250, 240);
    // The body leaves an 18-pixel strip of the frame colour at the top for the title and 3 pixels
    // on the other sides. A window 198 wide starts at x 21 and its body covers 24 to 216.
    g->FillRect(static_cast<float>(left + 3), static_cast<float>(top + 18), static_cast<float>(width - 6),
                static_cast<float>(height - 21));
    g->SetColor(255, 255, 255);
    g->DrawString(title, 120, static_cast<float>(top + 3), kCentre);
}

}  // namespace

void DrawPageArrow(Graphics* g, AppData* app, int32_t x, int32_t y, int32_t frame, int32_t key) {
    // Without the common pack or its arrow sprite a small bar is drawn instead, and the touch
    // below is registered either way, so paging by touch does not depend on the pictures.
    tfw::ResourceManager* com = app != nullptr ? app->resCom_.get() : nullptr;
    if (com != nullptr && AppData::RESCOM_SEB_ARROW02 < static_cast<int32_t>(com->seb.size()) &&
        com->seb[AppData::RESCOM_SEB_ARROW02] != nullptr) {
        com->DrawSeb(*g, static_cast<float>(x), static_cast<float>(y), AppData::RESCOM_SEB_ARROW02, frame);
    } else {
        g->SetColor(255, 3, 91);
        g->FillRect(static_cast<float>(x - 3), static_cast<float>(y - 6), 6, 12);
    }
    // The 12 by 16 box is centred on (x, y), so it moves with an arrow that the caller shifts.
    GameView::AddTouch(g, GameView::ID_DLGPAGE, x - 6, y - 8, 12, 16, key);
}

tfw::Image* TitleForm::TitleImage(int32_t index) const {
    return ImageOf(resTitle_.get(), index);
}

void TitleForm::DrawTitleImage(Graphics* g, int32_t index, int32_t x, int32_t y, int32_t anchor) {
    tfw::Image* img = TitleImage(index);
    if (img == nullptr) return;
    int32_t dy = y;
    // Only the bottom bit of the anchor has an effect: y is then the lower edge, so a picture 30
    // high at y 100 starts at 70. Otherwise y is the top, and x is the left edge in both cases.
    if ((anchor & Graphics::ANCHOR_BOTTOM) != 0) dy = y - img->GetHeight();
    g->DrawImage(img, static_cast<float>(x), static_cast<float>(dy));
}

void TitleForm::Draw(Graphics* g) {
    MyFormBase::Draw(g);
    if (g == nullptr) return;
    const int32_t h = GameHeight();
    // The store front is laid out upwards from b, which never falls below 280, while the menu and
    // slot window follow the real height h. On a view 260 high the scene's last 20 rows fall off
    // the bottom, but the buttons still sit at 225.
    const int32_t b = h < 280 ? 280 : h;
    // Must be set before the walkers and lights are drawn, since Draw_titleAnime and GetLightPos
    // place everything from it.
    titleBtmY_ = b;
    constexpr int32_t kBottom = Graphics::ANCHOR_LEFT | Graphics::ANCHOR_BOTTOM;
    if (TitleImage(RESTITLE_IMG_OBJ05) == nullptr) {
        g->SetColor(40, 40, 90);
        g->FillRect(0, 0, 240, static_cast<float>(b));
    }
    DrawTitleImage(g, RESTITLE_IMG_OBJ05, 0, 0, kLeftTop);
    DrawTitleImage(g, RESTITLE_IMG_TITLE00, 0, b, kBottom);
    Draw_titleAnime(g);
    // Comes after the walkers and machines, so it covers them where they overlap.
    DrawTitleImage(g, RESTITLE_IMG_OBJ06, 0, b - 28, kBottom);
    if (tfw::Image* logo = TitleImage(RESTITLE_IMG_LOGO)) {
        g->SetRenderMode(Graphics::OP_ADD, 255, 0);
        g->DrawScaledImage(logo, 0, static_cast<float>(b - 280), static_cast<float>(logo->GetWidth() / 2),
                           static_cast<float>(logo->GetHeight() / 2), 0, 0, logo->GetWidth(), logo->GetHeight());
        // Ends the additive mode used for the logo; otherwise the lights and the menu would be
        // added to the picture beneath them too.
        g->SetRenderMode(Graphics::OP_REPL, 255, 0);
    }
    Draw_allLight(g);
    if (state_ == STATE_MENU) {
        // Under the high-score window the buttons would peek out below it and take taps.
        if (apdat_ == nullptr || apdat_->IsTopForm(this)) DrawMenu(g, h);
    } else {
        DrawSaveSlot(g, h);
    }
    if (!tfw::Language::Japanese() && !online::GameDefines::NoLanguageFrom) {
        // After a language change the program reloads everything from the boot form.
        LanguageForm::DrawButton(
            g,
            [] {
                // Finds the title form again when the callback runs instead of capturing this, so
                // the button holds no pointer to the form and does nothing if the form is gone.
                if (AppData* app = AppData::Peek(); app != nullptr && app->frmTitle_) app->frmTitle_->LanguageChanged();
            },
            Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_TOP);
    }
}

// Paints objects from back to front by their row. Sorting pairs of slot number and row leaves
// ta_data in place, so a walker keeps its slot while it moves. Unused slots are sorted as well and
// skipped when painting.
void TitleForm::Draw_titleAnime(Graphics* g) {
    for (int32_t i = 0; i < HOBJ_MAX; ++i)
        zsort_mhobj[static_cast<size_t>(i)] = {i, ta_data[static_cast<size_t>(i)][HOBJP_PY]};
    for (int32_t j = 0; j < HOBJ_MAX; ++j) {
        // After each outer round, position j holds the smallest remaining row. Swaps over a
        // distance can reorder objects on equal rows, so nothing below may rely on the slot order
        // of the machines.
        for (int32_t k = HOBJ_MAX - 1; k > j; --k) {
            if (zsort_mhobj[static_cast<size_t>(k)][1] < zsort_mhobj[static_cast<size_t>(j)][1])
                std::swap(zsort_mhobj[static_cast<size_t>(k)], zsort_mhobj[static_cast<size_t>(j)]);
        }
    }
    const int32_t b = titleBtmY_;
    // Object rows are measured in a 240-high scene resting on the bottom edge. With b at 280, d is
    // 40 and a machine at row 178 stands on y 218.
    const int32_t d = b - 240;
    int32_t machines = 0;
    constexpr int32_t kBottom = Graphics::ANCHOR_LEFT | Graphics::ANCHOR_BOTTOM;
    for (const auto& z : zsort_mhobj) {
        const std::array<int32_t, HOBJP_END>& o = ta_data[static_cast<size_t>(z[0])];
        if (o[HOBJP_EXIST] == 0) continue;
        switch (o[HOBJP_TYPE]) {
            case TITLE_TYPE_GUEST: {
                // A walker in its row's colours, stepping every five frames.
                const int32_t id = o[HOBJP_PDATAID];
                const int32_t step = (o[HOBJP_FRAME] % 20) / 5;
                const float x = static_cast<float>(o[HOBJP_PX]);
                const float y = static_cast<float>(d + o[HOBJP_PY]);
                // The colours derive from the id alone, so a guest looks the same on every walk.
                // Id 3 gives 80 + 159, 60 + 111 and 90 + 93, which is (239, 171, 183); the
                // remainders keep each part below 240.
                g->SetColor(80 + (id * 53) % 160, 60 + (id * 97) % 180, 90 + (id * 31) % 150);
                g->FillRect(x - 4, y - 16, 8, 10);
                g->SetColor(250, 220, 190);
                g->FillRect(x - 3, y - 22, 6, 6);
                g->SetColor(40, 40, 60);
                // On odd steps both feet move one pixel towards each other, from x - 3 and x + 1
                // to x - 2 and x.
                g->FillRect(x - 3 + (step % 2), y - 6, 2, 6);
                g->FillRect(x + 1 - (step % 2), y - 6, 2, 6);
                break;
            }
            case TITLE_TYPE_GAMEMACHINE:
                DrawTitleImage(g, RESTITLE_IMG_OBJ01, o[HOBJP_PX], d + o[HOBJP_PY], kBottom);
                // The strip spans all the machines, so it waits for the seventh: drawn earlier, it
                // would be covered by the later ones. The glass and the front lane still come
                // after it. It holds two pictures 9 rows high that change every 14 frames; frame
                // 20 takes the one starting at row 9.
                if (++machines == 7 && titleFrame_ >= title_anime[0]) {
                    if (tfw::Image* strip = TitleImage(RESTITLE_IMG_OBJ04))
                        g->DrawImage(strip, 6, static_cast<float>(b - 91), 0, (frame_ % 28) / 14 * 9, 228, 9);
                }
                break;
            case TITLE_TYPE_GLASS:
                DrawTitleImage(g, RESTITLE_IMG_OBJ07, o[HOBJP_PX], d + o[HOBJP_PY], kBottom);
                break;
            default:
                break;
        }
    }
}

void TitleForm::Draw_allLight(Graphics* g) {
    tfw::ResourceManager* pack = resTitle_.get();
    const bool withSet = pack != nullptr && RESTITLE_SEB_OBJ02 < static_cast<int32_t>(pack->seb.size()) &&
                         pack->seb[RESTITLE_SEB_OBJ02] != nullptr;
    // The first pass paints every light unlit, the second paints the lit ones on top. The pass
    // number also serves as the sprite frame, and lit lights begin only once titleFrame_ reaches
    // 10.
    for (int32_t pass = 0; pass < 2; ++pass) {
        if (pass == 1 && titleFrame_ < title_anime[0]) break;
        for (int32_t i = 0; i < LIGHT_POINTMAX; ++i) {
            if (pass == 1 && !IsLightOn(i)) continue;
            const std::array<int32_t, 2>& p = GetLightPos(i);
            if (withSet) {
                pack->DrawSeb(*g, static_cast<float>(p[0]), static_cast<float>(p[1]), RESTITLE_SEB_OBJ02, pass);
            } else {
                g->SetColor(pass == 0 ? 90 : 255, pass == 0 ? 70 : 230, pass == 0 ? 40 : 80);
                g->FillRect(static_cast<float>(p[0]), static_cast<float>(p[1]), LIGHT_W, LIGHT_H);
            }
        }
    }
}

void TitleForm::DrawMenu(Graphics* g, int32_t h) {
    static const std::array<String, 2> kLabels{String(u"スタート"), String(u"ハイスコア")};
    for (int32_t i = 0; i < MENU_END; ++i) {
        const bool sel = i == selMenu_;
        // The buttons start at x 10 and 132 and are 98 wide, which puts their label centres at 59
        // and 181. A change of the 122 spacing must also reach the labels and the selection
        // pictures below.
        const int32_t x = 10 + 122 * i;
        if (tfw::Image* back = TitleImage(sel ? RESTITLE_IMG_OBJ_SELECTBACK01 : RESTITLE_IMG_OBJ_SELECTBACK00)) {
            g->DrawImage(back, static_cast<float>(x), static_cast<float>(h - 35));
        } else {
            g->SetColor(sel ? 255 : 200, sel ? 200 : 200, sel ? 120 : 230);
            g->FillRect(static_cast<float>(x), static_cast<float>(h - 35), 98, 28);
        }
        // Entering the button chooses the entry, releasing on it presses select.
        GameView::AddTouch(g, GameView::ID_TITLEMENU, x, h - 35, 98, 28, i);
        g->SetColor(255, 255, 255);
        // The outline colour marks the chosen entry even when the title pictures are absent.
        const int32_t outline = sel ? Graphics::GetColorOfRGB(255, 3, 91) : Graphics::GetColorOfRGB(58, 52, 209);
        g->DrawStringBold(LT(kLabels[static_cast<size_t>(i)]), static_cast<float>(59 + 122 * i),
                          static_cast<float>(h - 27), outline, kCentre);
        if (sel) {
            DrawTitleImage(g, RESTITLE_IMG_OBJ_SELECT00, 8 + 122 * i, h - 30, kLeftTop);
            DrawTitleImage(g, RESTITLE_IMG_OBJ_SELECT01, 93 + 122 * i, h - 29, kLeftTop);
        }
    }
}

void TitleForm::DrawSaveSlot(Graphics* g, int32_t h) {
    // Centres a 240-high layout in the view: at a height of 280, t is 20 and the window runs from
    // y 70 to 256.
    const int32_t t = (h - 240) / 2;
    DrawPlainWindow(g, 198, 186, t + 50, LT(String(u"セーブスロット <0>/2"), static_cast<int64_t>(selectSave_ + 1)));
    // Page arrows, 18 above the first row: their touch (with the page arrows' wide margins)
    // then reaches only the top of the first row, never its middle.
    const int32_t wobble = (frame_ % 20) / 5;
    const int32_t arrowY = t + 82;
    // The wobble goes from 0 to 3 over twenty frames and pushes the arrows apart, from x 34 to 31
    // and from 203 to 206, before they spring back. While the form is not active, neither the
    // arrows nor their touches exist.
    if (Active()) {
        // A press holds left or right (the key numbers are the values).
        DrawPageArrow(g, apdat_, 34 - wobble, arrowY, 3, GameView::KEYID_LEFT);
        DrawPageArrow(g, apdat_, 203 + wobble, arrowY, 0, GameView::KEYID_RIGHT);
    }
    g->SetColor(30, 30, 30);
    g->DrawString(LT(String(selectSaveType_ == 1 ? u"セーブデータを読込" : u"中断データから再開")), 120,
                  static_cast<float>(t + 80), kCentre);
    // The row number has the same meaning as selectSaveType_: 0 is the autosave and 1 the player's
    // own save. Rows are 47 apart and boxes 41 high, so at a height of 280 they cover y 120 to 161
    // and 167 to 208.
    for (int32_t r = 0; r < 2; ++r) {
        const bool autosave = r == 0;
        const int32_t c = t + 47 * r + 28;
        const int32_t date = apdat_->SlotDate(selectSave_, autosave);
        const bool chosen = selectSaveType_ == r;
        g->SetColor(255, 255, 255);
        g->FillRect(29, static_cast<float>(c + 72), 181, 41);
        g->SetColor(120, 120, 160);
        g->DrawRect(29, static_cast<float>(c + 72), 181, 41);
        g->SetColor(30, 30, 30);
        // A row that can be chosen: entering or releasing chooses it, releasing presses select.
        // The region is the row's box and the gap below it, so the two rows never overlap.
        if (date != -1 || !autosave)
            GameView::AddTouch(g, GameView::ID_DLGSEL, 0, c + 72, 240, 47, TOUCH_SAVEROW + r);
        // A date of -1 marks an empty record. An empty autosave row gets no touch and
        // UpdateSaveSlot moves the choice off it, whereas an empty save row stays selectable
        // because choosing it starts a new game.
        if (date == -1) {
            if (autosave) {
                g->DrawString(LT(String(u"中断データなし")), 126, static_cast<float>(c + 86), kCentre);
                g->SetRenderMode(Graphics::OP_ADD, 128);
                g->SetColor(0, 0, 0);
                g->FillRect(29, static_cast<float>(c + 72), 181, 41);
                // Back to the default mode before the next row, which would otherwise be painted
                // with the half-strength setting of this overlay.
                g->SetRenderMode();
            } else {
                if (chosen) {
                    g->SetColor(200, 200, 255);
                    g->FillRect(85, static_cast<float>(c + 84), 82, 14);
                }
                g->SetColor(30, 30, 30);
                g->DrawString(LT(String(u"空きスロット")), 126, static_cast<float>(c + 86), kCentre);
            }
        } else {
            if (chosen) {
                g->SetColor(200, 200, 255);
                g->FillRect(79, static_cast<float>(c + 76), 94, 14);
            }
            // Each kind of text has one entry per slot in sequence, so the slot number is added to
            // the first slot's index. The list exists by now because Init creates the system save
            // when there is none; at() throws if it is too short.
            const std::vector<String>& strs = *apdat_->sysSave_->strs;
            const String& name =
                strs.at(static_cast<size_t>((autosave ? AppData::SYSSAVES_AUTO1_NAME : AppData::SYSSAVES_SAVE1_NAME) +
                                            selectSave_));
            const String& money =
                strs.at(static_cast<size_t>((autosave ? AppData::SYSSAVES_AUTO1_MONEY : AppData::SYSSAVES_SAVE1_MONEY) +
                                            selectSave_));
            g->SetColor(30, 30, 30);
            g->DrawString(name, 126, static_cast<float>(c + 77), kCentre);
            // The stamp packs year, month and week as decimal digits, each counted from zero:
            // 30201 splits into 3, 2 and 1 and is shown as year 4, month 3, week 2. The tabs
            // separate the values for the three placeholders.
            const String when = Padded(date / 10000 + 1) + String("\t") + Padded(date % 10000 / 100 + 1) +
                                String("\t") + String(std::to_string(date % 100 + 1).c_str());
            g->DrawString(LT(String(u"<0>年<1>月<2>週"), when), 34, static_cast<float>(c + 95), kLeftTop);
            int64_t value = 0;
            try {
                // stoll throws for text that does not start with a number and for values beyond 64
                // bits, and both end as 0. Trailing characters are ignored, so "120x" reads as
                // 120.
                value = std::stoll(money.ToUtf8());
            } catch (...) {
                value = 0;  // a damaged stamp shows as nothing earned rather than stopping the title
            }
            g->DrawString(YEN(String(u"円"), value), 201, static_cast<float>(c + 95), kRight);
        }
        // The marker sits just right of the highlight, which is narrower on an empty row, hence
        // the two x positions. It disappears while another window lies on top.
        if (chosen && apdat_->IsTopForm(this)) {
            g->SetColor(255, 3, 91);
            g->FillRect(static_cast<float>(date == -1 ? 177 : 181), static_cast<float>(c + 80), 8, 8);
        }
    }
    g->SetColor(125, 158, 116);
    g->DrawString(LT(String(u"タッチでゲームスタート")), 120, static_cast<float>(t + 216), kCentre);
}

}  // namespace game
