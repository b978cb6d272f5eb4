#pragma once

// Lets worker threads switch the screen cursor: busy in the background, or back to
// the default.
void BindAppCursor();
