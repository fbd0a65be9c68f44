// The stop request set by SIGINT and SIGTERM.

#include "engine/loop/StopSignal.h"

#include <pthread.h>

#include <atomic>
#include <csignal>

namespace engine {

namespace {

// Atomic, not only volatile: the signal may be handled on any thread (a background
// worker's too), while the main thread reads it.
std::atomic<int> gStopRequested{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
bool gInstalled = false;

void OnStopSignal(int) {
    gStopRequested = 1;
}

}  // namespace

void StopSignal::Install() {
    if (gInstalled) {
        return;
    }
    gInstalled = true;
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    // Interrupted system calls go on: the request is acted on at the next check.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A launcher that starts the program with the two blocked keeps one sent before this
    // point (while the loader still runs) pending: it arrives now, handled.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

bool StopSignal::Requested() {
    return gStopRequested != 0;
}

void StopSignal::Clear() {
    gStopRequested = 0;
}

}  // namespace engine
