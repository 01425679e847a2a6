// A QtTest main that runs the test object on the offscreen platform with one screen of a
// chosen size (the platform's default is smaller than the settings window's designed place).
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The offscreen platform reads its configuration while QApplication is constructed, so the file
// must be written and closed, and the environment variable set, before that line. The test object
// comes after the application because widgets can't be created without one. The temporary folder
// lives until main returns, so the file stays in place for the whole run and is removed
// afterwards. With 96 dpi and a pixel ratio of 1, a size of 1280 by 1024 gives a screen of just
// that many unscaled pixels. The program returns 2 if the file can't be opened, otherwise the
// result of the test run.
#define LX40_QTEST_MAIN_WITH_SCREEN(TestObject, screenWidth, screenHeight)                         \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir configDir;                                                                   \
        const QString config = configDir.filePath(QStringLiteral("screens.json"));                 \
        QFile file(config);                                                                        \
        if (!file.open(QIODevice::WriteOnly))                                                      \
            return 2;                                                                              \
        file.write(QByteArray("{ \"synchronousWindowSystemEvents\": false, "                       \
                              "\"windowFrameMargins\": true, \"screens\": [ { \"name\": "          \
                              "\"Screen\", \"x\": 0, \"y\": 0, \"width\": ") +                     \
                   QByteArray::number(screenWidth) +                                               \
                   ", \"height\": " + QByteArray::number(screenHeight) +                           \
                   ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }");              \
        file.close();                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());                \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
