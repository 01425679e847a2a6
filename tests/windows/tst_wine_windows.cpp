// The settings tool's ties to Windows, run under Wine with the Windows platform plugin: the
// file association in the registry, the window's face drawn as itself, the notices and
// drop-down lists in that face too, and that every Hungarian text of the window is drawn with
// real glyphs (no missing-glyph boxes for its accented letters).
#include "gui/DesktopIntegration.h"
#include "gui/FontFaces.h"
#include "gui/WindowsFileAssociation.h"
#include "settingsapp/Tlxform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

#include <windows.h>

using namespace lx40;

namespace {

// The default value of `key` under HKEY_CURRENT_USER; null when it cannot be read.
QString registryDefault(const QString& key) {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, key.toStdWString().c_str(), nullptr, RRF_RT_REG_SZ,
                     nullptr, buffer, &size) != ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(buffer);
}

void removeAssociation() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\LX40File");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\.lx4");
}

// Characters of `text` that `font` draws as the missing glyph, after Qt's font fallback.
QString missingGlyphs(const QString& text, const QFont& font) {
    QString missing;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 || !c.isPrint())
            continue;
        QTextLayout layout(QString(c), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        bool drawn = !runs.isEmpty();
        for (const QGlyphRun& run : runs)
            for (const quint32 glyph : run.glyphIndexes())
                drawn = drawn && glyph != 0;
        if (!drawn && !missing.contains(c))
            missing += c;
    }
    return missing;
}

} // namespace

class TestWineWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { removeAssociation(); }
    void cleanup() { removeAssociation(); }
    void associationLandsInTheRegistry();
    void infoLinkWritesTheAssociation();
    void windowFaceIsDrawnAsItself();
    void noticesAndListsDrawInTheWindowFace();
    void hungarianTextsHaveTheirGlyphs();
};

void TestWineWindows::associationLandsInTheRegistry() {
    const QString exe = QStringLiteral("C:\\Program Files\\LX40\\LX40LED.exe");
    DesktopIntegration desktop;
    const DesktopResult result = desktop.registerSettingsFileType(exe, {});
    QVERIFY2(result.ok, qPrintable(result.failures.join(QLatin1Char('\n'))));
    for (const RegistryDefault& entry : windowsFileAssociation(exe))
        QCOMPARE(registryDefault(entry.key), entry.value);
    QCOMPARE(registryDefault(QStringLiteral("Software\\Classes\\LX40File\\shell\\open\\command")),
             QStringLiteral("\"C:\\Program Files\\LX40\\LX40LED.exe\" \"%1\""));
}

void TestWineWindows::infoLinkWritesTheAssociation() {
    QTemporaryDir dir;
    qputenv("LX40LED_INI", dir.filePath(QStringLiteral("lx40led.ini")).toUtf8());
    Tlxform window;
    window.MDLabel4LinkClicked(2);
    const QString exe = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    QCOMPARE(registryDefault(QStringLiteral("Software\\Classes\\.lx4")), QStringLiteral("LX40File"));
    QCOMPARE(registryDefault(QStringLiteral("Software\\Classes\\LX40File")),
             QStringLiteral("LX40 beállításfájl"));
    QCOMPARE(registryDefault(QStringLiteral("Software\\Classes\\LX40File\\DefaultIcon")), exe);
}

// Wine lists "MS Shell Dlg", the desktop's title face, but draws it with another face.
void TestWineWindows::windowFaceIsDrawnAsItself() {
    QTemporaryDir dir;
    qputenv("LX40LED_INI", dir.filePath(QStringLiteral("lx40led.ini")).toUtf8());
    Tlxform window;
    QCOMPARE(QFontInfo(window.font()).family(), window.font().family());
}

// A message box and a drop-down list are windows of their own, which take the application's
// font, not the settings window's: the programs make the windows' face the application's.
void TestWineWindows::noticesAndListsDrawInTheWindowFace() {
    useWindowFace(); // as every window program does at start
    const QString face = windowFace();
    QVERIFY(!face.isEmpty());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Üzenet"),
                    QStringLiteral("A soros port nem nyitaható meg !"));
    QCOMPARE(QFontInfo(box.font()).family(), face);
    QComboBox ports;
    ports.addItem(QStringLiteral("COM1"));
    QCOMPARE(QFontInfo(ports.view()->font()).family(), face);
}

void TestWineWindows::hungarianTextsHaveTheirGlyphs() {
    QTemporaryDir dir;
    qputenv("LX40LED_INI", dir.filePath(QStringLiteral("lx40led.ini")).toUtf8());
    Tlxform window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int accented = 0;
    QStringList missing;
    auto check = [&](const QString& text, const QFont& font, const QString& where) {
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; }))
            ++accented;
        const QString m = missingGlyphs(text, font);
        if (!m.isEmpty())
            missing << QStringLiteral("%1 \"%2\": %3").arg(where, text, m);
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        check(label->text(), label->font(), QStringLiteral("label"));
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        check(button->text(), button->font(), QStringLiteral("button"));
    for (const QTreeWidget* tree : window.findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            check((*it)->text(0), tree->font(), QStringLiteral("tree"));
    QVERIFY2(accented > 10, "the window shows its Hungarian texts");
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWineWindows)
#include "tst_wine_windows.moc"
