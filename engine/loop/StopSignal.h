#pragma once
// SIGINT and SIGTERM as a request to stop: the handlers only note the request, and the frame
// loop (between its phases and fixed steps) and the app's start-up (between its steps) turn it
// into the orderly quit (quit hooks, the final save). The game installs them before any other
// code of its own runs; SDL then leaves them alone. A signal that arrives earlier, while the
// system still loads the program's libraries, ends it before it has done anything, unless
// the launcher started it with the two signals blocked (Install unblocks them, and the
// pending signal is then handled). Process-wide.

namespace engine {

class StopSignal {
public:
    /// Installs the handlers and unblocks the two signals (once; later calls do nothing).
    static void Install();
    /// A stop was asked for since Install. Async-signal-safe to read; any thread.
    static bool Requested();
    /// Forgets a request (a test's next run in the same process).
    static void Clear();
};

}  // namespace engine
