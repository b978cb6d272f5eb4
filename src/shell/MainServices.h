#pragma once

#include "core/DateTime.h"
#include "data/JsonValue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// The windows and connections the main window's life cycle drives but does not own.
// The program binds them to the real sign-in window, scale and server connection; tests
// bind them to what they observe.
struct TMainServices {
    // The sign-in window: cleared and shown modally over aParent; returns the modal result.
    std::function<int(QWidget* aParent)> SignIn;
    // The sign-in window runs its start checks again when next shown.
    std::function<void()> RestartSignIn;
    // The chip window: shown modally over aParent; a chip switches the signed-in user.
    std::function<int(QWidget* aParent)> ChipSignIn;
    // Creates the scale reader, which the main window then owns; throws when no scale can be used.
    std::function<std::unique_ptr<QObject>()> CreateScale;
    // The sign-in window's users: each has a staff account on the table map.
    std::function<QStringList()> UserNames;

    // The request client.
    std::function<QString()> ServerAddress;
    std::function<int()> ServerPort;
    std::function<TDateTime()> LastActivity;
    std::function<bool()> IsToLongInactivity;
    std::function<void()> ClearInactivity;
    // Sends the timeline's entries; true when the server took them.
    std::function<bool(const JsonValue& aEntries)> SendTimeline;
    // Downloads the product and category caches that are no longer ready.
    std::function<void()> DownloadStaleCaches;
    std::function<void()> CloseRequestSocket;

    // The notification client.
    std::function<bool()> BroadcastActive;
    std::function<bool()> BroadcastSocketActive;
    std::function<void()> OpenBroadcastSession;
};
