#include "gui/Language.h"

#include <QApplication>
#include <QLibraryInfo>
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
    static QTranslator* s_installed[2] = {nullptr, nullptr};
    for (QTranslator*& earlier : s_installed) {
        if (earlier) {
            QCoreApplication::removeTranslator(earlier);
            delete earlier;
            earlier = nullptr;
        }
    }
    auto* own = new QTranslator(qApp);
    auto* qtTexts = new QTranslator(qApp);
    if (language == UiLanguage::English) {
        // Qt's own texts are English already.
        delete qtTexts;
        if (!own->load(QStringLiteral(":/i18n/lx40_en.qm"))) {
            delete own;
            return false;
        }
        QCoreApplication::installTranslator(own);
        s_installed[0] = own;
        return true;
    }
    // Hungarian: the program's texts are written in it; Qt's dialogs and buttons follow.
    delete own;
    if (qtTexts->load(QStringLiteral("qtbase_hu"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts);
        s_installed[1] = qtTexts;
    } else {
        delete qtTexts;
    }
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
