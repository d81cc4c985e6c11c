/*
 * Stateless helpers that turn times, amounts and bytes into text, query the scene and the touch
 * input, and do small calculations. The pattern-based texts go through WordText, which reads the
 * table manager from Globals and falls back to the empty text. Picking converts a screen point
 * into a ray and walks the object tree with Pick, which tests bounding boxes through Entry.
 * MeshRendererOf chooses the renderer for both picking and switching, so the two agree on which
 * one counts. Queries that need the engine ask for the current one on each call and return a
 * neutral result without it.
 */
#include "online/HelpUtil.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Exception.h"
#include "host/Engine.h"
#include "host/Scene.h"
#include "online/CompositeFormat.h"
#include "online/Debug.h"
#include "online/Globals.h"
#include "online/Starter.h"
#include "online/config/DataTableManager.h"
#include "online/config/StrParser.h"
#include "online/resources/EngineAssets.h"
#include "services/TovraPlugin.h"

namespace online {

namespace {

String Decimal(int64_t v) {
    return String(std::to_string(v).c_str());
}

// "0"-prefixed when 9 or less (so a negative value is prefixed too).
String TwoDigits(int32_t v) {
    return v <= 9 ? "0" + Decimal(v) : Decimal(v);
}

// The nearest 32-bit integer of a float, halves to even, saturated at the type's ends.
int32_t SaturatingRound(float value) {
    float r = std::nearbyint(value);
    if (std::isnan(r)) return 0;
    // The largest 32-bit integer has no exact float, the nearest being 2147483648, so the upper
    // test includes equality. The lower end is exact and may be converted, hence the strict
    // comparison below.
    if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (r < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// One frame's description from a backtrace_symbols entry: the demangled function when the
// entry names one, else the entry as it stands.
std::string Describe(const char* entry) {
    std::string text = entry;
    size_t open = text.find('(');
    size_t plus = text.find('+', open == std::string::npos ? 0 : open);
    // An entry such as "prog(_Z3foov+0x1a)" has the name between the parenthesis and the plus
    // sign. One such as "prog(+0x1a)" has none and is returned whole.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // A plain C name such as "main" does not demangle, so it is kept as it stands.
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // name; freeing null does nothing.
    std::free(readable);
    return name;
}

}  // namespace

String HelpUtil::WordText(int32_t id) {
    DataTableManager* tables = Globals::Instance().MDataTableManager.get();
    if (!tables) return String::Empty();
    String word = tables->GetWordText(id);
    // Callers join or format the result, so a null word is turned into the empty text here.
    return word.IsNull() ? String::Empty() : word;
}

int64_t HelpUtil::CurrTimeStamp() {
    return tfw::Clock::NowMillis();
}

String HelpUtil::JsTime2CSharp(int64_t millis) {
    return DateTime::LocalFromUnixMillis(millis).ToText(true);
}

String HelpUtil::JsTime2CSharpWithoutSeconds(int64_t millis) {
    return DateTime::LocalFromUnixMillis(millis).ToText(false);
}

String HelpUtil::TimeStampFormat(int32_t seconds) {
    // Widened before multiplying, because present-day seconds times 1000 do not fit in 32 bits.
    return DateTime::LocalFromUnixMillis(int64_t{seconds} * 1000).ToText(true);
}

int64_t HelpUtil::GetTimeSpan(DateTime localTime) {
    // Both values are local ticks, so the difference is positive for a past time and negative for
    // a future one.
    int64_t millis = (DateTime::Now().Ticks - localTime.Ticks) / DateTime::TicksPerMillisecond;
    return SaturatingRound(static_cast<float>(millis));
}

String HelpUtil::GetTimeFormatChinese(int32_t t) {
    const int32_t days = t / 86400;
    const int32_t hours = t % 86400 / 3600;
    const int32_t minutes = t % 3600 / 60;
    const int32_t seconds = t % 60;
    // For 90061 seconds the parts are 1, 1, 1 and 1. Smaller units are passed even when zero: 3605
    // uses the hours pattern with 1, 0 and 5.
    if (days > 0) return CompositeFormat::Format(WordText(kDaysPatternWord), days, hours, minutes, seconds);
    if (hours > 0) return CompositeFormat::Format(WordText(kHoursPatternWord), hours, minutes, seconds);
    if (minutes > 0) return CompositeFormat::Format(WordText(kMinutesPatternWord), minutes, seconds);
    if (seconds > 0) return CompositeFormat::Format(WordText(kSecondsPatternWord), seconds);
    // Only zero and negative counts get this far, since division truncates toward zero and leaves
    // no positive part for a negative count.
    if (t == 0) return "0";
    return String::Empty();
}

String HelpUtil::GetTimeFormat(int32_t t) {
    if (t < 0) return String::Empty();
    // Hours are not reduced to days: 90061 gives "25:01:01".
    return TwoDigits(t / 3600) + ":" + TwoDigits(t % 3600 / 60) + ":" + TwoDigits(t % 60);
}

String HelpUtil::GetIntlTimeFormat(int32_t t) {
    // The hours go in unpadded, unlike in GetTimeFormat: 3725 passes 1, "02" and "05".
    return CompositeFormat::Format(WordText(kClockPatternWord), t / 3600, TwoDigits(t % 3600 / 60),
                                   TwoDigits(t % 60));
}

String HelpUtil::GetTimeFormatMail(DateTime date) {
    return TwoDigits(date.Month()) + "/" + TwoDigits(date.Day()) + " " + TwoDigits(date.Hour()) + ":" +
           TwoDigits(date.Minute());
}

String HelpUtil::GetMoneyFormattedText(int32_t m) {
    String s = Decimal(m);
    // The minus sign counts too, so -12345 is scaled while 12345 is returned as it is.
    const int32_t length = s.Length();
    if (length < 6) return s;
    const float x = static_cast<float>(m) / 10000.0f;
    // Fewer decimals as the amount grows: 123456 is 12.3456 shown with two, 1234567 is 123.4567
    // with one, and 12345678 is 1234.5678 with none.
    const int decimals = length == 6 ? 2 : length == 7 ? 1 : 0;
    return String(numbertext::Fixed(x, decimals).c_str()) + WordText(kMoneyUnitWord);
}

String HelpUtil::ParseHexString(std::span<const uint8_t> bytes) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The high half of the byte comes first, so 0xAF gives "AF ".
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
        out += ' ';
        if ((i + 1) % 16 == 0) out += '\n';
    }
    return String(out.c_str());
}

String HelpUtil::GetCallStack() {
    void* frames[64];
    // At most 64 frames are captured; a deeper stack loses its outermost callers.
    int n = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, n);
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i) {
        if (i > 1) out += "  ";
        // The symbol array is null when its allocation fails; each frame then still gets a line.
        out += symbols ? Describe(symbols[i]) : "??";
        out += '\n';
    }
    // The array and its strings are one allocation, so this single call frees them all.
    std::free(symbols);
    return String::FromUtf8(out);
}

tfw::Vector3 HelpUtil::GetSplitVector3(const String& text) {
    std::vector<float> values = StrParser::ParseFloatList(text, std::numeric_limits<float>::lowest());
    if (values.size() != 3) throw tfw::Exception("1111");
    return tfw::Vector3{values[0], values[1], values[2]};
}

String HelpUtil::GetObjectFullName(const host::SceneObject& object) {
    std::string name = object.Name();
    // Climbs from the object and puts each parent's name in front, giving the same path form that
    // GetPickObject passes to Find.
    for (const host::SceneObject* p = object.Parent(); p; p = p->Parent())
        name = p->Name() + "/" + name;
    return String::FromUtf8(name);
}

bool HelpUtil::GetButtonState(bool down) {
    host::Engine* engine = host::Engine::Current();
    // The count check also guards the access to element 0 below.
    if (!engine || engine->Input().TouchCount() == 0) return false;
    host::TouchPhase phase = engine->Input().Touches()[0].phase;
    return down ? phase == host::TouchPhase::Began : phase == host::TouchPhase::Ended;
}

tfw::Vector3 HelpUtil::GetButtonPosition() {
    host::Engine* engine = host::Engine::Current();
    if (!engine || engine->Input().TouchCount() == 0) return {};
    const host::Touch& t = engine->Input().Touches()[0];
    return tfw::Vector3{t.x, t.y, 0};
}

namespace {

// The renderer that picking and switching see on an object: the first one that is not a
// particle renderer.
Renderer* MeshRendererOf(const host::SceneObject& object) {
    for (int32_t i = 0; i < object.ComponentCount(); ++i) {
        auto* r = dynamic_cast<Renderer*>(&object.ComponentAt(i));
        if (r != nullptr && dynamic_cast<ParticleRenderer*>(r) == nullptr) return r;
    }
    return nullptr;
}

// Where a ray enters a box: the distance along it, or none when it misses the box or starts
// inside it.
std::optional<float> Entry(const host::Vector3f& from, const host::Vector3f& dir, const host::Vector3f& lo,
                           const host::Vector3f& hi) {
    // The ray is inside the box where its spans between the three pairs of faces overlap: from the
    // latest entry to the earliest exit.
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    const float o[3] = {from.x, from.y, from.z}, d[3] = {dir.x, dir.y, dir.z};
    const float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to these faces never crosses them, so it misses if it starts outside them
        // and is otherwise unlimited on this axis. Dividing would give infinities or NaN.
        if (d[k] == 0) {
            if (o[k] < a[k] || o[k] > b[k]) return std::nullopt;
            continue;
        }
        float t0 = (a[k] - o[k]) / d[k], t1 = (b[k] - o[k]) / d[k];
        // A negative direction meets the high face first, so the distances are put in order. From
        // 10 with direction -1, a box from 5 to 7 gives 5 and 3, swapped to 3 and 5.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // A negative entry means that the start is already past the near face, either inside the box
    // or beyond it. An entry of exactly 0 still counts as a hit.
    if (enter < 0 || enter > leave) return std::nullopt;
    return enter;
}

// Tests the object before its children and visits the children even when it has no renderer or is
// missed. Both best and nearest are carried through the whole walk, and the strict comparison
// keeps the earlier object on a tie.
void Pick(host::SceneObject& object, const host::Vector3f& from, const host::Vector3f& dir,
          host::SceneObject*& best, float& nearest) {
    if (const Renderer* r = MeshRendererOf(object)) {
        if (auto t = Entry(from, dir, r->boundsMin, r->boundsMax); t && *t < nearest) {
            nearest = *t;
            best = &object;
        }
    }
    for (int32_t i = 0; i < object.ChildCount(); ++i)
        Pick(object.Child(i), from, dir, best, nearest);
}

}  // namespace

host::SceneObject* HelpUtil::GetPickObject(float x, float y) {
    host::Engine* engine = host::Engine::Current();
    if (!engine || engine->ScreenWidth() <= 0 || engine->ScreenHeight() <= 0) return nullptr;
    host::Scene& scene = engine->Objects();
    const host::SceneObject* holder = scene.Find("UI_ROOT/Camera");
    const SceneCamera* camera = holder ? holder->GetComponent<SceneCamera>() : nullptr;
    if (!camera) return nullptr;
    const float w = static_cast<float>(engine->ScreenWidth()), h = static_cast<float>(engine->ScreenHeight());
    // Maps pixels to -1..1 and scales by the orthographic size, which is half the view's height.
    // On a 1280 by 720 screen with size 5, y 540 gives 2.5 up, and x 1280 gives about 8.89 to the
    // right because of the aspect ratio.
    const float up = (2 * y / h - 1) * camera->orthographicSize;
    const float right = (2 * x / w - 1) * camera->orthographicSize * w / h;
    const host::Quaternionf turn = holder->WorldRotation();
    const host::Vector3f r = turn.Rotate({1, 0, 0}), u = turn.Rotate({0, 1, 0}), f = turn.Rotate({0, 0, 1});
    const host::Vector3f at = holder->WorldPosition();
    const float near = camera->nearClipPlane;
    // The projection is orthographic, so the screen point shifts only the start of the ray; its
    // direction is the camera's forward axis for every point.
    const host::Vector3f from{at.x + r.x * right + u.x * up + f.x * near,
                              at.y + r.y * right + u.y * up + f.y * near,
                              at.z + r.z * right + u.z * up + f.z * near};
    host::SceneObject* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < scene.RootCount(); ++i)
        Pick(scene.Root(i), from, f, best, nearest);
    return best;
}

void HelpUtil::SetRenderEnable(host::SceneObject& object, bool enable) {
    // Only the first matching renderer of an object is switched; an object without one is passed
    // over, but its children are still visited.
    if (Renderer* r = MeshRendererOf(object)) r->enabled = enable;
    for (int32_t i = 0; i < object.ChildCount(); ++i)
        SetRenderEnable(object.Child(i), enable);
}

void HelpUtil::AndroidNativeCallStatic(const String& className, const String& methodName,
                                       const std::vector<tfw::DeviceClasses::Value>& args) {
    if (!tfw::TovraPlugin::OnDevice()) return;
    const std::string name = className.ToUtf8();
    // Bound outside the try block: if binding throws, there is no handle to release.
    const int64_t handle = tfw::DeviceClasses::BindClass(name);
    try {
        tfw::DeviceClasses::Call(name, methodName.ToUtf8(), args);
        Debug::Log(className + " Method [" + methodName + "] called");
    } catch (...) {
        // Released here as well as after the block, so that a throwing call does not keep the
        // handle.
        tfw::DeviceClasses::Release(handle);
        throw;
    }
    tfw::DeviceClasses::Release(handle);
}

bool HelpUtil::Intersect(const tfw::graphics::Rect& rect, tfw::Vector3 a, tfw::Vector3 b,
                         tfw::Vector3& cross) {
    const float xMin = rect.x, xMax = rect.x + rect.width;
    const float yMin = rect.y, yMax = rect.y + rect.height;
    auto inside = [&](const tfw::Vector3& p) {
        return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax;
    };
    // Cleared before the first return, so a false result leaves no old value in the caller's
    // variable.
    cross = tfw::Vector3{};
    if (inside(a) == inside(b)) return false;
    // Handled apart because the slope below divides by the difference in x.
    if (FloatEquals(a.x, b.x)) {
        cross.x = b.x;
        cross.y = b.y > yMax ? yMax : yMin;
        return true;
    }
    if (FloatEquals(a.y, b.y)) {
        cross.y = b.y;
        cross.x = b.x > xMax ? xMax : xMin;
        return true;
    }
    // The segment lies on the line y = k * x + c, so one coordinate of the crossing gives the
    // other. The branches that divide by k require its size to exceed r, which is positive once an
    // end is inside, so k is not zero there.
    const float k = (b.y - a.y) / (b.x - a.x);
    const float c = b.y - b.x * k;
    const float r = rect.height / rect.width;
    if (k > 0 && k > r) {
        cross.y = a.x < b.x ? yMax : yMin;
        cross.x = (cross.y - c) / k;
    } else if (k <= 0 && std::fabs(k) > r) {
        cross.y = a.x < b.x ? yMin : yMax;
        cross.x = (cross.y - c) / k;
    } else {
        cross.x = a.x < b.x ? xMax : xMin;
        cross.y = c + k * cross.x;
    }
    return true;
}

bool HelpUtil::FloatEquals(float a, float b) {
    // The tolerance is absolute, not scaled to the operands, and a NaN operand compares as
    // unequal.
    return std::fabs(a - b) < 0.0001f;
}

int32_t HelpUtil::CalcPortOilOutput(int64_t influence, int32_t level) {
    // Level 16 with influence 100 gives 5 * 2 + 10 + 10 = 30.
    const float value = 5.0f * std::pow(static_cast<float>(level), 0.25f) +
                        std::pow(static_cast<float>(influence), 0.5f) + 10.0f;
    // A negative input has no root: the output is then 0 rather than an undefined conversion.
    if (std::isnan(value)) return 0;
    // Converting a float outside the integer's range is undefined in C++, so both ends are caught
    // before the cast.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace online
