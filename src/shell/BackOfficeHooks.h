#pragma once

#include <functional>

// The manager's windows the main window opens: the program binds them; an empty function
// leaves its key without effect.
struct TBackOfficeHooks {
    // The day-closing dialog, cleared and shown modally.
    std::function<void()> ShowUzaverka;
    // The stock-taking dialog, cleared and shown modally.
    std::function<void()> ShowInventura;
    // The day-closing dialog's tally-ticket key.
    std::function<void()> PrintSlipTicket;
    // The settings manager, shown beside the main window.
    std::function<void()> ShowSpravce;
    // Closes every back-office window, open or not: the signed-in user changes.
    std::function<void()> CloseAll;
};
