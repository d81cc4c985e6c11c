#pragma once
// General helpers of the online layer: time stamps and texts, money texts, a hex dump, the call
// stack, vector parsing, the segment-rectangle crossing, scene and input queries and a static call
// into the device's classes. Duration and money texts take their patterns from the word table (the
// global table manager's GetWordText); a missing word reads as the empty text.

#include <cstdint>
#include <span>
#include <vector>

#include "core/String.h"
#include "draw/RectangleF.h"
#include "draw/Vector3.h"
#include "online/DateTime.h"
#include "services/DeviceClasses.h"

namespace host {
class SceneObject;
}

namespace online {

using tfw::String;

class HelpUtil {
public:
    HelpUtil() = delete;

    static constexpr tfw::Vector3 InvisiblePos{0, 3000, 0};
    static constexpr tfw::Vector3 VisiblePos{0, 0, 0};
    static inline bool InitializedPos = false;
    static constexpr int32_t GENERAL_MAX_QUALITY = 6;
    static constexpr int32_t GENERAL_ATTRIBUTE_COEFFICIENT = 5;

    /// Word ids of the patterns.
    static constexpr int32_t kMoneyUnitWord = 20300014;       // appended to scaled amounts
    static constexpr int32_t kDaysPatternWord = 50000050;     // {0} d {1} h {2} min {3} s
    static constexpr int32_t kHoursPatternWord = 50000051;    // {0} h {1} min {2} s
    static constexpr int32_t kMinutesPatternWord = 50000052;  // {0} min {1} s
    static constexpr int32_t kSecondsPatternWord = 50000053;  // {0} s
    static constexpr int32_t kClockPatternWord = 50000054;    // {0} hours, {1} "MM", {2} "SS"

    // Time ------------------------------------------------------------------------------------
    /// Milliseconds from 1970-01-01 00:00 UTC to now (the logger's time stamp).
    static int64_t CurrTimeStamp();
    /// The local date-time of milliseconds since 1970 UTC, "yyyy-MM-dd HH:mm:ss".
    static String JsTime2CSharp(int64_t millis);
    /// The same, "yyyy-MM-dd HH:mm".
    static String JsTime2CSharpWithoutSeconds(int64_t millis);
    /// The local date-time of seconds since 1970 UTC, "yyyy-MM-dd HH:mm:ss".
    static String TimeStampFormat(int32_t seconds);
    /// Milliseconds from a local date-time to now, through a float and saturated to 32 bits:
    /// more than about 24.8 days give 2147483647, and spans above 2^24 ms have a float's
    /// precision.
    static int64_t GetTimeSpan(DateTime localTime);

    // Texts -----------------------------------------------------------------------------------
    /// Seconds as a duration text from the pattern of its largest non-zero unit; "0" for 0,
    /// empty for a negative count.
    static String GetTimeFormatChinese(int32_t seconds);
    /// Seconds as total hours, minutes and seconds "HH:MM:SS" (hours never truncated); empty for
    /// a negative count.
    static String GetTimeFormat(int32_t seconds);
    /// Seconds through the clock pattern (hours, two-digit minutes, two-digit seconds).
    static String GetIntlTimeFormat(int32_t seconds);
    /// "MM/dd HH:mm".
    static String GetTimeFormatMail(DateTime date);
    /// The amount as it is below six characters of text, else in units of ten thousand with
    /// 2, 1 or 0 decimals (for 6, 7, 8 or more characters) and the unit word.
    static String GetMoneyFormattedText(int32_t amount);
    /// Two upper-case hexadecimal digits and a space per byte, a line feed after every 16th.
    static String ParseHexString(std::span<const uint8_t> bytes);
    /// The calling frames, innermost first, one a line, every line after the first indented by
    /// two spaces.
    static String GetCallStack();
    /// Exactly three comma-separated floats (items that do not read give the lowest float);
    /// another count raises an error with the message "1111".
    static tfw::Vector3 GetSplitVector3(const String& text);

    // Scene and input -------------------------------------------------------------------------
    /// The names from the root object down to `object`, joined with "/".
    static String GetObjectFullName(const host::SceneObject& object);
    /// Whether the first touch began (down) or ended (not down) in this frame; false without
    /// touches or an engine.
    static bool GetButtonState(bool down);
    /// The first touch's position with z 0; (0, 0, 0) without touches.
    static tfw::Vector3 GetButtonPosition();
    /// The object hit first by the ray of the camera on "UI_ROOT/Camera" through a screen point
    /// (pixels, origin bottom-left): the ray runs from the camera's near plane along its forward
    /// and hits the boxes of the objects' renderers (particle renderers have none) that lie ahead
    /// of its start, nearest first, the first in scene order on a tie. Null without an engine,
    /// that camera or a hit.
    static host::SceneObject* GetPickObject(float x, float y);
    /// Switches the renderer of the object and of every descendant (depth first, in child order)
    /// on or off, where the object carries one other than a particle renderer.
    static void SetRenderEnable(host::SceneObject& object, bool enable);
    /// On the device, calls the static method of the device's class with the arguments, logs
    /// "<class> Method [<method>] called" and lets the class handle go, whether the call succeeded
    /// or not; a missing class or a failed call reaches the caller. Elsewhere (the editor, this
    /// platform) it does nothing.
    static void AndroidNativeCallStatic(const String& className, const String& methodName,
                                        const std::vector<tfw::DeviceClasses::Value>& args);

    // Maths -----------------------------------------------------------------------------------
    /// Where the segment a-b leaves the rectangle, when exactly one of a and b is inside
    /// (x >= left, x < right, y >= top, y < bottom; z ignored). `cross` is (0, 0, 0) otherwise.
    static bool Intersect(const tfw::graphics::Rect& rect, tfw::Vector3 a, tfw::Vector3 b,
                          tfw::Vector3& cross);
    /// |a - b| < 0.0001.
    static bool FloatEquals(float a, float b);
    /// 5 * level^0.25 + influence^0.5 + 10 in single precision, truncated.
    static int32_t CalcPortOilOutput(int64_t influence, int32_t level);

private:
    static String WordText(int32_t id);
};

}  // namespace online
