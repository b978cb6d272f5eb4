#pragma once

// A key whose window this terminal does not have yet tells so instead of doing nothing.
void TellNotAvailableYet();
