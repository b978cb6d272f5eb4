#pragma once

#include <functional>

// Whether the requests reach the server: the main window shows a lost connection until a
// request is answered again. Reports come from whichever thread made the request.
namespace ConnectionState {

using Observer = std::function<void(bool aAnswered)>;

void SetObserver(Observer aObserver);
// Every request tells whether an answer came back.
void Report(bool aAnswered);

} // namespace ConnectionState
