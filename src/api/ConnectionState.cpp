/*
 * Keeps one observer under a mutex. Report copies the observer while locked and calls it after
 * unlocking, so an observer may run long, or call SetObserver, without holding the lock.
 */
#include "api/ConnectionState.h"

#include <mutex>

namespace ConnectionState {
namespace {

std::mutex gMutex;
Observer gObserver;

} // namespace

void SetObserver(Observer aObserver) {
    const std::lock_guard lock(gMutex);
    gObserver = std::move(aObserver);
}

void Report(bool aAnswered) {
    Observer observer;
    {
        const std::lock_guard lock(gMutex);
        observer = gObserver;
    }
    if (observer)
        observer(aAnswered);
}

} // namespace ConnectionState
