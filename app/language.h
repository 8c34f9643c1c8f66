#pragma once

#include <QString>

namespace veve {

/// The languages of the window. Chinese is the source and the default.
enum class Language { Chinese, English };

/// What the user picked in 帮助 > 语言 / Language: a language, or the system's.
enum class LanguageChoice { System, Chinese, English };

/// The language the environment asks for, from the variables as the C library reads them:
/// LANGUAGE (its first entry), then LC_ALL, LC_MESSAGES and LANG, the first one set deciding.
/// Unset, "C" and "POSIX" mean Chinese; "en..." English; "zh..." and anything else Chinese.
Language languageFromEnvironment(const QString& language, const QString& lcAll,
                                 const QString& lcMessages, const QString& lang);

/// languageFromEnvironment() over this process's environment.
Language systemLanguage();

/// The language a choice stands for now.
Language resolve(LanguageChoice choice);

/// The choice kept in the user's configuration folder; System when none is kept.
LanguageChoice storedLanguageChoice();
void storeLanguageChoice(LanguageChoice choice);
/// The settings file that keeps the choice.
QString languageSettingsPath();

/// Installs the translations of `language`: for Chinese, Qt's own (dialogs, context menus)
/// and the Chinese of the core's English messages; for English, the English of the window's
/// Chinese texts. Replaces what an earlier call installed; the open windows receive a
/// LanguageChange event before this returns. Needs a QApplication.
void applyLanguage(Language language);
/// The language applyLanguage() installed last (Chinese before any call).
Language currentLanguage();

/// Makes `choice` the one in effect and installs its language, unless that is installed
/// already.
void applyLanguageChoice(LanguageChoice choice);
/// The choice made in the menu: kept and applied at once.
void chooseLanguage(LanguageChoice choice);
/// The choice in effect: the last one applied, else the stored one.
LanguageChoice currentLanguageChoice();

} // namespace veve
