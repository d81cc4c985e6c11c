/*
 * Shows the engine's framebuffer in an SDL window and turns SDL's events into host events. Open
 * checks the display and builds the window; after that PollEvents drains the event queue and
 * Present copies a frame to the window's surface, both through one Impl that keeps the scale, the
 * screen size, the finger slots and the pause and button state. The dialog and panel methods block
 * until they are answered. A panel draws over a dimmed copy of the frame through Present and runs
 * its own event loop, then leaves key releases and a pending close for the next PollEvents.
 */
#include "host/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/Engine.h"
#include "host/HostError.h"
#include "host/ImmediateGui.h"
#include "host/KeyCode.h"
#include "host/ListPanelEditor.h"
#include "host/TextPanelEditor.h"

namespace host {

namespace {

// Turns an SDL key symbol into the engine's key number, or -1 for a key not handled here, which
// PollEvents drops. Printable ASCII and a few control keys keep SDL's own value.
int32_t MapKey(SDL_Keycode sym) {
    if ((sym >= 32 && sym < 127) || sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_RETURN ||
        sym == SDLK_ESCAPE || sym == SDLK_DELETE) {
        return static_cast<int32_t>(sym);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return key::F1 + static_cast<int32_t>(sym - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row but puts 0 after 9, so 0 has its own case below. Keypad 5
    // gives Keypad0 + 1 + 4.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return key::Keypad0 + 1 + static_cast<int32_t>(sym - SDLK_KP_1);
    switch (sym) {
        case SDLK_UP:
            return key::Up;
        case SDLK_DOWN:
            return key::Down;
        case SDLK_LEFT:
            return key::Left;
        case SDLK_RIGHT:
            return key::Right;
        case SDLK_HOME:
            return key::Home;
        case SDLK_END:
            return key::End;
        case SDLK_PAGEUP:
            return key::PageUp;
        case SDLK_PAGEDOWN:
            return key::PageDown;
        case SDLK_INSERT:
            return key::Insert;
        case SDLK_LSHIFT:
            return key::LeftShift;
        case SDLK_RSHIFT:
            return key::RightShift;
        case SDLK_LCTRL:
            return key::LeftControl;
        case SDLK_RCTRL:
            return key::RightControl;
        case SDLK_LALT:
            return key::LeftAlt;
        case SDLK_RALT:
            return key::RightAlt;
        case SDLK_KP_0:
            return key::Keypad0;
        case SDLK_KP_PERIOD:
            return key::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return key::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return key::KeypadMultiply;
        case SDLK_KP_MINUS:
            return key::KeypadMinus;
        case SDLK_KP_PLUS:
            return key::KeypadPlus;
        case SDLK_KP_ENTER:
            return key::KeypadEnter;
        case SDLK_KP_EQUALS:
            return key::KeypadEquals;
        case SDLK_AC_BACK:
            return key::Escape;  // the device's back key
        default:
            return -1;
    }
}

// A panel's own event loop until it closes: quitting or closing the window closes the panel too
// (and is kept for the program), the window's title shows the panel's, and releases of keys and
// buttons pressed before the panel opened are handed back afterwards, or the program would think
// them held for ever. `otherKey` takes the keys the shared ones (accept, back, erase, paste) leave.
template <class Window, class Panel>
void RunModalPanel(Window& w, Panel& panel, const std::function<void()>& draw,
                   const std::function<void(SDL_Keycode)>& otherKey) {
    using Key = typename Panel::Key;
    // Copied before the first draw, because the draw callbacks change the title and the text SDL
    // returns belongs to the window.
    const std::string oldTitle = SDL_GetWindowTitle(w.window);
    draw();
    std::vector<SDL_Event> releases;
    while (!panel.Closed()) {
        SDL_Event ev;
        // On a timeout ev holds nothing, so the loop only looks again whether the panel has
        // closed.
        if (!SDL_WaitEventTimeout(&ev, 100)) continue;
        if (ev.type == SDL_KEYUP || ev.type == SDL_MOUSEBUTTONUP || ev.type == SDL_FINGERUP)
            releases.push_back(ev);
        switch (ev.type) {
            case SDL_QUIT:
                w.closePending = true;
                panel.Close();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                    w.closePending = true;
                    panel.Close();
                }
                break;
            case SDL_TEXTEDITING:
                // Compiled only for a panel type that has Compose; for other panels half-composed
                // input is ignored.
                if constexpr (requires { panel.Compose(ev.edit.text); }) panel.Compose(ev.edit.text);
                break;
            case SDL_TEXTINPUT:
                panel.Type(ev.text.text);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode k = ev.key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                    panel.Press(Key::Accept);
                } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    panel.Press(Key::Back);
                } else if (k == SDLK_BACKSPACE) {
                    panel.Press(Key::Erase);
                } else if (k == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL) != 0) {
                    if (char* clip = SDL_GetClipboardText()) {
                        std::string pasted = clip;
                        // SDL allocates the clipboard text for the caller, so it is copied first
                        // and then freed here.
                        SDL_free(clip);
                        panel.Press(Key::Paste, pasted);
                    }
                } else if (otherKey) {
                    otherKey(k);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Window pixels become the panel's framebuffer pixels: at scale 2 a click at x 200
                // reaches the panel as 100.
                if (ev.button.button == SDL_BUTTON_LEFT)
                    panel.Click(static_cast<float>(ev.button.x) / static_cast<float>(w.scale),
                                static_cast<float>(ev.button.y) / static_cast<float>(w.scale));
                break;
            default:
                break;
        }
        // Skipped once the panel has closed, so it is not painted again just before the caller
        // puts the engine's frame back.
        if (!panel.Closed()) draw();
    }
    SDL_SetWindowTitle(w.window, oldTitle.c_str());
    // Pushed back only after the loop has ended; inside it the wait would fetch the same releases
    // again without end.
    for (SDL_Event& ev : releases)
        SDL_PushEvent(&ev);
}

}  // namespace

// Owns the SDL window and, through its destructor, SDL itself. Width and height are the screen's
// size in framebuffer pixels; the window is asked to be scale times as large.
struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    int32_t scale = 2;
    int32_t width = 0, height = 0;
    // Set by a minimise and cleared by the event that ends it, so that a resume is sent only after
    // a pause.
    bool minimised = false;
    // Decides whether mouse motion is reported as a drag (PointerMove) or as plain movement
    // (MouseMove).
    bool leftDown = false;
    // Last mouse position in framebuffer pixels, kept by At for wheel events, whose own x and y
    // are scroll amounts.
    float mouseX = 0, mouseY = 0;
    // Last value applied by Present. Its start agrees with Open, which enables the screen saver.
    int32_t sleepTimeout = kSleepSystemSetting;
    /// The window was closed while a panel was open: reported with the next events.
    bool closePending = false;
    /// Touch-screen fingers by small id (the slot); 0 marks a free slot.
    std::vector<SDL_FingerID> fingers;
    // Runs index for index with fingers, so both must grow together. A freed slot keeps its old
    // id, which is why the lookup tests this flag first.
    std::vector<bool> fingerUsed;

    // Finds the slot of a finger, and with make gives a new finger the lowest free one. Slots
    // never shift while a finger is down: with fingers in 0 and 1, lifting the first leaves the
    // other at 1 and the next press gets 0. Returns -1 for an unknown finger without make, or when
    // 32 slots are taken.
    int32_t FingerSlot(SDL_FingerID id, bool make) {
        for (size_t i = 0; i < fingers.size(); ++i) {
            if (fingerUsed[i] && fingers[i] == id) return static_cast<int32_t>(i);
        }
        if (!make) return -1;
        for (size_t i = 0; i < fingers.size(); ++i) {
            if (!fingerUsed[i]) {
                fingers[i] = id;
                fingerUsed[i] = true;
                return static_cast<int32_t>(i);
            }
        }
        if (fingers.size() >= 32) return -1;  // more fingers than a script can name
        fingers.push_back(id);
        fingerUsed.push_back(true);
        return static_cast<int32_t>(fingers.size() - 1);
    }

    // The window goes before the video system it depends on. It is still null when Open could not
    // create it.
    ~Impl() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    // Builds an event at a window position converted to framebuffer pixels, and remembers that
    // position for the wheel. Fractions are kept: at scale 2, x 5 becomes 2.5.
    HostEvent At(HostEventType type, int x, int y) {
        mouseX = static_cast<float>(x) / static_cast<float>(scale);
        mouseY = static_cast<float>(y) / static_cast<float>(scale);
        HostEvent e;
        e.type = type;
        e.x = mouseX;
        e.y = mouseY;
        return e;
    }
};

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
DesktopWindow::~DesktopWindow() = default;

// Returns null, with the reason in error if that is given, when there is no display or SDL fails.
// Throws HostError instead when the request itself cannot be met: a scale out of range or a window
// larger than the display.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(int32_t width, int32_t height, int32_t scale,
                                                   const std::string& title, std::string* error) {
    if ((scale < 1 || scale > 8) && scale != kFitDisplay) throw HostError("window scale must be 1..8");
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Without any display to talk to, SDL would only print noise and fail; say it plainly.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        if (error) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // The window shows a CPU framebuffer: blit it to the window's own surface rather than
    // start a GPU renderer just to copy one texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Touch-screen fingers arrive as touches of their own, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse as well: otherwise one mouse click could arrive both as a button and as a
    // finger, giving two presses.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // The text is copied out before SDL_Quit, while SDL's error state is still there.
        if (error) *error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // When no server answers, SDL falls back to a driver that shows nothing; unless that driver
    // was asked for, there is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!set("SDL_VIDEODRIVER") && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (error) {
            const char* display = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            *error = std::string("no display server answers (DISPLAY=") + (display ? display : "") +
                     ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")";
        }
        SDL_Quit();
        return nullptr;
    }
    // A window larger than the display cannot be used; asking for it is a mistake to report,
    // not a reason to run without a window.
    SDL_Rect bounds{};
    // The usable area, without task bars and the like, is preferred, then the full display. If
    // neither gives a positive size, known is false and the size checks below are skipped.
    const bool known = (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) ||
                       (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0);
    if (scale == kFitDisplay) {
        // Finds the largest whole scale up to 8 that fits, or takes 2 when the display's size is
        // unknown. A 640x480 screen on 1920x1040 ends at 2, as 1280x960 fits but scale 3 needs a
        // height of 1440. If even scale 1 is too large, the check below throws.
        scale = known ? 1 : 2;
        while (known && scale < 8 && static_cast<int64_t>(width) * (scale + 1) <= bounds.w &&
               static_cast<int64_t>(height) * (scale + 1) <= bounds.h)
            ++scale;
    }
    if (known && (static_cast<int64_t>(width) * scale > bounds.w || static_cast<int64_t>(height) * scale > bounds.h)) {
        // No Impl exists yet to shut SDL down, so it is done by hand before throwing.
        SDL_Quit();
        throw HostError("a " + std::to_string(width) + "x" + std::to_string(height) + " screen at scale " +
                        std::to_string(scale) + " needs a " + std::to_string(width * scale) + "x" +
                        std::to_string(height * scale) + " window, larger than the display (" +
                        std::to_string(bounds.w) + "x" + std::to_string(bounds.h) +
                        "); choose a smaller --scale or --size, or --headless");
    }
    // From here on Impl's destructor does the shutting down, so later failures must not call
    // SDL_Quit themselves.
    auto impl = std::make_unique<Impl>();
    impl->scale = scale;
    impl->width = width;
    impl->height = height;
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width * scale, height * scale, SDL_WINDOW_SHOWN);
    if (!impl->window) {
        if (error) *error = SDL_GetError();
        return nullptr;  // Impl's destructor shuts SDL down
    }
    // Without text input started, SDL sends no SDL_TEXTINPUT events, on which both PollEvents and
    // the panels rely for typed characters.
    SDL_StartTextInput();
    // SDL turns the screen saver off by default; this gives control back to the system's setting.
    SDL_EnableScreenSaver();
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(impl)));
}

int32_t DesktopWindow::Scale() const {
    return impl_->scale;
}

std::array<int32_t, 2> DesktopWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

// Full size of the display the window is on now, or {0, 0} when SDL cannot tell.
std::array<int32_t, 2> DesktopWindow::DisplaySize() const {
    SDL_Rect bounds{};
    const int index = SDL_GetWindowDisplayIndex(impl_->window);
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return {0, 0};
    return {bounds.w, bounds.h};
}

// Empties SDL's queue, appending to out in the order of arrival; what out already holds stays.
void DesktopWindow::PollEvents(int64_t, std::vector<HostEvent>& out) {
    Impl& w = *impl_;
    // The exchange clears the flag as it reads it, so a close kept from a panel is reported once.
    if (std::exchange(w.closePending, false)) out.push_back(HostEvent{.type = HostEventType::Close});
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                out.push_back(HostEvent{.type = HostEventType::Close});
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        out.push_back(HostEvent{.type = HostEventType::Close});
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        w.minimised = true;
                        out.push_back(HostEvent{.type = HostEventType::Pause, .flag = true});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // These events also come without a minimise before them, for instance when
                        // the window is first shown; such ones must not send a resume.
                        if (w.minimised) {
                            w.minimised = false;
                            out.push_back(HostEvent{.type = HostEventType::Pause, .flag = false});
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.push_back(HostEvent{.type = HostEventType::Focus, .flag = true});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.push_back(HostEvent{.type = HostEventType::Focus, .flag = false});
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key gives one KeyDown. Repeated characters
                // still arrive as text events.
                if (ev.key.repeat) break;
                int32_t code = MapKey(ev.key.keysym.sym);
                if (code < 0) break;
                HostEvent e;
                e.type = ev.type == SDL_KEYDOWN ? HostEventType::KeyDown : HostEventType::KeyUp;
                e.key = code;
                out.push_back(e);
                break;
            }
            case SDL_TEXTINPUT: {
                HostEvent e;
                e.type = HostEventType::Text;
                e.text = ev.text.text;
                out.push_back(e);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a press may take a slot. A move or release of a finger that has none, such
                // as one pressed when all 32 were taken, is dropped.
                int32_t slot = w.FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                HostEvent e;
                e.type = ev.type == SDL_FINGERDOWN ? HostEventType::PointerDown
                         : ev.type == SDL_FINGERUP ? HostEventType::PointerUp
                                                   : HostEventType::PointerMove;
                e.finger = slot;
                e.touchscreen = true;
                // SDL gives finger positions as fractions of the window, so the screen size alone
                // converts them and the scale plays no part: 0.5 on a width of 640 is 320.
                e.x = ev.tfinger.x * static_cast<float>(w.width);
                e.y = ev.tfinger.y * static_cast<float>(w.height);
                // The slot's number is already in the event, so it can be freed for the next
                // press.
                if (ev.type == SDL_FINGERUP) w.fingerUsed[static_cast<size_t>(slot)] = false;
                out.push_back(e);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL makes out of touches are skipped, as the finger cases
                // already report those.
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    w.leftDown = down;
                    HostEvent e = w.At(down ? HostEventType::PointerDown : HostEventType::PointerUp,
                                       ev.button.x, ev.button.y);
                    e.finger = 0;
                    out.push_back(e);
                } else if (ev.button.button == SDL_BUTTON_RIGHT || ev.button.button == SDL_BUTTON_MIDDLE) {
                    // Right and middle buttons go out as mouse events numbered 1 and 2, apart from
                    // the left button's pointer events; further buttons are ignored.
                    HostEvent e = w.At(down ? HostEventType::MouseDown : HostEventType::MouseUp, ev.button.x,
                                       ev.button.y);
                    e.button = ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    out.push_back(e);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                HostEvent e = w.At(w.leftDown ? HostEventType::PointerMove : HostEventType::MouseMove,
                                   ev.motion.x, ev.motion.y);
                e.finger = 0;
                out.push_back(e);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A purely sideways scroll has no vertical steps and is not reported.
                if (ev.wheel.y == 0) break;
                HostEvent e;
                e.type = HostEventType::Scroll;
                // A flipped direction means SDL's sign is reversed, so it is turned back: y 3
                // flipped gives -3.
                int steps = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                e.delta = static_cast<float>(steps);
                e.x = w.mouseX;
                e.y = w.mouseY;
                out.push_back(e);
                break;
            }
            default:
                break;
        }
    }
}

// Applies a changed sleep setting, then copies the framebuffer, enlarged by the scale, to the
// window. Without a window surface, or with an empty framebuffer, nothing is drawn.
void DesktopWindow::Present(const RenderTarget& framebuffer, int64_t) {
    Impl& w = *impl_;
    // SDL is called only when the setting differs from the last one applied. Every value but
    // kSleepNever leaves the screen saver on.
    if (Engine* engine = Engine::Current(); engine && engine->SleepTimeout() != w.sleepTimeout) {
        w.sleepTimeout = engine->SleepTimeout();
        if (w.sleepTimeout == kSleepNever) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    // Fetched anew on each call, because a resize of the window makes the earlier surface invalid.
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (!target || framebuffer.Width() == 0) return;
    // SDL only reads the pixels; the cast is for its C signature.
    void* pixels = const_cast<Color32*>(framebuffer.Pixels().data());
    // Wraps the framebuffer's pixels without copying them, so they must outlive this surface;
    // freeing it leaves them alone. RGBA32 means bytes r, g, b, a in memory, as in Color32.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, framebuffer.Width(), framebuffer.Height(), 32,
                                           static_cast<int>(framebuffer.Stride()), SDL_PIXELFORMAT_RGBA32);
    if (!source) return;
    // The alpha must not count here: with blending on, pixels whose alpha is below 255 would mix
    // with the window's earlier contents.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, framebuffer.Width() * w.scale, framebuffer.Height() * w.scale};
    if (w.scale == 1) {
        SDL_BlitSurface(source, nullptr, target, &dst);
    } else {
        SDL_BlitScaled(source, nullptr, target, &dst);
    }
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(w.window);
}

// Keeps the scale and resizes the window to match. The stored size must follow the framebuffer,
// since finger positions are computed from it.
void DesktopWindow::ScreenResized(int32_t width, int32_t height) {
    impl_->width = width;
    impl_->height = height;
    SDL_SetWindowSize(impl_->window, width * impl_->scale, height * impl_->scale);
}

// Blocks in a native message box and returns the pressed button's answer, or nullopt when the box
// could not be shown or was closed without a choice.
std::optional<int32_t> DesktopWindow::ShowDialog(const DialogRequest& request) {
    std::vector<std::string> labels = request.buttons;
    // Without labels of its own, a type 3 request gets a Yes and No pair and other types a single
    // OK.
    if (labels.empty()) {
        if (request.type == 3) {
            labels = {"Yes", "No"};
        } else {
            labels = {"OK"};
        }
    }
    // The entries point into the strings of labels, which must therefore stay unchanged until the
    // box has closed.
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < labels.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        // The id is already the engine's answer for this button, so the pressed value needs no
        // translation.
        b.buttonid = DialogButtonAnswer(request.type, i);
        b.text = labels[i].c_str();
        // Return picks the first button and Escape the last; a single button gets both flags.
        if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == labels.size()) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(b);
    }
    SDL_MessageBoxData box{};
    box.flags = request.type == 2 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = impl_->window;
    box.title = request.title.c_str();
    box.message = request.message.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int pressed = 0;
    // A box that cannot be shown leaves the answer to the engine's default.
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return std::nullopt;
    return pressed;
}

// Blocks until the panel closes. Typing and clicks go through RunModalPanel to the editor, and
// each redraw goes through Present, so the engine's own framebuffer is never drawn on.
std::optional<TextPanelAnswer> DesktopWindow::ShowTextPanel(const TextPanelRequest& request) {
    Impl& w = *impl_;
    // The frame under the panel, dimmed; the panel is drawn over a copy each time it changes.
    Engine* engine = Engine::Current();
    // A copy, so that dimming leaves the engine's frame as it was. Without an engine, a new target
    // of the screen's size stands in.
    RenderTarget under = engine ? engine->Framebuffer() : RenderTarget(w.width, w.height);
    under.SetPlanes({});
    for (Color32& p : under.Pixels()) {
        // Integer division keeps a third of each colour, 200 becoming 66, and leaves the alpha
        // alone.
        p.r = static_cast<uint8_t>(p.r / 3);
        p.g = static_cast<uint8_t>(p.g / 3);
        p.b = static_cast<uint8_t>(p.b / 3);
    }
    TextPanelEditor panel(request, under.Width(), under.Height());
    RectInt field = panel.Field();
    // Tells the input method where the field is, in window pixels, so that its candidate list can
    // appear beside it.
    SDL_Rect ime{field.x * w.scale, field.y * w.scale, field.width * w.scale, field.height * w.scale};
    SDL_SetTextInputRect(&ime);

    auto draw = [&] {
        // Starting from a fresh copy each time keeps earlier text from showing through.
        RenderTarget view = under;
        view.FillRect(panel.Box(), Color32{40, 40, 48, 255});
        view.FillRect(panel.Field(), Color32{250, 250, 250, 255});
        view.FillRect(panel.OkButton(), Color32{70, 120, 200, 255});
        view.FillRect(panel.BackButton(), Color32{110, 110, 120, 255});
        ImmediateGui gui(&view);
        gui.BeginPass(true);
        auto inner = [](const RectInt& r) {
            return RectF{static_cast<float>(r.x + 4), static_cast<float>(r.y + 2),
                         static_cast<float>(r.width - 8), static_cast<float>(r.height - 4)};
        };
        GuiStyle light;
        light.textColor = ColorF::White();
        RectInt box = panel.Box();
        gui.Label(RectF{static_cast<float>(box.x + 6), static_cast<float>(box.y + 4),
                        static_cast<float>(box.width - 12), 20},
                  request.title, light);
        // Text still being composed is shown after the accepted text, though it is kept apart from
        // it.
        gui.Label(inner(panel.Field()), panel.Text() + panel.Composition(), GuiStyle{});
        gui.Label(inner(panel.OkButton()), request.positive, light);
        gui.Label(inner(panel.BackButton()), request.negative, light);
        Present(view, 0);
        // The title bar shows the text too, so it is readable whatever the GUI can draw.
        SDL_SetWindowTitle(w.window, panel.Title().c_str());
    };

    // The null function means no further keys: RunModalPanel tests it before calling.
    RunModalPanel(w, panel, draw, nullptr);
    // Puts the undimmed frame back at once rather than leaving the closed panel on show until the
    // next one.
    if (engine) Present(engine->Framebuffer(), 0);
    return panel.Answer();
}

// Works like the text panel, but the panel draws itself and the up and down arrows are passed on
// as well.
std::optional<ListPanelAnswer> DesktopWindow::ShowListPanel(const ListPanelRequest& request) {
    Impl& w = *impl_;
    Engine* engine = Engine::Current();
    RenderTarget under = engine ? engine->Framebuffer() : RenderTarget(w.width, w.height);
    under.SetPlanes({});
    ListPanelEditor::Dim(under);
    ListPanelEditor panel(request, under.Width(), under.Height());
    // Only a panel with a text field has a place to give the input method.
    if (std::optional<RectInt> field = panel.FieldRect()) {
        SDL_Rect ime{field->x * w.scale, field->y * w.scale, field->width * w.scale, field->height * w.scale};
        SDL_SetTextInputRect(&ime);
    }
    auto draw = [&] {
        RenderTarget view = under;
        panel.Draw(view);
        Present(view, 0);
        SDL_SetWindowTitle(w.window, panel.Title().c_str());
    };
    RunModalPanel(w, panel, draw, [&panel](SDL_Keycode k) {
        if (k == SDLK_UP) panel.Press(ListPanelEditor::Key::Up);
        if (k == SDLK_DOWN) panel.Press(ListPanelEditor::Key::Down);
    });
    if (engine) Present(engine->Framebuffer(), 0);
    return panel.Closed();
}

// Reads back what the window's surface holds, in window pixels, so at scale 2 the result is twice
// the screen's width and height. Throws HostError when the surface cannot be had or converted.
RenderTarget DesktopWindow::ReadBack() const {
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (!surface) throw HostError(std::string("no window surface: ") + SDL_GetError());
    // The converted copy belongs to this function and is freed below; the window's surface belongs
    // to the window and must not be.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) throw HostError(std::string("cannot read the window: ") + SDL_GetError());
    RenderTarget out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row, because SDL may pad its rows, making pitch larger than the target's
    // stride.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.Row(y).data(),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    out.Stride());
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace host
