// What this machine is, for the developer console's statistics: memory of the process
// and the system, processor, operating system. Read from the system on each call.
#pragma once
#include <cstdint>
#include <string>

namespace Engine {

struct DeviceInfo {
    std::uint64_t processResidentBytes = 0;  // memory the process uses now
    std::uint64_t processVirtualBytes = 0;   // memory the process has reserved
    std::uint64_t systemTotalBytes = 0;
    std::uint64_t systemAvailableBytes = 0;
    int cpuCores = 0;
    double cpuMhz = 0;
    std::string cpuName;
    std::string osName;
    std::string deviceModel;

    static DeviceInfo Read();
};

}  // namespace Engine
