#include "PelnaroApplication.h"

#include "ui/common/ExtensionIconStyle.h"
#include "ui/drill/Fonts.h"
#include "ui/common/JapaneseTranslation.h"
#include "ui/common/Pictures.h"

#include <QSettings>

namespace ui {

PelnaroApplication::PelnaroApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , errorBox_(QString::fromUtf8(kApplicationTitle)) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    // Lets the desktop match the window to the installed menu entry and its icon.
    setDesktopFileName(QStringLiteral("pelnaro"));
    // The menu bar stays in the window, as designed, even where the desktop offers a global
    // menu; asking the desktop about one would also cost a bus round trip at start-up.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Set before any widget is built, so that the menu bar already asks it for its pictures.
    setStyle(new ExtensionIconStyle);
    setWindowIcon(programIcon());
    installJapaneseTranslation(*this);
    installFontSubstitutions();
    // Menus, message boxes and dialogs speak Japanese; they use the design's face like the
    // windows do, instead of mixing a Latin face with a fallback for the kana.
    setFont(designFont(kPGothic, 12));
    // Qt's file dialog writes its folder history into the user's settings folder whenever one
    // closes, and no option of the dialog turns that off. The program keeps no settings, so the
    // user's settings are looked for where no file can be: nothing is read or written.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool PelnaroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        errorBox_.report(std::current_exception());
        return false;
    }
}

} // namespace ui
