#pragma once

#include <QString>

namespace veve {

/// The program's own name, "Kesto图章制作": the caption of the general error report. Window
/// titles stay exactly their own captions, so it is never appended to them.
QString applicationTitle();

/// Names the application, sets the Fusion style and installs the translations of the language
/// the user chose (see language.h): in Chinese, Qt's own dialogs and menus and the messages of
/// the core (written in English for the headless renderer); in English, the window's own texts
/// (written in Chinese). Needs a QApplication.
void setUpApplication();

} // namespace veve
