#pragma once
// The benches' frame clock.

namespace bench {

/// This thread's CPU time, milliseconds: a frame's cost on its core, whatever else the shared
/// machine runs meanwhile (wall time at load 40 is mostly waiting for a core). WebAssembly has
/// no CPU clock: there it is the monotonic wall clock, so run the web figures on a quiet core.
double ThreadCpuMs();

}  // namespace bench
