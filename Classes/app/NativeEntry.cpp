/*
 * Hands the host's revive reports over to the frame thread and runs the handler registered for the
 * outcome. The native calls only post a task holding the outcome and the number; dispatch picks
 * the handler under the lock and runs it after the lock is released. Both sides share one
 * mutex-guarded pair of handlers.
 */
#include "app/NativeEntry.h"

#include <mutex>

#include "base/Log.h"
#include "core/EventQueue.h"

namespace {
struct Handlers {
    std::mutex mutex;
    std::function<void(int)> success;
    std::function<void(int)> cancel;
};

Handlers& handlers() {
    // Built on first use; the language makes this initialisation thread-safe.
    static Handlers h;
    return h;
}

enum class Outcome { Success, Cancel };

void dispatch(Outcome outcome, int value) {
    std::function<void(int)> handler;
    {
        // Copied out so a handler may register new handlers without deadlock.
        std::lock_guard<std::mutex> lock(handlers().mutex);
        handler = outcome == Outcome::Success ? handlers().success : handlers().cancel;
    }
    if (handler) {
        handler(value);
    } else {
        engine::logLine("%s %d: no handler",
                        outcome == Outcome::Success ? "nativeSuccess0" : "nativeCancel0", value);
    }
}
}  // namespace

void nativeSuccess0(int value) {
    engine::EventQueue::shared().post([value] { dispatch(Outcome::Success, value); });
}

void nativeCancel0(int value) {
    engine::EventQueue::shared().post([value] { dispatch(Outcome::Cancel, value); });
}

void setReviveHandlers(std::function<void(int)> success, std::function<void(int)> cancel) {
    std::lock_guard<std::mutex> lock(handlers().mutex);
    handlers().success = std::move(success);
    handlers().cancel = std::move(cancel);
}
