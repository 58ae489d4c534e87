#pragma once

class QCoreApplication;

// Loads Qt's own Russian texts (qtbase_ru from Qt's translations folder) into `app`, so that
// the buttons and dialogs Qt draws (Yes/No, Cancel, the file dialog) speak Russian like the
// rest of the program. False when they are not installed; the program then goes on with Qt's
// English texts.
bool InstallQtRussian(QCoreApplication* app);
