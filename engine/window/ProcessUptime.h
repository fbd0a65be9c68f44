#pragma once
// How long the process has run, from the kernel's record of its start (so the dynamic
// loading before main counts too). For the startup report.

namespace engine {

class ProcessUptime {
public:
    /// Seconds since the process started. Where the kernel's start time cannot be read,
    /// since this library was loaded.
    static double Seconds();
};

}  // namespace engine
