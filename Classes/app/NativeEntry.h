// NativeEntry: the game's native entry, the two calls through which the
// host activity reports how a revive offer ended, moved from whatever thread
// the host uses onto the frame thread.
//
// Owns: the two revive handlers (success, cancel).
// Depends on: engine/core/EventQueue (work runs at the start of the next
// frame), engine/base/Log.
// Decisions:
// - The game owns these; the platform's bridge (platform/jni) binds the
//   activity's natives to them.
// - The int is passed on unchanged; nothing is checked or clamped here.
// - The handler is looked up when the posted work runs, not when it is
//   posted, so a handler registered in between (the race opening) gets it.
// - Until the race registers its handlers, and after an empty function is
//   registered, a default handler logs "nativeSuccess0 <n>: no handler" (or
//   nativeCancel0) so a report that reaches no race is seen, not lost silently.
// - Safe to call from any thread.
#pragma once
#include <functional>

void nativeSuccess0(int value);
void nativeCancel0(int value);

// Registers what the two calls run on the frame thread; empty = default.
void setReviveHandlers(std::function<void(int)> success, std::function<void(int)> cancel);
