#include "app/language.h"

#include "app/filetypenames.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <optional>
#include <vector>

namespace veve {

namespace {

const QString LanguageKey = QStringLiteral("language");

struct State {
    Language language = Language::Chinese;
    bool applied = false; // applyLanguage() ran
    std::optional<LanguageChoice> choice;
    std::vector<QTranslator*> installed;
};

State& state()
{
    static State s;
    return s;
}

void install(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(name, folder)) {
        QCoreApplication::installTranslator(translator);
        state().installed.push_back(translator);
    } else {
        delete translator; // a missing catalogue leaves that part in its source language
    }
}

QString choiceName(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::Chinese:
        return QStringLiteral("zh_CN");
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::System:
        break;
    }
    return QStringLiteral("system");
}

} // namespace

Language languageFromEnvironment(const QString& language, const QString& lcAll,
                                 const QString& lcMessages, const QString& lang)
{
    // LANGUAGE is a colon-separated list; the C library ignores it for the C locale, but a
    // user who sets it means it.
    QString name = language.section(QLatin1Char(':'), 0, 0).trimmed();
    for (const QString& next : {lcAll, lcMessages, lang}) {
        if (!name.isEmpty())
            break;
        name = next.trimmed();
    }
    if (name.startsWith(QLatin1String("en"), Qt::CaseInsensitive) &&
        (name.size() == 2 || !name.at(2).isLetter()))
        return Language::English;
    return Language::Chinese; // zh, C, POSIX, unset and every other language
}

Language systemLanguage()
{
    return languageFromEnvironment(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                                   qEnvironmentVariable("LC_MESSAGES"),
                                   qEnvironmentVariable("LANG"));
}

Language resolve(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::Chinese:
        return Language::Chinese;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::System:
        break;
    }
    return systemLanguage();
}

QString languageSettingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("settings.ini"));
}

LanguageChoice storedLanguageChoice()
{
    const QString kept =
        QSettings(languageSettingsPath(), QSettings::IniFormat).value(LanguageKey).toString();
    for (LanguageChoice c : {LanguageChoice::Chinese, LanguageChoice::English}) {
        if (kept == choiceName(c))
            return c;
    }
    return LanguageChoice::System;
}

void storeLanguageChoice(LanguageChoice choice)
{
    QSettings settings(languageSettingsPath(), QSettings::IniFormat);
    settings.setValue(LanguageKey, choiceName(choice));
    settings.sync();
}

void applyLanguage(Language language)
{
    State& s = state();
    for (QTranslator* t : s.installed) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    s.installed.clear();
    s.language = language;
    s.applied = true;
    if (language == Language::Chinese) {
        install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        auto* typeNames = new FileTypeNames(qApp);
        QCoreApplication::installTranslator(typeNames);
        s.installed.push_back(typeNames);
        install(QStringLiteral("veve_zh_CN"), QStringLiteral(":/i18n"));
    } else {
        // Qt speaks English by itself; the core's messages are written in English.
        install(QStringLiteral("veve_en"), QStringLiteral(":/i18n"));
    }
    // The application hears of the change and posts LanguageChange on to every window (and it
    // may hear of it by a posted event itself): deliver both rounds now, so that the windows
    // speak the new language when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

Language currentLanguage()
{
    return state().language;
}

void applyLanguageChoice(LanguageChoice choice)
{
    state().choice = choice;
    const Language language = resolve(choice);
    if (language != currentLanguage() || !state().applied)
        applyLanguage(language);
}

void chooseLanguage(LanguageChoice choice)
{
    storeLanguageChoice(choice);
    applyLanguageChoice(choice);
}

LanguageChoice currentLanguageChoice()
{
    if (!state().choice)
        state().choice = storedLanguageChoice();
    return *state().choice;
}

} // namespace veve
