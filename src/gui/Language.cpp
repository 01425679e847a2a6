#include "gui/Language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lx40 {

namespace {

const QString kOption = QStringLiteral("--lang");

UiLanguage fromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("en") || n.startsWith(QLatin1String("en_")) ||
        n.startsWith(QLatin1String("en-")) || n == QLatin1String("english"))
        return UiLanguage::English;
    return UiLanguage::Hungarian;
}

// The value of the language option in `arguments`, or a null string.
QString optionValue(const QStringList& arguments) {
    QString value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == kOption && i + 1 < arguments.size())
            value = arguments[++i];
        else if (a.startsWith(kOption + QLatin1Char('=')))
            value = a.mid(kOption.size() + 1);
    }
    return value;
}

} // namespace

UiLanguage chooseLanguage(const QStringList& arguments, const QString& environment) {
    const QString fromCommandLine = optionValue(arguments);
    if (!fromCommandLine.isNull())
        return fromName(fromCommandLine);
    return fromName(environment);
}

QStringList withoutLanguageOption(const QStringList& arguments) {
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == kOption) {
            ++i; // its value goes too
            continue;
        }
        if (a.startsWith(kOption + QLatin1Char('=')))
            continue;
        rest << a;
    }
    return rest;
}

namespace {
UiLanguage s_language = UiLanguage::Hungarian;
} // namespace

UiLanguage installedLanguage() {
    return s_language;
}

bool installLanguage(UiLanguage language) {
    s_language = language;
    // A second call replaces what the first one installed.
    static QTranslator* s_installed[3] = {nullptr, nullptr, nullptr};
    for (QTranslator*& earlier : s_installed) {
        if (earlier) {
            QCoreApplication::removeTranslator(earlier);
            delete earlier;
            earlier = nullptr;
        }
    }
    const auto install = [](QTranslator* translator, QTranslator*& slot) {
        QCoreApplication::installTranslator(translator);
        slot = translator;
    };
    if (language == UiLanguage::English) {
        // Qt's own texts are English already; dates and numbers follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto* own = new QTranslator(qApp);
        if (!own->load(QStringLiteral(":/i18n/lx40_en.qm"))) {
            delete own;
            return false;
        }
        install(own, s_installed[0]);
        return true;
    }
    // Hungarian: the program's texts are written in it; Qt's dialogs, context menus, buttons
    // and dates follow. Qt's translation comes from Qt's own folder (it matches the Qt that
    // runs), else from the copy built in; the texts it lacks come from our supplement.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    auto* qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QStringLiteral("qtbase_hu"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qtTexts->load(QStringLiteral(":/i18n/qtbase_hu.qm")))
        install(qtTexts, s_installed[1]);
    else
        delete qtTexts;
    auto* gaps = new QTranslator(qApp);
    if (gaps->load(QStringLiteral(":/i18n/qt_gaps_hu.qm")))
        install(gaps, s_installed[2]);
    else
        delete gaps;
    return true;
}

QStringList setUpProgram(const QString& name, const QString& desktopEntry) {
    QCoreApplication::setApplicationName(name);
    // An empty display name keeps the window system from appending the program's name to
    // every window title: a title shows exactly as written.
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    QCoreApplication::setApplicationVersion(QStringLiteral(LX40_VERSION));
    QGuiApplication::setDesktopFileName(desktopEntry);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    installLanguage(chooseLanguage(arguments, qEnvironmentVariable("LX40_LANG")));
    return withoutLanguageOption(arguments);
}

} // namespace lx40
