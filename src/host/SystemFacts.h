#pragma once
// Facts about the machine and the host for the online layer's device report: the kind of
// device, the graphics device (our software rasteriser), sensors, the operating system,
// processors and memory. The Linux answers come from the system once; the fixed ones are the
// same on every machine (tests and repeatable runs install them).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
/// "Unknown", "Handheld", "Console", "Desktop".
const char* DeviceTypeName(DeviceType type);

struct SystemFacts {
    std::string deviceName;  // the machine's user-visible name (its host name)
    DeviceType deviceType = DeviceType::Desktop;
    bool runInBackground = true;    // the frame loop goes on without focus
    std::string applicationFolder;  // the folder of the running program
    /// The device's unique identifier for this program: 32 hexadecimal digits derived from the
    /// machine id and the program's name, so it names this machine to this program only. The
    /// login's password follows from it: it must never be logged.
    std::string deviceUniqueIdentifier;

    // The graphics device: this host draws with its own CPU rasteriser.
    int32_t graphicsDeviceId = 0;
    std::string graphicsDeviceName = "arcade software rasteriser";
    std::string graphicsDeviceVendor = "arcade host";
    int32_t graphicsDeviceVendorId = 0;
    std::string graphicsDeviceVersion = "RGBA8 depth stencil 1.0";
    int32_t graphicsMemoryMegabytes = 0;  // no memory of its own: it draws into main memory
    int32_t graphicsPixelFillrate = -1;   // unknown
    int32_t graphicsShaderLevel = 0;      // no programmable shaders
    int32_t supportedRenderTargetCount = 1;

    bool supportsAccelerometer = false;
    bool supportsGyroscope = false;
    bool supportsImageEffects = false;
    bool supportsLocationService = false;
    bool supportsRenderTextureARGB32 = true;
    bool supportsRenderTextureARGB1555 = false;
    bool supportsRenderTextures = true;
    bool supportsShadows = false;
    bool supportsVertexPrograms = false;
    bool supportsVibration = false;

    std::string operatingSystem;  // name and version
    int32_t processorCount = 1;
    std::string processorType;
    int32_t systemMemoryMegabytes = 0;
};

/// The facts of this machine, read from the system (host name, uname, /etc/os-release,
/// /proc/cpuinfo, /proc/meminfo, the program's path).
SystemFacts ReadLinuxSystemFacts();
/// "arcade-device" with the id "0123456789abcdef0123456789abcdef", Linux 6.0 "Debian GNU/Linux 12",
/// 4 processors "Test CPU", 4096 MB.
SystemFacts FixedSystemFacts();

/// The facts in use: the Linux ones (read on first use) unless others were installed.
SystemFacts CurrentSystemFacts();
/// Installs facts (tests install the fixed ones); empty restores the Linux ones.
void SetSystemFacts(std::optional<SystemFacts> facts);

/// The "model name" of the first processor in /proc/cpuinfo text; empty when there is none.
std::string ProcessorModelOf(std::string_view cpuinfo);
/// The program's device id from a machine id text (its first line, white space trimmed).
std::string DeviceIdFromMachineId(std::string_view machineId);
/// The PRETTY_NAME value of /etc/os-release text, without its quotes; empty when there is none.
std::string PrettyNameOf(std::string_view osRelease);

}  // namespace host
