// TMDLabel on the offscreen platform: links, hover, cursor, event order, size and painting.
#include "gui/TMDLabel.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// Drives a TMDLabel as a user would and checks what it reports and paints. Most tests get a shown
// label from makeLabel, ask wordRect where a word lies, send mouse events to that place, and then
// compare signal counts, sizes, cursor or grabbed pixels. Labels built by hand cover what must
// happen before the first show, such as installing a callback or setting a cursor. No label
// outlives its test, so the slots share no state and can run in any order.
class TstMdLabel : public QObject {
    Q_OBJECT

private:
    // A shown, painted label with the given caption; link fonts as the windows set them.
    std::unique_ptr<TMDLabel> makeLabel(const QByteArray& caption) {
        auto label = std::make_unique<TMDLabel>();
        QFont normal("DejaVu Sans");
        normal.setPixelSize(11);
        // The hover font differs from the normal one by its underline alone, so hovering does not
        // change the font size unless a test sets another hover font.
        QFont hover = normal;
        hover.setUnderline(true);
        label->setLinkFontNormal(normal);
        label->setLinkFontHover(hover);
        label->setCaptionUTF8(caption);
        label->move(10, 10);
        label->show();
        // QVERIFY returns without a value, so it cannot stand in a function that returns a label;
        // a label that is not exposed is only warned about and the test goes on.
        if (!QTest::qWaitForWindowExposed(label.get())) {
            qWarning("label not exposed");
        }
        // repaint() paints before it returns, so the caller gets a label that has been painted
        // once and need not wait for a paint event.
        label->repaint();
        return label;
    }
    // Sends the event straight to the widget, so it is handled before this returns and the real
    // pointer stays where it is. With no button down it counts as hovering.
    static void move(QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // A move cannot tell the label that the pointer has gone; this event does, and it ends the
    // hover without any new position.
    static void leave(QWidget* w) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }

private slots:
    // The expected index counts links from 1. The text is the link's target if the tag names one,
    // as page1 in a:page1, and otherwise the whole text of the link, even if just one of its words
    // is clicked.
    void clickOnLinkWordRaisesLinkClicked_data() {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("second link")
            << QByteArray("<a>first</a> and <a>second</a>") << "second" << 2 << "second";
        QTest::newRow("whole link text")
            << QByteArray("<a>two words</a>") << "words" << 1 << "two words";
        QTest::newRow("target") << QByteArray("<a:page1>go</a>") << "go" << 1 << "page1";
        QTest::newRow("accents") << QByteArray("<a>frissítés</a>") << "frissítés" << 1
                                 << "frissítés";
    }
    void clickOnLinkWordRaisesLinkClicked() {
        QFETCH(QByteArray, caption);
        QFETCH(QString, word);
        QFETCH(int, index);
        QFETCH(QString, text);
        auto label = makeLabel(caption);
        QSignalSpy spy(label.get(), &TMDLabel::linkClicked);
        const QRect r = label->wordRect(word);
        // A word that is not found must fail here; the centre of an empty rectangle would send the
        // click to some unrelated place.
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(label.get(), Qt::LeftButton, {}, r.center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), index);
        QCOMPARE(spy.at(0).at(1).toString(), text);
    }

    void clickOutsideLinksRaisesNothing() {
        auto label = makeLabel("<a>first</a> and <a>second</a>");
        QSignalSpy spy(label.get(), &TMDLabel::linkClicked);
        QSignalSpy clicked(label.get(), &TMDLabel::clicked);
        QTest::mouseClick(label.get(), Qt::LeftButton, {}, label->wordRect("and").center());
        QCOMPARE(spy.count(), 0);
        // The plain click did arrive, so the zero above means that the word is no link and not
        // that the event was lost.
        QCOMPARE(clicked.count(), 1);
    }

    // Both words belong to the same link, so it is not enough that press and release hit one link:
    // they must hit the same word.
    void pressOnOneWordReleaseOnAnotherRaisesNothing() {
        auto label = makeLabel("<a>two words</a>");
        QSignalSpy spy(label.get(), &TMDLabel::linkClicked);
        QTest::mousePress(label.get(), Qt::LeftButton, {}, label->wordRect("two").center());
        QTest::mouseRelease(label.get(), Qt::LeftButton, {}, label->wordRect("words").center());
        QCOMPARE(spy.count(), 0);
    }

    void rightClickRaisesNothing() {
        auto label = makeLabel("<a>go</a>");
        QSignalSpy spy(label.get(), &TMDLabel::linkClicked);
        QSignalSpy clicked(label.get(), &TMDLabel::clicked);
        QSignalSpy released(label.get(), &TMDLabel::mouseReleased);
        QTest::mouseClick(label.get(), Qt::RightButton, {}, label->wordRect("go").center());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(clicked.count(), 0);
        // The release is still reported, so the button is filtered for clicks only and not for the
        // raw mouse signals.
        QCOMPARE(released.count(), 1);
    }

    void eventOrderOfALinkClick() {
        auto label = makeLabel("<a>go</a>");
        QStringList order;
        connect(label.get(), &TMDLabel::mousePressed, [&] { order << "press"; });
        connect(label.get(), &TMDLabel::clicked, [&] { order << "click"; });
        connect(label.get(), &TMDLabel::linkClicked, [&] { order << "link"; });
        connect(label.get(), &TMDLabel::mouseReleased, [&] { order << "release"; });
        QTest::mouseClick(label.get(), Qt::LeftButton, {}, label->wordRect("go").center());
        // The slots run directly on emission, so the list is the order of the signals. An owner
        // may rely on the link signal coming after the plain click and before the release.
        QCOMPARE(order, (QStringList{"press", "click", "link", "release"}));
    }

    void doubleClickRaisesTwoLinkClicks() {
        auto label = makeLabel("<a>go</a>");
        QSignalSpy spy(label.get(), &TMDLabel::linkClicked);
        // What the platform delivers for a double click: press, release, double-click, release.
        const QPoint p = label->wordRect("go").center();
        QTest::mouseClick(label.get(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(label.get(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(label.get(), Qt::LeftButton, {}, p);
        // The double-click event has to count as a press; otherwise the last release would have
        // nothing to complete and the count would stay at 1.
        QCOMPARE(spy.count(), 2);
    }

    void hoverSwitchesFontAndCursorAndLeavingRestores() {
        auto label = makeLabel("x <a>two words</a>");
        QFont hover("DejaVu Sans");
        // 20 pixels against the normal 11 makes the switch of fonts measurable as a change of
        // width.
        hover.setPixelSize(20);
        hover.setUnderline(true);
        label->setLinkFontHover(hover);
        label->repaint();
        // Taken before the pointer enters; the end of the test compares with it to prove that the
        // old layout came back.
        const int normalWidth = label->wordRect("two").width();
        QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);

        move(label.get(), label->wordRect("two").center());
        QVERIFY(label->isLinkHovered(1));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        // Measured without another repaint, so the hover has to update the word rectangles by
        // itself.
        QCOMPARE(label->wordRect("two").width(), QFontMetrics(hover).horizontalAdvance("two"));
        QVERIFY(label->wordRect("words").width() > normalWidth); // the whole link switches

        leave(label.get());
        QVERIFY(!label->isLinkHovered(1));
        QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(label->wordRect("two").width(), normalWidth);
    }

    // The cursor to restore is the one the owner set, here a cross that cannot be mistaken for the
    // default arrow. The pointer goes from the link to a plain word of the same label, so the
    // cursor must change back without a leave event.
    void hoverRestoresTheOwnersCursor() {
        auto label = std::make_unique<TMDLabel>();
        label->setCursor(Qt::CrossCursor);
        label->setCaptionUTF8(QByteArray("x <a>go</a>"));
        label->show();
        QVERIFY(QTest::qWaitForWindowExposed(label.get()));
        label->repaint();
        move(label.get(), label->wordRect("go").center());
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        move(label.get(), label->wordRect("x").center());
        QCOMPARE(label->cursor().shape(), Qt::CrossCursor);
    }

    void autosizesToTheText() {
        auto label = makeLabel("abc");
        const QFontMetrics fm(label->font());
        QCOMPARE(label->width(), fm.horizontalAdvance("abc"));
        QCOMPARE(label->height(), fm.height());
        // Created after the label has its first size, so it counts just the change made by the new
        // caption.
        QSignalSpy widthSpy(label.get(), &TMDLabel::widthChanged);
        label->setCaptionUTF8(QByteArray("abcdef"));
        QCOMPARE(label->width(), fm.horizontalAdvance("abcdef"));
        QCOMPARE(widthSpy.count(), 1);
    }

    void ownerWidthWrapsAndAutosizesHeight() {
        auto label = makeLabel("x");
        // From here the width belongs to the owner, while the height still follows the wrapped
        // text.
        label->setAutoSizeWidth(false);
        label->setCaption("one two three four five six seven eight nine ten");
        label->setFixedWidth(2000);
        const int oneLine = label->height();
        QSignalSpy heightSpy(label.get(), &TMDLabel::heightChanged);
        QSignalSpy widthSpy(label.get(), &TMDLabel::widthChanged);
        label->setFixedWidth(80);
        QCOMPARE(widthSpy.count(), 1);
        QCOMPARE(heightSpy.count(), 1);
        // 2000 pixels hold the caption on one line; at 80 it has to wrap into at least three.
        QVERIFY(label->height() >= 3 * oneLine);
        QCOMPARE(label->width(), 80);
        // Asks about a width other than the current 80. The next line then checks that the
        // question left the label's own layout alone.
        QCOMPARE(label->heightForWidth(2000), oneLine);
        QCOMPARE(label->height(), label->textHeight());
    }

    void widthSetBeforeShowTakesEffectOnShow() {
        QWidget parent;
        // The parent on the stack deletes the label, so there is no delete here.
        auto* label = new TMDLabel(&parent);
        label->setAutoSizeWidth(false);
        label->setCaption("one two three four five six seven eight nine ten");
        label->setFixedWidth(2000);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const int oneLine = QFontMetrics(label->font()).height();
        QCOMPARE(label->height(), oneLine);
        parent.hide();
        // The parent is hidden during this change, so the new wrapping is checked after the label
        // is shown again.
        label->setFixedWidth(80);
        parent.show();
        QCOMPARE(label->width(), 80);
        QVERIFY(label->height() >= 3 * oneLine);
    }

    // Qt holds back the resize event of a hidden widget until it is shown. The caption's layout
    // must therefore take the 2000 pixels from the widget itself, and the height of 20 given here
    // gives way to that of one line.
    void geometryOfANeverShownLabelReachesTheCaptionsLayout() {
        QWidget parent;
        auto* label = new TMDLabel(&parent);
        label->setAutoSizeWidth(false);
        label->setGeometry(10, 10, 2000, 20);
        label->setCaption("one two three four five six seven eight nine ten");
        QCOMPARE(label->width(), 2000);
        QCOMPARE(label->height(), QFontMetrics(label->font()).height());
    }

    void standardLinkFontsFallBackToAnInstalledFace() {
        TMDLabel label;
        label.useStandardLinkFonts(11);
        const QString family = label.linkFontNormal().family();
        // family() returns the name that was asked for, not the face Qt matched to it, so only a
        // look into the installed families proves that the fallback chose an existing one.
        QVERIFY(QFontDatabase::families().contains(family, Qt::CaseInsensitive));
        QCOMPARE(label.linkFontNormal().pixelSize(), 11);
        QVERIFY(!label.linkFontNormal().underline());
        QVERIFY(label.linkFontHover().underline());
        QCOMPARE(label.linkColorNormal(), QColor(Qt::blue));
        QCOMPARE(label.linkColorHover(), QColor(Qt::red));
    }

    void invalidUtf8ShowsAMessage() {
        auto label = makeLabel("ok");
        // C3 opens a two-byte sequence and nothing follows it. The message replaces the whole
        // caption; the valid abc before it is not kept.
        label->setCaptionUTF8(QByteArray("abc\xC3"));
        QCOMPARE(label->caption(), QString("invalid UTF8"));
        label->setCaption(QString::fromUtf8("Feltöltés"));
        QCOMPARE(label->captionUTF8(), QByteArray("Feltöltés"));
    }

    void fontChangeRebuilds() {
        auto label = makeLabel("abc");
        const int before = label->width();
        QFont big = label->font();
        big.setPixelSize(40);
        label->setFont(big);
        // The width is read right after setFont, with no repaint between, so the font change alone
        // must rebuild the layout.
        QVERIFY(label->width() > before);
    }

    void getLinkStyleSetsLinkFonts() {
        auto label = std::make_unique<TMDLabel>();
        QList<QPair<int, QString>> calls;
        // Has to be installed before the caption is set, which is why makeLabel is not used: the
        // two calls are counted before the label is ever shown. The style comes by reference, and
        // what is changed in it applies to that link.
        label->setOnGetLinkStyle([&](int index, const QString& text, TMDLinkStyle& style) {
            calls.append({index, text});
            // Link 1 keeps its style, so the different word heights at the end show that the
            // change stayed with link 2.
            if (index == 2) {
                style.colorNormal = Qt::green;
                style.fontNormal.setPixelSize(30);
            }
        });
        label->setCaptionUTF8(QByteArray("<a>one</a> <a>two</a>"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1), (QPair<int, QString>(2, "two")));
        label->show();
        QVERIFY(QTest::qWaitForWindowExposed(label.get()));
        label->repaint();
        QVERIFY(label->wordRect("two").height() > label->wordRect("one").height());
    }

    void paintsBackgroundItemBackgroundAndText() {
        auto label = makeLabel("<bc:clyellow>MMMM</bc> <c:clred>MMMM</c>");
        label->setColor(Qt::white);
        const QImage image = label->grab().toImage();
        // The word occurs twice; the yellow pixel at its corner shows that the first one is found.
        const QRect yellowWord = label->wordRect("MMMM");
        QCOMPARE(QColor(image.pixel(yellowWord.topLeft())), QColor(Qt::yellow));
        QCOMPARE(QColor(image.pixel(label->width() - 1, label->height() - 1)), QColor(Qt::white));
        bool red = false;
        // Starts 10 pixels past the yellow word, so only the second word can supply the colour.
        for (int x = yellowWord.right() + 10; x < label->width() && !red; ++x) {
            for (int y = 0; y < label->height() && !red; ++y) {
                const QColor c(image.pixel(x, y));
                // Limits instead of an exact match, because smoothed glyph edges blend red with
                // the white behind them.
                red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        QVERIFY(red);

        // With a callback set, the magenta replaces the white of setColor in the same corner pixel
        // that was checked above.
        label->setOnPaintBackground(
            [](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, Qt::magenta); });
        const QImage custom = label->grab().toImage();
        QCOMPARE(QColor(custom.pixel(label->width() - 1, label->height() - 1)),
                 QColor(Qt::magenta));
    }

    // Whitespace shows only its background: no underline or strike-out runs across it.
    void whitespacePaintsOnlyItsBackground_data() {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QColor>("between");
        QTest::newRow("tab inside underline") << QByteArray("<u>MM\tWW</u>") << QColor(Qt::white);
        QTest::newRow("spaces inside underline")
            << QByteArray("<u>MM     WW</u>") << QColor(Qt::white);
        QTest::newRow("spaces inside strike-out")
            << QByteArray("<s>MM     WW</s>") << QColor(Qt::white);
        QTest::newRow("underlined spaces on a background")
            << QByteArray("<bc:clyellow><u>MM     WW</u></bc>") << QColor(Qt::yellow);
    }
    void whitespacePaintsOnlyItsBackground() {
        QFETCH(QByteArray, caption);
        QFETCH(QColor, between);
        auto label = makeLabel(caption);
        label->setColor(Qt::white);
        const QImage image = label->grab().toImage();
        const QRect left = label->wordRect("MM");
        const QRect right = label->wordRect("WW");
        // Keeps the loop below from passing with nothing to look at.
        QVERIFY(right.left() - left.right() > 8);
        // One pixel column next to each word is left out, as glyphs may reach a little over their
        // rectangle. If MM ends at 20 and WW starts at 29, columns 22 to 27 are checked over the
        // full height, so a line at any level fails.
        for (int x = left.right() + 2; x < right.left() - 1; ++x)
            for (int y = 0; y < label->height(); ++y)
                QCOMPARE(QColor(image.pixel(x, y)), between);
    }
};

QTEST_MAIN(TstMdLabel)
#include "tst_mdlabel.moc"
