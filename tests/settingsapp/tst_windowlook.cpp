// How the settings window looks and answers the keyboard: every page whole at the smallest and
// the designed size in both languages, the first place on a screen too narrow for it, Tab
// order, F9 with an open list, the tree's colours and right click, the written texts in
// Hungarian and an English form for every shown text.
#include "gui/Language.h"
#include "gui/TMDLabel.h"
#include "settingsapp/NavigationTree.h"
#include "settingsapp/RadioGroup.h"
#include "settingsapp/SettingsPages.h"
#include "settingsapp/Tlxform.h"
#include "settingsapp/WindowPlacement.h"

#include "OffscreenScreen.h"
#include "ShownTexts.h"
#include "WindowSurroundings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>

#include <memory>

using namespace lx40;
using lx40::test::shownTexts;
using lx40::test::translatedSources;

// Drives the real settings window on an offscreen screen of 1280 x 1024 and checks its layout,
// focus, colours and texts. One temporary folder and one pseudo-terminal line serve the whole run;
// the settings file is removed before each test, so a window starts without stored values. A
// typical test builds a window, chooses a page through the tree and compares what the widgets
// report. The language is process-wide, so a test that wants English installs it before it makes
// the window, and Hungarian is put back afterwards.
class TestWindowLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPageIsWhole_data();
    void everyPageIsWhole();
    void firstPlaceFitsTheScreen_data();
    void firstPlaceFitsTheScreen();
    void firstStartOnANarrowScreen();
    void tabOrder_data();
    void tabOrder();
    void f9WorksWithAnOpenList();
    void treeColours();
    void rightClickKeepsThePageAndLeavesNoHover();
    void settingPagesHaveNoHeading();
    void writtenTextsShowUnchanged_data();
    void writtenTextsShowUnchanged();
    void everyShownTextHasAnEnglishForm();
    void englishTranslationIsComplete();
    void titlesShowAlone();
    void closingMarkNeverStandsAlone_data();
    void closingMarkNeverStandsAlone();

private:
    std::unique_ptr<Tlxform> startWindow(QSize size = QSize(981, 605));
    QByteArray readPty(int expected) { return test::readFarEnd(m_line, expected); }

    QTemporaryDir m_dir;
    test::PtyPair m_line{test::PtyPair::Slave::KeptOpenRaw};
};

void TestWindowLook::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A negative descriptor means that no line could be opened; a failure here makes QTest skip
    // the tests instead of letting them fail one by one.
    QVERIFY(m_line.master >= 0);
    test::useTestSurroundings(m_dir, QString::fromStdString(m_line.slavePath),
                              m_dir.filePath(QStringLiteral("lx40led.ini")));
}

// QTest calls this before each data row too, so a window place or port stored by one row cannot
// change the next. A missing file is no error here.
void TestWindowLook::init() {
    QFile::remove(m_dir.filePath(QStringLiteral("lx40led.ini")));
    installLanguage(UiLanguage::Hungarian);
}

void TestWindowLook::cleanup() {
    installLanguage(UiLanguage::Hungarian);
}

// The size is set between building and showing: the constructor has already placed the window, and
// showing it first would lay it out at another size. Ownership passes through the helper and back.
std::unique_ptr<Tlxform> TestWindowLook::startWindow(QSize size) {
    auto window = std::make_unique<Tlxform>();
    window->resize(size);
    return test::shownAndStarted(std::move(window));
}

void TestWindowLook::everyPageIsWhole_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("page");
    for (const bool english : {false, true})
        for (const QSize size : {QSize(750, 550), QSize(981, 605)})
            for (int page = 0; page < SettingsPages::pgCount; ++page)
                QTest::addRow("%s %dx%d page %d", english ? "en" : "hu", size.width(),
                              size.height(), page)
                    << english << size << page;
}

void TestWindowLook::everyPageIsWhole() {
    QFETCH(bool, english);
    QFETCH(QSize, size);
    QFETCH(int, page);
    if (english)
        QVERIFY(installLanguage(UiLanguage::English));
    auto w = startWindow(size);
    QCOMPARE(w->size(), size);
    // Choosing the node switches the page; the pending events are then worked off so that the
    // layout is settled before it is measured.
    w->tree()->setCurrentItem(w->tree()->nodeAt(page));
    QWidget* sheet = w->pages()->currentWidget();
    QTRY_VERIFY(sheet->isVisible());
    QCoreApplication::processEvents();

    // The page needs no more room than it has ...
    QVERIFY2(sheet->minimumSizeHint().width() <= sheet->width(),
             qPrintable(QStringLiteral("page needs %1, has %2")
                            .arg(sheet->minimumSizeHint().width())
                            .arg(sheet->width())));
    QVERIFY(sheet->minimumSizeHint().height() <= sheet->height());
    // ... and every control on it lies inside it, with room for its content.
    for (QWidget* child : sheet->findChildren<QWidget*>()) {
        // Hidden controls have no settled place, and a child that is a window of its own, such as
        // the list of a combo box, is not laid out on the page.
        if (!child->isVisible() || child->isWindow())
            continue;
        // A control may sit in a group box or panel, where its position counts from that parent,
        // so it is mapped to the page first.
        const QRect place(child->mapTo(sheet, QPoint(0, 0)), child->size());
        QVERIFY2(sheet->rect().contains(place),
                 qPrintable(child->objectName() + QLatin1Char(' ') +
                            QString::fromLatin1(child->metaObject()->className())));
        // A control of designed width keeps it; every other one gets what it asks for.
        const bool designedWidth = child->minimumWidth() == child->maximumWidth();
        // Equal minimum and maximum width mark a fixed one. TMDLabel is exempt too; the others
        // must not be narrower than their minimum hint, or their content would be cut.
        QVERIFY2(designedWidth || qobject_cast<TMDLabel*>(child) ||
                     child->width() >= child->minimumSizeHint().width(),
                 qPrintable(child->objectName()));
        // A wrapping label can have enough width and still lose lines, so its height is held
        // against what the text needs at the present width.
        if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(label->text()));
    }
    // The instruction text wraps inside its panel, the port memo spans the page.
    if (page == SettingsPages::pgUpload) {
        QCOMPARE(w->pages()->MDLabel3()->width(), w->pages()->Panel3()->width());
        QVERIFY(w->pages()->Panel3()->height() >= w->pages()->MDLabel3()->height());
    }
}

void TestWindowLook::firstPlaceFitsTheScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    const QRect designed(348, 157, 981, 605);
    QTest::newRow("fits") << QRect(0, 0, 1920, 1080) << designed;
    // 1280 - 981 = 299: the window moves left just until its right edge fits, and the top stays.
    // The next row does the same upwards with 700 - 605 = 95.
    QTest::newRow("past the right edge") << QRect(0, 0, 1280, 1024) << QRect(299, 157, 981, 605);
    QTest::newRow("past the bottom") << QRect(0, 0, 1400, 700) << QRect(348, 95, 981, 605);
    QTest::newRow("panel at the top") << QRect(0, 200, 1920, 880) << QRect(348, 200, 981, 605);
    QTest::newRow("second screen to the right")
        << QRect(1920, 0, 1280, 1024) << QRect(1920, 157, 981, 605);
    QTest::newRow("screen smaller than the window")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    // The minimum wins over the area: the window stays 750x550 and runs 110 past the right and 70
    // past the bottom, with its top left corner on the screen.
    QTest::newRow("screen smaller than the minimum")
        << QRect(0, 0, 640, 480) << QRect(0, 0, 750, 550);
}

void TestWindowLook::firstPlaceFitsTheScreen() {
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QCOMPARE(fitIntoArea(QRect(348, 157, 981, 605), area, QSize(750, 550)), expected);
}

void TestWindowLook::firstStartOnANarrowScreen() {
    // This program's screen is 1280 x 1024: the close button stays on it.
    Tlxform w;
    // The same numbers as the row for 1280 x 1024 above. They hold while the settings file has no
    // stored place, which init() sees to by removing the file.
    QCOMPARE(w.geometry(), QRect(299, 157, 981, 605));
}

void TestWindowLook::tabOrder_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("version"); // verziogroup's item, -1 to leave it
    QTest::addColumn<QString>("lands");
    // The group is one stop for Tab, and the focus enters at the checked item: with item 1 chosen
    // it skips version0.
    QTest::newRow("into the version group, new version") << 10 << "Comport_up" << 1 << "version1";
    QTest::newRow("into the version group, old version") << 10 << "Comport_up" << 0 << "version0";
    QTest::newRow("out of the version group") << 10 << "version1" << 1 << "KijelzotesztButton";
    QTest::newRow("list to >") << 2 << "tm" << -1 << "Button1";
    QTest::newRow("> to list") << 2 << "Button1" << -1 << "kr";
}

void TestWindowLook::tabOrder() {
    QFETCH(int, page);
    QFETCH(QString, from);
    QFETCH(int, version);
    QFETCH(QString, lands);
    auto w = startWindow();
    w->tree()->setCurrentItem(w->tree()->nodeAt(page));
    RadioGroup* group = w->pages()->verziogroup();
    if (version >= 0)
        group->setItemIndex(version);
    // The version buttons are taken from the group by the last digit of the name, version1 giving
    // button 1; other names are object names in the window.
    auto find = [&](const QString& name) -> QWidget* {
        if (name.startsWith(QLatin1String("version")))
            return group->button(name.right(1).toInt());
        return w->findChild<QWidget*>(name);
    };
    QWidget* start = find(from);
    QVERIFY(start);
    w->activateWindow();
    start->setFocus(Qt::TabFocusReason);
    // Activation and focus arrive through the event loop, so the key must wait until the start
    // really has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), start);

    QTest::keyClick(start, Qt::Key_Tab);

    QCOMPARE(QApplication::focusWidget(), find(lands));
    // A Space on the item Tab lands on does not change the display version.
    if (qobject_cast<QRadioButton*>(QApplication::focusWidget())) {
        // Space checks a radio button that is not checked yet, so the index stays the same only if
        // Tab landed on the checked one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(group->itemIndex(), version);
    }
}

void TestWindowLook::f9WorksWithAnOpenList() {
    auto w = startWindow();
    w->pages()->Comport_up()->setCurrentIndex(w->pages()->Comport_up()->findText("COM7"));
    w->tree()->setCurrentItem(w->tree()->nodeAt(SettingsPages::pgCharacters));
    QComboBox* list = w->pages()->tm();
    w->activateWindow();
    list->setFocus();
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());

    // The open list has the keyboard, so the key goes to its view and not to the window; the
    // shortcut has to work from there.
    QTest::keyClick(list->view(), Qt::Key_F9);

    QTRY_VERIFY(!list->view()->isVisible());
    // The closed list alone would not prove an upload; the bytes that arrive at the far end do.
    const QByteArray wire = readPty(2);
    QVERIFY2(wire.startsWith("<><,"), wire.constData());
}

void TestWindowLook::treeColours() {
    auto w = startWindow();
    NavigationTree* tree = w->tree();
    // With the keyboard focus on the tree, as after Tab.
    w->activateWindow();
    tree->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tree->hasFocus());
    tree->setCurrentItem(tree->nodeAt(2));
    const QRect selected = tree->visualItemRect(tree->nodeAt(2));
    const QRect other = tree->visualItemRect(tree->nodeAt(4));
    // Paints the viewport afresh and takes one pixel, 4 left of the row's right end at half
    // height, for the row's background. Widget coordinates serve as image coordinates, which needs
    // a device pixel ratio of 1.
    auto colourAt = [&](const QRect& row) {
        return tree->viewport()->grab().toImage().pixelColor(row.right() - 4, row.center().y());
    };
    QCOMPARE(colourAt(selected), QColor(0, 125, 184));
    QCOMPARE(colourAt(other), QColor(Qt::white));

    // Under the mouse a node is grey, selected or not.
    for (const QRect& row : {selected, other}) {
        QTest::mouseMove(tree->viewport(), row.center());
        // The hover follows the mouse through events, so the colour is read only once the hot
        // index is the row under the pointer.
        QTRY_COMPARE(tree->hotIndex(), tree->indexAt(row.center()));
        QCOMPARE(colourAt(row), QColor(192, 192, 192));
    }
    // With both flags set, grey wins over the selection's blue, and the white passed in is not
    // used.
    QCOMPARE(NavigationTree::nodeBackground(true, true, Qt::white), QColor(192, 192, 192));
}

void TestWindowLook::rightClickKeepsThePageAndLeavesNoHover() {
    auto w = startWindow();
    NavigationTree* tree = w->tree();
    tree->setCurrentItem(tree->nodeAt(1));
    const QPoint info = tree->visualItemRect(tree->nodeAt(11)).center();
    QTest::mouseMove(tree->viewport(), info);
    // Makes sure that a hovered node exists beforehand; otherwise the later check that none is
    // left would prove nothing.
    QTRY_VERIFY(tree->hotIndex().isValid());

    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, info);
    // The menu event is built by hand and sent between press and release. The call has to return
    // while the menu is open, so the menu must not run an event loop of its own.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, info,
                                tree->viewport()->mapToGlobal(info));
    QCoreApplication::sendEvent(tree->viewport(), &menuEvent);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, info);

    QCOMPARE(w->pages()->currentIndex(), 1);
    QCOMPARE(tree->currentItem(), tree->nodeAt(1));
    auto* menu = w->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!tree->hotIndex().isValid()); // the menu took the mouse: no grey node stays
    menu->close();
}

void TestWindowLook::settingPagesHaveNoHeading() {
    Tlxform w;
    // Whole texts are compared: a caption such as "Tizedespont helye: " is not equal to
    // "Tizedespont helye" and passes.
    const QStringList nodes = NavigationTree::nodeTexts();
    for (int page = 0; page < SettingsPages::pgCount; ++page)
        for (QLabel* label : w.pages()->widget(page)->findChildren<QLabel*>())
            QVERIFY2(!nodes.contains(label->text()), qPrintable(label->text()));
}

void TestWindowLook::writtenTextsShowUnchanged_data() {
    // Each text is also the name of its row. Blanks at the ends, as in "Fényerő: " and " Kijelző
    // verzió ", and any markup belong to the text, since the search is for an exact match.
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"LX40Set",
          "LX40LED beállítások",
          "A kijelző beállításai",
          "Adatkapcsolat",
          "Karakterek",
          "Karakterek levágása",
          "Kijelző betűtípus",
          "Kijelző fényerő",
          "Tizedespont helye",
          "Automatikus kikapcsolás",
          "Hibakezelés",
          "Órakijelzés",
          "Feltöltés a kijelzőre",
          "Info",
          "Mérleg elnevezése:",
          "Leírás:",
          "Baudrate:",
          "Formátum:",
          "Zárókarakter: ",
          "Kötelező karakter:",
          "Levágás (elejéről):",
          "Levágás (hátulról):",
          "0 maszkolás levágása (pl. 000123 -> 123)",
          "Betűtípus:",
          "Fényerő: ",
          "Tizedespont helye: ",
          "Automatikus kikapcsolás, ha nincs bejövő érvényes adat (5 másodperc)",
          "Hibát jelző karakter:",
          "Megjelenítendő szöveg:",
          " Kijelző verzió ",
          "Soros port:",
          "Alapértelmezett beállítások betöltése",
          ">",
          "Megnyitás",
          "Mentés",
          "Kijelzőteszt",
          "Feltöltés [F9] !",
          "Feltöltés !",
          "Programverzió:",
          "0.2",
          "Terméktámogatás:",
          "0 (nincs levágás)",
          "Széles (5 karakter)",
          "Vékony (5 karakter)",
          "Keskeny (6 karakter)",
          "Automatikus (sötét)",
          "Automatikus (közepes)",
          "Automatikus (világos)",
          "0 - Nincs",
          "Ne jelenítse meg az órát",
          "Megjelenítés, ha a mért tömeg 0",
          "Megjelenítés, ha a mérleg ki van kapcsolva",
          "Megjelenítés 0 tömegnél, és kikapcsolt állapotban is",
          "1. régi verzió (~2020-2024)",
          "2. új verzió (~2024-) és az összes rádiós",
          "A kijelző és a mérleg közötti kommunikáció tulajdonságainak beállítása. A mérleg "
          "kijelzőjében beállítottaknak megfelelően kell beállítani.",
          "Rádiós adatkapcsolat esetén csak 9600, 8N1 lehet!",
          "A mérleg által küldött adat záró karaktere, illetve akkor tekinthető érvényesnek a "
          "kapott adat, ha tartalmazza az itt beállított karaktert. Általában megeggyezik a "
          "záró karakterrel.",
          "A mérleg által küldött adat elejéről vagy végéről levágandó karakterek száma.",
          "A kijelzőn megjelenített betűtípus.",
          "A kijelző fényerejének automatikus, vagy kézi beállítása.",
          "A kijelzőn megjelenítendő tizedespont helye.",
          "A kijelző elsötétül ha nincs érvényes bejövő adat, vagy az utolsó érvényeset "
          "megjelenítve hagyja. Érvényes adat érkezésekor (pl a mérleg bekapcsolásakor) "
          "automatikusan folytatja a megjelenítést.",
          "Amennyiben az itt megadott karakter szerepel a kapott adatban, megjeleníti a "
          "szöveget.",
          "Óra (pontos idő) megjelenítése a kijelzőn",
          "Az \"Automatikus kikapcsolás\" funkció felülbírálja az itt beállítottakat. A pontos "
          "időt egy másik programban lehet beállítani !",
          "A beállításokat és a kijelzőtesztet <b>CSAK a kijelző (újra)indítása utáni 6 "
          "másodpercben lehet feltölteni, amikor azon a tesztkijelzés látható.</b> Sikeres "
          "kitöltés után az \"OK, SAVE\" felirat jelenik meg, majd normál üzemmódba lép. A "
          "kijelző tesztelésekor az összes LED bekapcsol 30 mpercre. A beállítások ekkor nem "
          "módosulnak.",
          "Elérhető soros portok (<a>frissítés</a>)",
          "Az <a>eszközkezelő indítása</a><br>A .lx4 <a>file társítása</a> a programhoz"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestWindowLook::writtenTextsShowUnchanged() {
    QFETCH(QString, text);
    Tlxform w;
    for (int page = 0; page < SettingsPages::pgCount; ++page) // every page made
        w.pages()->showPage(page);
    QVERIFY(shownTexts(&w).contains(text));
}

void TestWindowLook::everyShownTextHasAnEnglishForm() {
    const QStringList hungarian = translatedSources();
    // A short or empty list would let the loop below pass without testing anything.
    QVERIFY(hungarian.size() > 50);
    QVERIFY(installLanguage(UiLanguage::English));
    Tlxform w;
    for (int page = 0; page < SettingsPages::pgCount; ++page) // every page made
        w.pages()->showPage(page);
    const QStringList shown = shownTexts(&w);
    // Shows that the translation is in use and that the texts were gathered, before their absence
    // from the Hungarian list counts as proof.
    QVERIFY(shown.contains(QStringLiteral("Upload [F9]!")));
    // A shown text equal to a Hungarian source was not translated; a text spelled alike in both
    // languages would fail too if it is among the sources.
    for (const QString& text : shown)
        QVERIFY2(!hungarian.contains(text), qPrintable(text));
    // No Hungarian letter is left either (the character lists hold none).
    static const QRegularExpression accents(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"));
    // Catches what the list cannot: Hungarian text that was never marked for translation and so is
    // not among the sources.
    for (const QString& text : shown)
        QVERIFY2(!text.contains(accents), qPrintable(text));
}

void TestWindowLook::englishTranslationIsComplete() {
    QFile file(QStringLiteral(LX40_FIXTURES_DIR "/../../translations/lx40_en.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int messages = 0;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            // Qt Linguist marks entries that are unfinished or no longer used with a type
            // attribute; a finished one has none.
            QVERIFY2(xml.attributes().value(QLatin1String("type")).isEmpty(), qPrintable(source));
            // Also moves the reader past the element. A nested element, as plural forms have,
            // raises a reader error here, which ends the loop.
            const QString translation = xml.readElementText();
            QVERIFY2(!translation.isEmpty(), qPrintable(source));
            // Place holders and markup survive the translation.
            for (const char* kept : {"%1", "%2", "%3", "<a>", "<br>", "<b>"})
                QCOMPARE(translation.count(QLatin1String(kept)), source.count(QLatin1String(kept)));
        }
    }
    // The loop ends at an error just as at the end of the file, so a broken file would otherwise
    // pass with the messages read until then.
    QVERIFY(!xml.hasError());
    QVERIFY(messages > 0);
}

void TestWindowLook::titlesShowAlone() {
    // The window system appends the application's display name to every title unless it is
    // empty; the programs' set-up leaves it empty.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("LX40LED"));
    setUpProgram(QStringLiteral("LX40LED"), QStringLiteral("lx40led"));
    // A display name that was never set falls back to the application name, so an empty one must
    // have been set as such.
    QVERIFY(QGuiApplication::applicationDisplayName().isEmpty());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("LX40LED"));
    Tlxform w;
    QCOMPARE(w.windowTitle(), QStringLiteral("LX40Set"));
}

void TestWindowLook::closingMarkNeverStandsAlone_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("hu") << false;
    QTest::newRow("en") << true;
}

// The note on "Órakijelzés" ends with " !": at the window's smallest size and at every width
// the note may take, its last line is never the "!" alone. The written text stays as it is.
void TestWindowLook::closingMarkNeverStandsAlone() {
    QFETCH(bool, english);
    if (english)
        QVERIFY(installLanguage(UiLanguage::English));
    auto w = startWindow(QSize(750, 550));
    w->tree()->setCurrentItem(w->tree()->nodeAt(SettingsPages::pgClock));
    QWidget* sheet = w->pages()->currentWidget();
    QTRY_VERIFY(sheet->isVisible());
    QLabel* note = nullptr;
    for (QLabel* label : sheet->findChildren<QLabel*>())
        if (label->text().startsWith(english ? QStringLiteral("The \"Automatic")
                                             : QStringLiteral("Az \"Automatikus")))
            note = label;
    QVERIFY(note);
    QString shown = note->text();
    // A no-break space keeps the mark with the word before it. It becomes a plain blank for the
    // comparison, in a copy, as the wrapping below needs the label's own text.
    shown.replace(QChar(0x00A0), QLatin1Char(' '));
    QCOMPARE(shown, english ? QStringLiteral("The \"Automatic switch-off\" function overrides "
                                             "what is set here. The time itself is set with "
                                             "another program!")
                            : QStringLiteral("Az \"Automatikus kikapcsolás\" funkció felülbírálja "
                                             "az itt beállítottakat. A pontos időt egy másik "
                                             "programban lehet beállítani !"));
    // The lines as the label wraps them, at its width now and at every narrower one.
    const auto lastLine = [&](int width) {
        // Uses the label's text with any no-break spaces it has, and the label's font; with plain
        // blanks the mark could wrap alone.
        QTextLayout layout(note->text(), note->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QString last;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line knows how much text it holds only after its width is set, so this comes
            // before its start and length are read.
            line.setLineWidth(width);
            last = note->text().mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // Blanks around the mark are cut, so that a last line of a blank and the mark counts as
        // the mark alone.
        return last.trimmed();
    };
    // At 100 or less the loop below would try one width or none.
    QVERIFY(note->width() > 100);
    for (int width = note->width(); width >= 100; --width)
        QVERIFY2(lastLine(width) != QLatin1String("!"), qPrintable(QString::number(width)));
}

// The screen size belongs to the tests: the first start expects 299, which is 1280 - 981.
LX40_QTEST_MAIN_WITH_SCREEN(TestWindowLook, 1280, 1024)
#include "tst_windowlook.moc"
