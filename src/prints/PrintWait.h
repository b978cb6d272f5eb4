#pragma once

#include <functional>

// Waits until more than the given whole seconds have passed while the user
// interface keeps working: a local event loop that checks the clock every 10 ms.
void WaitResponsive(int aWholeSeconds);

// Test seam: the wait calls this instead; an empty function restores the real wait.
void SetWaitResponsiveHandler(std::function<void(int)> aHandler);
