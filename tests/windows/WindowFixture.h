#pragma once
// The windows on their own: the global state, the game's form stack and the game view of a chosen
// size, with packs made by code for the painters and a recording graphics that also writes the
// origin, the laid-out texts and the touch regions a window asks for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/TextLayout.h"
#include "localisation/Language.h"
#include "screen/GameView.h"
#include "screen/PainterFixture.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "support/GameStateFixture.h"
#include "windows/SubForm.h"

namespace windowtest {

// The soft keys: on the game screen the right one shows "メニュー" and the left one "セーブ"; on a
// menu the right one is "戻る".
constexpr int32_t kMenuKey = 'x', kBackKey = 'x', kSaveKey = 'a', kLeftSoftKey = 'a';

using paintertest::Lines;
using paintertest::N;
using tfw::String;

/// The painters' recorder plus what the windows ask of the drawing interface themselves.
class WindowRecorder : public paintertest::RecordingGraphics {
public:
    void SetOrigin(int32_t x, int32_t y) override {
        ScreenGraphics::SetOrigin(x, y);
        lines.push_back("origin " + N(x) + "," + N(y));
    }
    void DrawLayout(tfw::TextLayout& layout, int32_t x, int32_t y) override {
        lines.push_back("layout '" + layout.GetText().ToUtf8() + "' @" + N(x) + "," + N(y));
    }
    void DrawText(const String& text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour,
                  int32_t lineSpace, int32_t anchor) override {
        lines.push_back("box text '" + text.ToUtf8() + "' @" + N(x) + "," + N(y) + " " + N(w) + "x" + N(h) +
                        " c" + N(colour) + " ls" + N(lineSpace) + " a" + N(anchor));
    }
    void AddTouch(int32_t id, std::optional<std::array<int32_t, 4>> rect, int32_t value,
                  std::shared_ptr<tfw::surface::TouchOption> option) override {
        if (rect) {
            const auto& r = *rect;
            lines.push_back("touch " + N(id) + " @" + N(r[0]) + "," + N(r[1]) + " " + N(r[2]) + "x" +
                            N(r[3]) + " value " + N(value));
        } else {
            lines.push_back("touch " + N(id) + " screen value " + N(value));
        }
        ScreenGraphics::AddTouch(id, rect, value, std::move(option));
    }
    void DrawPolygons(std::span<const float> vertices, std::span<const int32_t> colours,
                      std::span<const int32_t> indices) override {
        std::string s = "polygons";
        for (size_t k = 0; k + 2 < vertices.size(); k += 3)
            s += " " + N(static_cast<int32_t>(vertices[k])) + "," + N(static_cast<int32_t>(vertices[k + 1]));
        s += " colours";
        for (int32_t c : colours) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " #%08X", static_cast<uint32_t>(c));
            s += buf;
        }
        s += " triangles";
        for (int32_t i : indices) s += " " + N(i);
        lines.push_back(s);
    }
    /// The lines that start with `prefix`.
    Lines With(const std::string& prefix) const {
        Lines out;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

/// A recorder whose drawing of texts fails, as a broken font or pack would.
class FailingRecorder : public WindowRecorder {
public:
    void DrawString(const String& text, int32_t x, int32_t y, int32_t anchor) override {
        WindowRecorder::DrawString(text, x, y, anchor);
        throw std::runtime_error("the font is gone");
    }
};

class WindowFixture : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        // The texts as the windows draw them in Japanese, whatever the machine's locale.
        tfw::Language::SetPriorityLanguage(0);
        app_ = game::AppData::GetInstance();
        app_->painters_ = std::make_shared<game::ScreenPainters>();
        // Common pack: window corners (6), faces (44, 45, 48), digits (9, 11, 14); effects 3 and 4.
        com_ = paintertest::MakePack("com", 200,
                                     {{6, 9, 6, 6},
                                      {9, 12, 7, 10},
                                      {11, 12, 7, 10},
                                      {14, 12, 7, 10},
                                      {44, 2, 30, 30},
                                      {45, 2, 30, 30},
                                      {48, 1, 30, 30}});
        effect_ = paintertest::MakePack("eff", 10, {{3, 3, 12, 12}, {4, 4, 12, 12}});
        app_->painters_->packs_.com = com_.get();
        app_->painters_->packs_.effect = effect_.get();
        View(240, 240);
    }
    void TearDown() override {
        game::GameView::ResetForTest();
        gametest::GameStateFixture::TearDown();
    }
    /// The game view's size in logical pixels.
    static void View(int32_t w, int32_t h) {
        game::GameView* view = game::GameView::GetInstance();
        view->SetScaleRatio(100);
        view->SetSize(w, h);
    }
    /// Pushes a form on the game's form stack and sets it up, as the form manager does.
    template <class F>
    static std::shared_ptr<F> Push(std::shared_ptr<F> form) {
        game::FormManager::GetInstance()->Push(form);
        form->Init();
        return form;
    }
    /// Draws a window into a fresh recording.
    static Lines Record(game::SubForm& w) {
        WindowRecorder g;
        w.Draw(g);
        return g.lines;
    }

    game::AppData* app_ = nullptr;
    std::unique_ptr<tfw::ResourceManager> com_, effect_;
};

}  // namespace windowtest
