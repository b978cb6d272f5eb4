#pragma once

#include <QPixmap>

// The pictures of the sign-in screens, drawn at the size asked for.
QPixmap UserIcon(int aSize);
QPixmap ManagerIcon(int aSize);
QPixmap UsersIcon(int aSize); // the title of the user list
QPixmap HomeIcon(int aSize);  // beside the restaurant's name
