/*
 * Feeds host events to host::InputState one frame at a time and checks the touches, key and button
 * state and GUI events that result, then checks how host::InputScript turns text into such events.
 * The InputState tests share one pattern: InputFrames keeps a single InputState across calls, so
 * what a later Frame shows depends on what earlier ones left behind. One-frame facts such as a
 * press or an ended touch fade only when the next frame begins, which is why many tests pass an
 * empty event list. The script tests parse literal text and look at the entries, the error
 * messages or the events polled for a frame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/HostError.h"
#include "host/InputScript.h"
#include "host/InputState.h"

namespace hosttest {
namespace {

using host::HostEvent;
using host::HostEventType;
using host::TouchPhase;

// Builds a pointer event in top-left coordinates. The touchscreen flag keeps its default, so
// finger 0 made here counts as the mouse; a test that wants a touch-screen finger sets the flag
// afterwards.
HostEvent Ptr(HostEventType type, int finger, float x, float y) {
    HostEvent e;
    e.type = type;
    e.finger = finger;
    e.x = x;
    e.y = y;
    return e;
}

// Screen 100 high; one frame every 16 ms.
class InputFrames {
public:
    // Runs one whole frame. The GUI list is emptied first, so the result holds this frame's events
    // alone, and it is returned as a copy that a later Frame call does not change.
    std::vector<host::GuiEvent> Frame(std::vector<HostEvent> events) {
        gui.clear();
        // Times are in microseconds: the first frame begins at 0, the second at 16000. BeginFrame
        // has to come before the Apply calls, since it ends the previous frame's presses,
        // movements and finished touches.
        input.BeginFrame(frame_++ * 16000, 100);
        for (const auto& e : events)
            input.Apply(e, gui);
        return gui;
    }
    host::InputState input;
    std::vector<host::GuiEvent> gui;

private:
    int64_t frame_ = 0;
};

// Keeps the order of the touch list, so a comparison checks which touch has which phase and not
// just the set of phases.
std::vector<TouchPhase> Phases(const host::InputState& in) {
    std::vector<TouchPhase> out;
    for (const auto& t : in.Touches())
        out.push_back(t.phase);
    return out;
}

TEST(InputState, TouchSnapshotsFollowTheFingers) {
    InputFrames f;
    f.Frame({Ptr(HostEventType::PointerDown, 0, 10, 10)});
    ASSERT_EQ(f.input.TouchCount(), 1);
    // The event's y of 10 counts from the top of a screen 100 high, so the touch has 100 - 10 =
    // 90.
    EXPECT_EQ(f.input.Touches()[0].y, 90);       // bottom-left origin
    EXPECT_TRUE(f.input.MouseButtonPressed(0));  // finger 0 is also the left button

    // Two moves in one frame make one Moved entry with the summed movement (y upward).
    auto gui =
        f.Frame({Ptr(HostEventType::PointerMove, 0, 15, 10), Ptr(HostEventType::PointerMove, 0, 20, 12),
                 Ptr(HostEventType::PointerDown, 1, 50, 50)});
    EXPECT_EQ(Phases(f.input), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Began}));
    const host::Touch& t0 = f.input.Touches()[0];
    // x goes 10, 15, 20, which sums to 10. y goes from 10 to 12 downward, which is -2 when y
    // points up.
    EXPECT_EQ(t0.deltaX, 10);
    EXPECT_EQ(t0.deltaY, -2);
    EXPECT_FLOAT_EQ(t0.deltaTime, 0.016f);
    EXPECT_EQ(f.input.Touches()[1].fingerId, 1);
    // Moves are merged in the touch list but not among the GUI events: two drags and one press
    // make three.
    ASSERT_EQ(gui.size(), 3u);
    EXPECT_EQ(gui[0].type, host::GuiEventType::MouseDrag);
    EXPECT_EQ(gui[2].type, host::GuiEventType::MouseDown);
    EXPECT_EQ(gui[2].finger, 1);
    EXPECT_EQ(gui[2].y, 50);  // GUI events keep the top-left origin

    // A frame without events turns both Moved and Began into Stationary and clears the movement.
    f.Frame({});
    EXPECT_EQ(Phases(f.input), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Stationary}));
    EXPECT_EQ(f.input.Touches()[0].deltaX, 0);

    // A cancel makes no GUI event; a lift does; both are gone in the next frame.
    gui = f.Frame({HostEvent{.type = HostEventType::PointerCancel, .finger = 1},
                   Ptr(HostEventType::PointerUp, 0, 20, 12)});
    // The cancel of finger 1 was applied first, yet the list keeps its own order: finger 0 is
    // Ended, then finger 1 is Canceled.
    EXPECT_EQ(Phases(f.input), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Canceled}));
    ASSERT_EQ(gui.size(), 1u);
    EXPECT_EQ(gui[0].type, host::GuiEventType::MouseUp);
    EXPECT_TRUE(f.input.MouseButtonReleased(0));
    f.Frame({});
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(InputState, TouchScreenFingersAreNeverTheMouse) {
    InputFrames f;
    // Both devices report a finger 0 in the same frame. The touchscreen flag alone tells them
    // apart, so they must become two touches.
    HostEvent screen0 = Ptr(HostEventType::PointerDown, 0, 30, 30);
    screen0.touchscreen = true;
    f.Frame({Ptr(HostEventType::PointerDown, 0, 10, 10), screen0});
    ASSERT_EQ(f.input.TouchCount(), 2);
    EXPECT_TRUE(f.input.Touches()[0].mouse);
    EXPECT_FALSE(f.input.Touches()[1].mouse);
    EXPECT_TRUE(f.input.MouseButtonHeld(0));
    // The touch-screen finger 0 lifts; the mouse's stays down.
    HostEvent lift = Ptr(HostEventType::PointerUp, 0, 30, 30);
    lift.touchscreen = true;
    f.Frame({lift});
    EXPECT_TRUE(f.input.MouseButtonHeld(0));
    // The lift is matched by finger number and device together. By number alone it would have
    // ended the mouse's touch, which comes first in the list.
    EXPECT_EQ(Phases(f.input), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Ended}));
    f.Frame({});
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_TRUE(f.input.Touches()[0].mouse);
}

TEST(InputState, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
    InputFrames f;
    auto gui = f.Frame({Ptr(HostEventType::PointerDown, 2, 5, 5), Ptr(HostEventType::PointerUp, 2, 7, 5),
                        Ptr(HostEventType::PointerMove, 3, 1, 1)});  // finger 3 is not down: ignored
    // One finger has two entries here, so a reader that looks once a frame misses neither the
    // landing nor the lift.
    EXPECT_EQ(Phases(f.input), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    // The lift came at x 7 after a landing at x 5, so the Ended entry carries the movement of 2.
    EXPECT_EQ(f.input.Touches()[1].deltaX, 2);
    // Press and lift only: the ignored move of finger 3 makes no GUI event either.
    ASSERT_EQ(gui.size(), 2u);
    EXPECT_EQ(gui[1].type, host::GuiEventType::MouseUp);
    EXPECT_FALSE(f.input.MouseButtonHeld(0));  // finger 2 is not the mouse

    // Gone in the next frame; the finger can land again.
    f.Frame({});
    EXPECT_EQ(f.input.TouchCount(), 0);
    f.Frame({Ptr(HostEventType::PointerDown, 2, 5, 5)});
    EXPECT_EQ(Phases(f.input), (std::vector<TouchPhase>{TouchPhase::Began}));
}

TEST(InputState, KeysAndMouseButtons) {
    InputFrames f;
    HostEvent down{.type = HostEventType::KeyDown, .key = 'a'};
    HostEvent up{.type = HostEventType::KeyUp, .key = 'a'};
    auto gui = f.Frame({down, down});  // the repeat is not a second press
    EXPECT_EQ(gui.size(), 1u);
    EXPECT_TRUE(f.input.KeyHeld('a'));
    EXPECT_TRUE(f.input.KeyPressed('a'));
    f.Frame({});
    // Held lasts until the key goes up, while pressed is true only in the frame of the press.
    EXPECT_TRUE(f.input.KeyHeld('a'));
    EXPECT_FALSE(f.input.KeyPressed('a'));
    HostEvent z{.type = HostEventType::KeyDown, .key = 'z'};
    HostEvent zUp{.type = HostEventType::KeyUp, .key = 'z'};
    f.Frame({up, z, zUp});
    EXPECT_TRUE(f.input.KeyReleased('a'));
    // A key that goes down and up within one frame reports both edges though it is not held at the
    // end, so a quick tap is not lost.
    EXPECT_TRUE(f.input.KeyPressed('z') && f.input.KeyReleased('z') && !f.input.KeyHeld('z'));
    // Codes outside the key range answer false, so callers need not check the range first.
    EXPECT_FALSE(f.input.KeyHeld(-1));
    EXPECT_FALSE(f.input.KeyHeld(100000));

    gui = f.Frame({HostEvent{.type = HostEventType::MouseDown, .button = 1, .x = 3, .y = 4}});
    EXPECT_TRUE(f.input.MouseButtonHeld(1));
    EXPECT_EQ(f.input.TouchCount(), 0);  // only the left button is a touch
    ASSERT_EQ(gui.size(), 1u);
    EXPECT_EQ(gui[0].button, 1);
    // A button that makes no touch has no finger, which the GUI event shows as -1.
    EXPECT_EQ(gui[0].finger, -1);
}

TEST(InputState, DialogAnswersQueueInOrder) {
    InputFrames f;
    // The answer's number travels in the event's button field; answerText is optional.
    HostEvent a{.type = HostEventType::DialogAnswer, .button = 4};
    HostEvent b{.type = HostEventType::DialogAnswer, .button = 1};
    b.answerText = "Taro";
    f.Frame({a, b});
    f.Frame({});  // answers wait across frames until taken
    EXPECT_EQ(f.input.PendingDialogAnswers(), 2u);
    EXPECT_EQ(f.input.TakeDialogAnswer()->button, 4);
    auto second = f.input.TakeDialogAnswer();
    EXPECT_EQ(second->text, "Taro");
    // Each take removes the oldest answer, and an empty queue gives an empty optional.
    EXPECT_FALSE(f.input.TakeDialogAnswer());
}

TEST(InputScript, ParsesEveryKindOfLine) {
    auto script = host::InputScript::Parse(
        "# comment\n"
        "\n"
        "1 key down Left\r\n"
        "1 key up KEYPAD5\n"
        "2 down 3 10.5 20\n"
        "2 move 3 11 21\n"
        "2 up 3 12 22\n"
        "3 cancel 1\n"
        "3 mouse down 1 5 6\n"
        "3 mouse move 7 8\n"
        "4 scroll -2\n"
        "4 text \"a \\\"b\\\" \\u65e5\\n\"\n"
        "5 dialog 4\n"
        "5 dialog 1 \"名前\"\n"
        "6 pause on\n"
        "6 focus off\n"
        "7 quit\n"
        "8 touch down 0 1 2\n"
        "8 touch cancel 0\n");
    const auto& e = script.Entries();
    // The comment and the blank line make no entry, so the indexes below count event lines only.
    ASSERT_EQ(e.size(), 17u);
    // This line ends in \r\n; the carriage return must not become part of the key's name.
    EXPECT_EQ(e[0].event.key, host::key::Left);
    EXPECT_EQ(e[1].event.type, HostEventType::KeyUp);
    // The name is written in capitals in the script and still found; the digit is added to
    // Keypad0.
    EXPECT_EQ(e[1].event.key, host::key::Keypad0 + 5);
    EXPECT_EQ(e[2].frame, 2);
    EXPECT_EQ(e[2].event.finger, 3);
    EXPECT_EQ(e[2].event.x, 10.5f);
    EXPECT_EQ(e[5].event.type, HostEventType::PointerCancel);
    EXPECT_EQ(e[6].event.button, 1);
    EXPECT_EQ(e[8].event.delta, -2);
    // The escape for U+65E5 becomes its three UTF-8 bytes, and the escaped quotes and line end
    // become plain characters.
    EXPECT_EQ(e[9].event.text, "a \"b\" \xE6\x97\xA5\n");
    EXPECT_EQ(e[10].event.button, 4);
    // A dialog line without quoted text leaves the optional unset, which differs from answering
    // with an empty text.
    EXPECT_FALSE(e[10].event.answerText);
    EXPECT_EQ(e[11].event.answerText, "名前");
    EXPECT_TRUE(e[12].event.flag);
    EXPECT_EQ(e[13].event.type, HostEventType::Focus);
    EXPECT_FALSE(e[13].event.flag);
    EXPECT_EQ(e[14].event.type, HostEventType::Close);
    EXPECT_FALSE(e[2].event.touchscreen);  // finger lines without "touch" may be the mouse's
    EXPECT_EQ(e[15].event.type, HostEventType::PointerDown);
    EXPECT_TRUE(e[15].event.touchscreen);
    EXPECT_EQ(e[16].event.type, HostEventType::PointerCancel);
    EXPECT_TRUE(e[16].event.touchscreen);
}

TEST(InputScript, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 key down a", "script:1: frame number out of range"},
        {"x key down a", "script:1: bad frame number"},
        {"1 key down Nokey", "unknown key 'Nokey'"},
        {"1 key press a", "expected key down or key up"},
        {"1 down 0 10", "line ends too early"},
        {"1 down 32 1 1", "finger id out of range"},
        {"1 down 0 1 nan", "bad y"},
        {"1 up 0 1 2 3", "unexpected '3'"},
        {"1 text \"open", "quoted text does not end"},
        {"1 text \"\\q\"", "unknown escape"},
        {"1 text \"\\ud800\"", "surrogate"},
        {"1 text \"\xC3\"", "not valid UTF-8"},
        {"1 pause maybe", "expected on or off"},
        {"1 mouse down 3 0 0", "mouse button out of range"},
        {"1 jump", "unknown event 'jump'"},
        {"1 touch press 0 1 1", "expected touch down, move, up or cancel"},
        {"5 quit\n# fine\n4 quit", "script:3: frame 4 comes after frame 5"},
    };
    for (const auto& c : cases) {
        try {
            host::InputScript::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::HostError& e) {
            // The expected text may stand anywhere in the message, so a case can leave out the
            // line prefix.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
}

// The example a newcomer copies first must run as it stands.
TEST(InputScript, TheReadmesExampleParses) {
    std::ifstream in(std::string(ARCADE_TEST_DIR) + "/../../README.md");
    ASSERT_TRUE(in) << "README.md not found";
    std::stringstream all;
    all << in.rdbuf();
    const std::string readme = all.str();
    const size_t section = readme.find("### Input scripts");
    ASSERT_NE(section, std::string::npos);
    // Looks for a fence with no language name after the heading. The 4 added to open below skips
    // its three backticks and line end, so the example starts at its first line.
    const size_t open = readme.find("```\n", section);
    ASSERT_NE(open, std::string::npos);
    const size_t close = readme.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    const std::string example = readme.substr(open + 4, close - open - 4);
    try {
        const host::InputScript script = host::InputScript::Parse(example, "README");
        // Guards against a section that parses only because almost nothing was cut out of it.
        EXPECT_GT(script.Entries().size(), 20u);
    } catch (const host::HostError& e) {
        ADD_FAILURE() << e.what();
    }
}

// Both lines of frame 2 come out together, and frames without lines add nothing. Each poll gets a
// fresh vector, so a count cannot include earlier events.
TEST(InputScript, ReportsEachEntryInItsFrameOnly) {
    auto script = host::InputScript::Parse("2 key down a\n2 key up a\n5 quit\n");
    std::vector<size_t> counts;
    for (int64_t frame = 1; frame <= 6; ++frame) {
        std::vector<HostEvent> out;
        script.PollEvents(frame, out);
        counts.push_back(out.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 2, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace hosttest
