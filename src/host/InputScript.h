#pragma once
// Scripted input: a small text file that says, frame by frame, what the user does. Attached
// to the engine as a front end, it reports each line's event in exactly the frame it names.
//
// One event a line; "#" starts a comment line; blank lines are skipped. Each line begins
// with a frame number (1 = the first frame; numbers never go down), then:
//   key down <key> | key up <key>          <key>: a character or a name (KeyCode.h)
//   down <finger> <x> <y>                  a finger touches (x, y: pixels from the top-left)
//   move <finger> <x> <y>
//   up <finger> <x> <y>
//   cancel <finger>                        (finger 0 of these is the left mouse button)
//   touch down|move|up <finger> <x> <y>    a touch-screen finger (never the mouse)
//   touch cancel <finger>
//   mouse down <button> <x> <y> | mouse up <button> <x> <y>   buttons 0 left, 1 right, 2 middle
//   mouse move <x> <y>
//   scroll <steps> [<x> <y>]
//   text "<characters>"                    typed text; escapes \" \\ \n \t \uXXXX
//   dialog <answer> ["<text>"]             the answer of the next dialog or input panel (a
//                                          panel: 1 or 4 is its OK button, anything else its
//                                          back button; the text replaces the panel's; a list
//                                          panel: 0 or more chooses that item, a button's code
//                                          presses it, anything else goes back; a list panel
//                                          stays open, drawn over the frames, until this line)
//   pause on|off | focus on|off            the application goes to the background / loses focus
//   quit                                   the window is closed
//   message <object> <method> "<text>"     a publisher SDK message to the object's components

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/FrontEnd.h"

namespace host {

class InputScript : public IFrontEnd {
public:
    struct Entry {
        int64_t frame;
        HostEvent event;
    };

    /// Parses a script; throws HostError naming the line of the first error.
    static InputScript Parse(std::string_view text, const std::string& sourceName = "script");
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<Entry>& Entries() const { return entries_; }
    void PollEvents(int64_t frame, std::vector<HostEvent>& out) override;
    bool AnswerComing() const override;

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

}  // namespace host
