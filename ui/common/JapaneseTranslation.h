#pragma once

class QCoreApplication;

namespace ui {

// Qt's own texts (the file and font dialogs, the edit fields' context menus, the standard
// buttons of the message boxes) are English unless Qt's Japanese catalogue is installed on the
// application. The program speaks only Japanese, so the catalogue and the Japanese locale are
// taken whatever the system's locale says. Without the catalogue those texts stay English and a
// warning says why; nothing else changes.
void installJapaneseTranslation(QCoreApplication& application);

} // namespace ui
