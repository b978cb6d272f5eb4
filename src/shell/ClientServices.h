#pragma once

#include "shell/MainServices.h"

class TFormMain;

// The server side of the main window's services, bound to the request and notification
// clients. The sign-in window and the scale are added by the program.
TMainServices ClientServices();

// Binds the screens to the model's hooks: pushed table contents and map refreshes reach
// the main window's bill. Uninstalled with SetBroadcastHooks({}).
void InstallNotificationHooks(TFormMain& aForm);
