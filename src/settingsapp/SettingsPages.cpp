/*
 * Keeps one DisplaySettings value, m_values, in step with the controls of a stack of pages that
 * are built on demand. A page starts as an empty holder; makePage builds its controls, fills them
 * from m_values and the port lists, and then connects their edits, which write back into m_values.
 * Reading and setting the settings therefore works whether or not a page has been built. Loaded
 * values first go through shownSettings, so they match what the controls would hold. The upload
 * port is kept by name and looked up in two lists, the present ports and the missing ones.
 */
#include "settingsapp/SettingsPages.h"

#include "gui/LabelCaptions.h"
#include "gui/SystemReasons.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "gui/ValueListTexts.h"
#include "settings/ValueLists.h"
#include "settingsapp/AppArtwork.h"
#include "settingsapp/DropDownList.h"
#include "settingsapp/ErrorTextValidator.h"
#include "settingsapp/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace lx40 {

namespace {

constexpr int kComboWidth = 260;  // a list's width where the page has room
// Also the minimum width of the white instruction panel and of the port list on the Info page.
constexpr int kNarrowWidth = 150; // the least a list or an edit shrinks to
constexpr int kPageMargin = 16;

// A control that asks for `widest` pixels and narrows with the page down to kNarrowWidth.
template <class Base> class Narrowable : public Base {
public:
    // The width may vary between the two limits, while the Fixed vertical policy holds the control
    // at the height of its size hint.
    Narrowable(int widest, QWidget* parent) : Base(parent), m_widest(widest) {
        this->setMinimumWidth(kNarrowWidth);
        this->setMaximumWidth(widest);
        this->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The page's grid aligns controls to the left, so a control gets the width of its hint, not
    // that of the cell. Reporting the widest size here makes it fill the column up to that limit.
    QSize sizeHint() const override { return QSize(m_widest, Base::sizeHint().height()); }

private:
    int m_widest;
};

// A text box whose frame line is drawn as a filled border, so that it shows at every scale
// factor (a style's line of one pixel can vanish at fractional scales). It draws the line
// itself: a style sheet would put the style-sheet style over the page at start.
class SolidFramed : public QPlainTextEdit {
public:
    explicit SolidFramed(QWidget* parent) : QPlainTextEdit(parent) {
        // The frame stays switched on although event() replaces its drawing: its width is what
        // keeps one pixel free around the viewport, and the lines are drawn there.
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

protected:
    // The text is painted on the viewport, a child widget with paint events of its own, so taking
    // over this widget's paint event replaces the frame and leaves the text alone.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return QPlainTextEdit::event(event);
        QPainter p(this);
        const QRect r = rect();
        const QColor line(160, 160, 160);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
        // bottom() and right() name the last row and column inside the rectangle: at a height of
        // 120 with top 0 the lower line is drawn at y = 119, still within the widget.
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), line);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
        return true;
    }
};

} // namespace

QString closingMarkKeptOnLine(const QString& text) {
    // A no-break space joins the closing "!" or "?" written after a blank to the word before
    // it, so that wrapping never leaves the mark alone on a line.
    if (text.size() >= 2 && (text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'))) &&
        text[text.size() - 2] == QLatin1Char(' ')) {
        // The clock page's text ending in "beállítani !" gets its last blank replaced here, while
        // "lehet!" on the line page has no blank before the mark and is returned as it came. The
        // length stays the same, since one character takes the place of another.
        QString shown = text;
        shown[shown.size() - 2] = QChar(0x00A0);
        return shown;
    }
    return text;
}

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// What the controls show before any settings are loaded: the model's defaults.
const DisplaySettings& defaults() {
    static const DisplaySettings d;
    return d;
}

// A page: the rows of labelled controls, then the explanations. The controls' column takes
// the width the page can give, up to each control's own maximum, so that every page stays
// whole at the window's smallest size; texts wrap.
struct PageBuilder {
    // `outer` stacks the grid and, below it, whatever is added later, in the order of the calls;
    // `grid` has the captions in column 0 and the controls in column 1.
    QWidget* page;
    QVBoxLayout* outer;
    QGridLayout* grid;

    // The builder is a helper for the time of building: the layouts and widgets it makes belong to
    // the page and stay when the builder goes out of scope.
    explicit PageBuilder(QWidget* made) {
        page = made;
        outer = new QVBoxLayout(page);
        outer->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
        outer->setSpacing(12);
        grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        // Column 1 takes the spare width, so the captions stay as narrow as their texts.
        grid->setColumnStretch(1, 1);
        outer->addLayout(grid);
    }

    void row(const QString& label, QWidget* control, Qt::Alignment along = Qt::AlignVCenter) {
        // rowCount() lies past the rows in use, so a call appends below what is there. The order
        // of calls in a build method is thus the order on the page.
        const int r = grid->rowCount();
        auto* caption = new QLabel(label, page);
        caption->setBuddy(control);
        grid->addWidget(caption, r, 0, Qt::AlignLeft | along);
        grid->addWidget(control, r, 1, Qt::AlignLeft | along);
    }

    // A control under the previous row's control.
    void under(QWidget* control) {
        grid->addWidget(control, grid->rowCount(), 1, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Spans both columns, for a control that brings its own caption.
    void wide(QWidget* control) { grid->addWidget(control, grid->rowCount(), 0, 1, 2); }

    QLabel* text(const QString& text, bool bold = false) {
        auto* label = new QLabel(closingMarkKeptOnLine(text), page);
        label->setWordWrap(true);
        // By default QLabel guesses from the content whether a text is rich text; fixing the
        // format keeps characters such as "<" and "&" in a translation from being read as markup.
        label->setTextFormat(Qt::PlainText);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        outer->addWidget(label);
        return label;
    }
};

// A label that toggles its check box when clicked.
class CheckBoxCaption : public QLabel {
public:
    CheckBoxCaption(const QString& text, QCheckBox* box, QWidget* parent)
        : QLabel(text, parent), m_box(box) {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setBuddy(box);
    }

protected:
    // Acts on release and inside the label, so a press can be taken back by moving off the caption
    // before letting go. click() toggles the box the way a user does and so emits toggled, through
    // which connectEdits stores the new value; a disabled box is left as it is.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_box->isEnabled()) {
            m_box->click();
            m_box->setFocus(Qt::MouseFocusReason);
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* m_box;
};

// A check box whose caption wraps with the page: the box and, beside it, a caption label.
QCheckBox* wrappingCheckBox(PageBuilder& b, const char* name, const QString& caption) {
    auto* row = new QWidget(b.page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* box = new QCheckBox(row);
    box->setObjectName(QString::fromLatin1(name));
    // The box itself has no text, so a screen reader needs the caption given to it separately.
    box->setAccessibleName(caption);
    auto* label = new CheckBoxCaption(caption, box, row);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    // Top alignment keeps the box beside the first line when the caption wraps to several.
    layout->addWidget(box, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    b.wide(row);
    return box;
}


// `name` is the settings key and becomes the object name by which fieldControl finds the list. The
// list is not placed in a layout here; that is left to the caller, which lets the characters page
// make its two lists before arranging them.
QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new Narrowable<DropDownList>(kComboWidth, parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->addItems(items);
    // Long items do not widen the list; its popup shows them whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the adjust policy this bases the list's own width on eight characters instead
    // of its longest item.
    combo->setMinimumContentsLength(8);
    combo->setMaxVisibleItems(20);
    return combo;
}

// A labelled row holding a new drop-down list.
QComboBox* listRow(PageBuilder& b, const QString& label, const char* name, const QStringList& items) {
    QComboBox* combo = makeList(b.page, name, items);
    b.row(label, combo);
    return combo;
}

// A null list means that its page is not built yet; makePage fills it later from the same
// m_values. The index is checked against the items the list really has.
void showIndex(QComboBox* combo, int index) {
    if (combo)
        combo->setCurrentIndex(dropDownIndex(index, combo->count()));
}

// The 127 characters as tm, kr and hk show them (made once).
const QStringList& characterItems() {
    static const QStringList items = ListItems(ValueList::Character);
    return items;
}

// `s` as the controls show it: an index outside its list as no selection (-1), a radio index
// clamped, texts cut to their edit's limit, the error text through its key filter, the
// description as a text edit keeps it (line breaks CR LF). The port is not among these.
DisplaySettings shownSettings(DisplaySettings s) {
    // The sizes are taken from the value lists, not from the combo boxes, because the pages that
    // hold those boxes may not exist yet.
    s.bd = dropDownIndex(s.bd, listSize(ValueList::BaudRate));
    s.pr = dropDownIndex(s.pr, listSize(ValueList::FrameFormat));
    s.tm = dropDownIndex(s.tm, listSize(ValueList::Character));
    s.kr = dropDownIndex(s.kr, listSize(ValueList::Character));
    s.le = dropDownIndex(s.le, listSize(ValueList::CutCount));
    s.lh = dropDownIndex(s.lh, listSize(ValueList::CutCount));
    s.bt = dropDownIndex(s.bt, listSize(ValueList::Font));
    s.fe = dropDownIndex(s.fe, listSize(ValueList::Brightness));
    s.tp = dropDownIndex(s.tp, listSize(ValueList::DecimalPoint));
    s.hk = dropDownIndex(s.hk, listSize(ValueList::Character));
    s.ora = radioIndex(s.ora, listSize(ValueList::ClockMode));
    s.verziogroup = radioIndex(s.verziogroup, listSize(ValueList::DisplayVersion));
    // The cut is made on the decoded text, not on its UTF-8 bytes: "é" is two bytes in the file
    // but one character here, so it counts once and cannot be split in the middle.
    s.merlegnev = QString::fromStdString(s.merlegnev).left(kMerlegnevMaxChars).toStdString();
    // As QLineEdit::setText takes a text: cut to the limit, then the validator's form of it
    // where the validator does not refuse it.
    QString ht = QString::fromStdString(s.ht).left(kHtMaxChars);
    // validate() may rewrite the text it is given, so it works on a copy. If it refuses the text,
    // `ht` stays as cut above; otherwise its form is taken, cut once more in case it grew.
    QString checked = ht;
    int position = static_cast<int>(checked.size());
    if (ErrorTextValidator().validate(checked, position) != QValidator::Invalid)
        ht = checked.left(kHtMaxChars);
    s.ht = ht.toStdString();
    QString description = QString::fromStdString(s.leiras);
    // The text makes the same trip as through the edit: line breaks become LF, the document
    // normalises the text, and LF becomes CR LF again. Both "a\r\nb" and "a\nb" end as "a\r\nb".
    // Without it, a description could differ from what the edit returns although the user changed
    // nothing.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextDocument document;
    document.setPlainText(description);
    description = document.toPlainText();
    description.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    s.leiras = description.toStdString();
    return s;
}

// Where each settings key's control is.
int pageOfKey(const QString& key) {
    // The keys are also the object names given to the controls in the build methods, and
    // fieldControl relies on both. A new setting needs its entry here, or its control cannot be
    // found by key.
    static const std::vector<std::pair<QString, int>> keys = {
        {QStringLiteral("merlegnev"), SettingsPages::pgDisplay},
        {QStringLiteral("leiras"), SettingsPages::pgDisplay},
        {QStringLiteral("bd"), SettingsPages::pgLine},
        {QStringLiteral("pr"), SettingsPages::pgLine},
        {QStringLiteral("tm"), SettingsPages::pgCharacters},
        {QStringLiteral("kr"), SettingsPages::pgCharacters},
        {QStringLiteral("le"), SettingsPages::pgCut},
        {QStringLiteral("lh"), SettingsPages::pgCut},
        {QStringLiteral("nm"), SettingsPages::pgCut},
        {QStringLiteral("bt"), SettingsPages::pgFont},
        {QStringLiteral("fe"), SettingsPages::pgBrightness},
        {QStringLiteral("tp"), SettingsPages::pgDecimalPoint},
        {QStringLiteral("au"), SettingsPages::pgBlanking},
        {QStringLiteral("hk"), SettingsPages::pgErrors},
        {QStringLiteral("ht"), SettingsPages::pgErrors},
        {QStringLiteral("ora"), SettingsPages::pgClock},
        {QStringLiteral("verziogroup"), SettingsPages::pgUpload},
        {QStringLiteral("Comport_up"), SettingsPages::pgUpload},
    };
    for (const auto& [name, page] : keys)
        if (name == key)
            return page;
    // An unknown key has no page; fieldControl turns this into a null pointer.
    return -1;
}

TMDLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QString& face,
                    int linkPixels) {
    auto* label = new TMDLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont normal(face);
    normal.setPixelSize(linkPixels);
    // The hover font is a copy with an underline added, so a link keeps its size when the mouse
    // passes over it.
    QFont hover = normal;
    hover.setUnderline(true);
    label->setLinkFontNormal(normal);
    label->setLinkFontHover(hover);
    label->setLinkColorNormal(Qt::blue);
    label->setLinkColorHover(Qt::red);
    label->setColor(Qt::white);
    label->setCaption(caption);
    return label;
}

// Measured with storedLength, not with the number of characters in the edit, so a line break uses
// up two.
constexpr int kDescriptionLimit = kLeirasMaxChars;

// Length of the description as the settings file stores it (line breaks as CR LF).
qsizetype storedLength(const QString& text) {
    // The edit holds a line break as one character and the file as two: "a\nb" has 3 characters
    // here and a stored length of 4.
    return text.size() + text.count(QLatin1Char('\n'));
}

} // namespace

SettingsPages::SettingsPages(const QString& labelFace, QWidget* parent)
    : QStackedWidget(parent), m_labelFace(labelFace) {
    setObjectName(QStringLiteral("page1"));
    // What the controls show before any settings are set: the model's defaults, the
    // character lists and the port without a selection.
    m_values = shownSettings(defaults());
    m_values.tm = m_values.kr = m_values.hk = -1;
    // No port list has been set at this point, so there is no port a name could refer to.
    m_values.Comport_up.clear();
    static const char* const names[pgCount] = {"TabSheet1",  "TabSheet6",  "TabSheet7",
                                               "TabSheet9",  "TabSheet10", "TabSheet11",
                                               "TabSheet12", "TabSheet13", "TabSheet14",
                                               "TabSheet3",  "TabSheet15", "TabSheet2"};
    // The empty holders give the pages their stack indexes from the start, so the stack can be
    // turned to a page that has no controls yet. The names follow the order of the page constants.
    for (int page = 0; page < pgCount; ++page) {
        m_holders[page] = new QWidget(this);
        m_holders[page]->setObjectName(QString::fromLatin1(names[page]));
        addWidget(m_holders[page]);
    }
    // A page is made before it is first shown (showPage), or, where the stack is turned to
    // it directly, as it turns.
    connect(this, &QStackedWidget::currentChanged, this, &SettingsPages::makePage);
    // Adding the first holder has already made it the current page, before the signal was
    // connected, so that page has to be built by a direct call. m_values must be filled by then,
    // because makePage shows it.
    makePage(currentIndex());
}

// Building first means the page does not appear empty. The turn then calls makePage a second time
// through currentChanged, which returns at once because the page is marked as made.
void SettingsPages::showPage(int page) {
    makePage(page);
    setCurrentIndex(page);
}

void SettingsPages::makePage(int page) {
    // The range check also covers the index -1 that the stack reports when it has no current page.
    if (page < 0 || page >= pgCount || m_made[page])
        return;
    // Marked before building, so that a request for the same page during the build returns here
    // instead of building it twice.
    m_made[page] = true;
    QWidget* holder = m_holders[page];
    using Builder = QWidget* (SettingsPages::*)(QWidget*);
    // Indexed by page number: the entries must stand in the order of the page constants, as the
    // holders' names do in the constructor.
    static constexpr Builder builders[pgCount] = {
        &SettingsPages::buildDisplayPage,       &SettingsPages::buildLinePage,
        &SettingsPages::buildCharactersPage,    &SettingsPages::buildCutPage,
        &SettingsPages::buildFontPage,          &SettingsPages::buildBrightnessPage,
        &SettingsPages::buildDecimalPointPage,  &SettingsPages::buildBlankingPage,
        &SettingsPages::buildErrorsPage,        &SettingsPages::buildClockPage,
        &SettingsPages::buildUploadPage,        &SettingsPages::buildInfoPage};
    (this->*builders[page])(holder);
    // The controls are filled before their edits are connected, so filling them writes nothing
    // back. Both calls also refresh the pages built earlier, whose settings controls have their
    // signals blocked meanwhile. connectEdits runs once per page thanks to m_made; a second run
    // would double the handlers.
    showValues();
    showPorts();
    connectEdits(page);
    // The size hints below follow the current page, so the surrounding layout has to ask for them
    // again once that page has its controls.
    updateGeometry();
    // A page made while it is on the screen shows its new controls at once.
    if (holder->isVisible()) {
        // Children made under a parent that is already visible start hidden; showing the holder
        // anew shows them with it.
        holder->hide();
        holder->show();
    }
}

// A stacked widget normally asks for room for its largest page. Taking the current page alone
// keeps the window from being held open by a page that is not on the screen.
QSize SettingsPages::sizeHint() const {
    const QWidget* shown = currentWidget();
    return shown ? shown->sizeHint() : QSize();
}

// Likewise for the lower limit: the window may shrink as far as the current page allows, even if
// another page would need more.
QSize SettingsPages::minimumSizeHint() const {
    const QWidget* shown = currentWidget();
    return shown ? shown->minimumSizeHint() : QSize();
}

// Builds the page when needed, so a valid key gives a control even if the user has not opened that
// page. For "ht" the errors page is made and then searched for the child named "ht". The page
// shown does not change.
QWidget* SettingsPages::fieldControl(const QString& key) {
    const int page = pageOfKey(key);
    if (page < 0)
        return nullptr;
    makePage(page);
    return m_holders[page]->findChild<QWidget*>(key);
}

// Unlike fieldControl this does not build the page: before the upload page exists the list is
// empty. A caller that changes the buttons' state has to ask again after the page is made.
QList<QWidget*> SettingsPages::sendButtons() const {
    if (!m_made[pgUpload])
        return {};
    return {m_FeltoltesButton, m_KijelzotesztButton};
}

// In this group of accessors the page constant must be the page whose build method sets the member
// passed beside it; moving a control to another page means changing both here and in pageOfKey.
QComboBox* SettingsPages::bd() { return made(pgLine, m_bd); }
QComboBox* SettingsPages::pr() { return made(pgLine, m_pr); }
QComboBox* SettingsPages::tm() { return made(pgCharacters, m_tm); }
QComboBox* SettingsPages::kr() { return made(pgCharacters, m_kr); }
QComboBox* SettingsPages::le() { return made(pgCut, m_le); }
QComboBox* SettingsPages::lh() { return made(pgCut, m_lh); }
QCheckBox* SettingsPages::nm() { return made(pgCut, m_nm); }
QComboBox* SettingsPages::bt() { return made(pgFont, m_bt); }
QComboBox* SettingsPages::fe() { return made(pgBrightness, m_fe); }
QComboBox* SettingsPages::tp() { return made(pgDecimalPoint, m_tp); }
QCheckBox* SettingsPages::au() { return made(pgBlanking, m_au); }
QComboBox* SettingsPages::hk() { return made(pgErrors, m_hk); }
QLineEdit* SettingsPages::ht() { return made(pgErrors, m_ht); }
RadioGroup* SettingsPages::ora() { return made(pgClock, m_ora); }
RadioGroup* SettingsPages::verziogroup() { return made(pgUpload, m_verziogroup); }
QLineEdit* SettingsPages::merlegnev() { return made(pgDisplay, m_merlegnev); }
QPlainTextEdit* SettingsPages::leiras() { return made(pgDisplay, m_leiras); }
QComboBox* SettingsPages::Comport_up() { return made(pgUpload, m_Comport_up); }
QPushButton* SettingsPages::alapbutton() { return made(pgDisplay, m_alapbutton); }
QPushButton* SettingsPages::ElemzesButton() { return made(pgLine, m_ElemzesButton); }
QPushButton* SettingsPages::Button1() { return made(pgCharacters, m_Button1); }
QToolButton* SettingsPages::megnyitbutton() { return made(pgDisplay, m_megnyitbutton); }
QToolButton* SettingsPages::mentbutton() { return made(pgDisplay, m_mentbutton); }
QPushButton* SettingsPages::KijelzotesztButton() { return made(pgUpload, m_KijelzotesztButton); }
QPushButton* SettingsPages::FeltoltesButton() { return made(pgUpload, m_FeltoltesButton); }
QWidget* SettingsPages::Panel3() { return made(pgUpload, m_Panel3); }
TMDLabel* SettingsPages::MDLabel1() { return made(pgInfo, m_MDLabel1); }
TMDLabel* SettingsPages::MDLabel2() { return made(pgInfo, m_MDLabel2); }
TMDLabel* SettingsPages::MDLabel3() { return made(pgUpload, m_MDLabel3); }
TMDLabel* SettingsPages::MDLabel4() { return made(pgInfo, m_MDLabel4); }
QPlainTextEdit* SettingsPages::Memo1() { return made(pgInfo, m_Memo1); }

QWidget* SettingsPages::buildDisplayPage(QWidget* page) {
    PageBuilder b(page);
    m_merlegnev = new Narrowable<QLineEdit>(360, b.page);
    m_merlegnev->setObjectName(QStringLiteral("merlegnev"));
    // The same limit as in shownSettings, so a loaded name is not cut a second time, differently
    // from m_values.
    m_merlegnev->setMaxLength(kMerlegnevMaxChars);
    b.row(tr("Mérleg elnevezése:"), m_merlegnev);

    m_leiras = new Narrowable<SolidFramed>(360, b.page);
    m_leiras->setObjectName(QStringLiteral("leiras"));
    m_leiras->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_leiras->setFixedHeight(120);
    // Tab and Shift+Tab move on to the next control as in every other field; a TAB character
    // never gets into the description by the keyboard.
    m_leiras->setTabChangesFocus(true);
    b.row(tr("Leírás:"), m_leiras, Qt::AlignTop);

    m_alapbutton = new QPushButton(tr("Alapértelmezett beállítások betöltése"), b.page);
    m_alapbutton->setObjectName(QStringLiteral("alapbutton"));
    b.grid->addWidget(m_alapbutton, b.grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
    // The stretch takes the spare height and so pushes the tool bar to the bottom of the page.
    b.outer->addStretch(1);

    // The flat tool bar: its buttons side by side, nothing drawn behind them (a QToolBar would
    // build its extension button, layout and style panel at start for the same look).
    auto* bar = new QWidget(b.page);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // The shared part of both buttons; adding them to the layout here makes the order of the calls
    // their order from left to right.
    auto makeToolButton = [&](const char* name, const QString& text, const QPixmap& picture) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setMinimumSize(64, 55);
        barLayout->addWidget(button);
        return button;
    };
    m_megnyitbutton = makeToolButton("megnyitbutton", tr("Megnyitás"), AppArtwork::openPicture());
    m_mentbutton = makeToolButton("mentbutton", tr("Mentés"), AppArtwork::savePicture());
    b.outer->addWidget(bar, 0, Qt::AlignLeft | Qt::AlignBottom);
    // The clicks are only passed on. Loading, saving and restoring the defaults are not done by
    // the page, which gets new values through setSettings.
    connect(m_alapbutton, &QPushButton::clicked, this, &SettingsPages::defaultsClicked);
    connect(m_megnyitbutton, &QToolButton::clicked, this, &SettingsPages::openClicked);
    connect(m_mentbutton, &QToolButton::clicked, this, &SettingsPages::saveClicked);
    return b.page;
}

QWidget* SettingsPages::buildLinePage(QWidget* page) {
    PageBuilder b(page);
    m_bd = listRow(b, tr("Baudrate:"), "bd", ListItems(ValueList::BaudRate));
    m_pr = listRow(b, tr("Formátum:"), "pr", ListItems(ValueList::FrameFormat));
    b.text(tr("A kijelző és a mérleg közötti kommunikáció tulajdonságainak beállítása. "
              "A mérleg kijelzőjében beállítottaknak megfelelően kell beállítani."));
    // text() returns the label it made, which allows it to be named in the same statement.
    b.text(tr("Rádiós adatkapcsolat esetén csak 9600, 8N1 lehet!"), true)
        ->setObjectName(QStringLiteral("RadioNote"));
    // Where the scale's settings are not known: listen to its line and fill the fields in.
    m_ElemzesButton = new QPushButton(tr("A mérleg vonalának elemzése..."), b.page);
    m_ElemzesButton->setObjectName(QStringLiteral("ElemzesButton"));
    b.outer->addWidget(m_ElemzesButton, 0, Qt::AlignLeft);
    connect(m_ElemzesButton, &QPushButton::clicked, this, &SettingsPages::analyseClicked);
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildCharactersPage(QWidget* page) {
    PageBuilder b(page);
    m_tm = makeList(b.page, "tm", characterItems());
    m_kr = makeList(b.page, "kr", characterItems());
    m_Button1 = new QPushButton(QStringLiteral(">"), b.page);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Button1->setFixedWidth(40);
    // ">" stands between the two lists, and the Tab key reaches it between them too.
    b.row(tr("Zárókarakter: "), m_tm);
    b.under(m_Button1);
    b.row(tr("Kötelező karakter:"), m_kr);
    // The tab order starts as the order of creation, tm, kr, Button1. These two calls turn it into
    // tm, Button1, kr, which matches the order on the page.
    setTabOrder(m_tm, m_Button1);
    setTabOrder(m_Button1, m_kr);
    connect(m_Button1, &QPushButton::clicked, this, &SettingsPages::copyTerminatorClicked);
    b.text(
        tr("A mérleg által küldött adat záró karaktere, illetve akkor tekinthető érvényesnek a "
           "kapott adat, ha tartalmazza az itt beállított karaktert. Általában megeggyezik a záró "
           "karakterrel."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildCutPage(QWidget* page) {
    PageBuilder b(page);
    m_le = listRow(b, tr("Levágás (elejéről):"), "le", ListItems(ValueList::CutCount));
    m_lh = listRow(b, tr("Levágás (hátulról):"), "lh", ListItems(ValueList::CutCount));
    m_nm = wrappingCheckBox(b, "nm", tr("0 maszkolás levágása (pl. 000123 -> 123)"));
    b.text(tr("A mérleg által küldött adat elejéről vagy végéről levágandó karakterek száma."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildFontPage(QWidget* page) {
    PageBuilder b(page);
    m_bt = listRow(b, tr("Betűtípus:"), "bt", ListItems(ValueList::Font));
    b.text(tr("A kijelzőn megjelenített betűtípus."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildBrightnessPage(QWidget* page) {
    PageBuilder b(page);
    m_fe = listRow(b, tr("Fényerő: "), "fe", ListItems(ValueList::Brightness));
    b.text(tr("A kijelző fényerejének automatikus, vagy kézi beállítása."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildDecimalPointPage(QWidget* page) {
    PageBuilder b(page);
    m_tp = listRow(b, tr("Tizedespont helye: "), "tp", ListItems(ValueList::DecimalPoint));
    b.text(tr("A kijelzőn megjelenítendő tizedespont helye."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildBlankingPage(QWidget* page) {
    PageBuilder b(page);
    // QCheckBox does not wrap its own text, and this caption is long, so the box with a separate
    // wrapping label is used.
    m_au = wrappingCheckBox(
        b, "au", tr("Automatikus kikapcsolás, ha nincs bejövő érvényes adat (5 másodperc)"));
    b.text(tr("A kijelző elsötétül ha nincs érvényes bejövő adat, vagy az utolsó érvényeset "
              "megjelenítve hagyja. Érvényes adat érkezésekor (pl a mérleg bekapcsolásakor) "
              "automatikusan folytatja a megjelenítést."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildErrorsPage(QWidget* page) {
    PageBuilder b(page);
    m_hk = makeList(b.page, "hk", characterItems());
    b.row(tr("Hibát jelző karakter:"), m_hk);
    m_ht = new Narrowable<QLineEdit>(kComboWidth, b.page);
    m_ht->setObjectName(QStringLiteral("ht"));
    m_ht->setMaxLength(kHtMaxChars);
    // The edit is the validator's parent and deletes it. shownSettings applies the same class to
    // loaded texts, so typed and loaded texts follow one rule.
    m_ht->setValidator(new ErrorTextValidator(m_ht));
    b.row(tr("Megjelenítendő szöveg:"), m_ht);
    b.text(tr(
        "Amennyiben az itt megadott karakter szerepel a kapott adatban, megjeleníti a szöveget."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildClockPage(QWidget* page) {
    PageBuilder b(page);
    b.text(tr("Óra (pontos idő) megjelenítése a kijelzőn"));
    m_ora = new RadioGroup(QString(), ListItems(ValueList::ClockMode), b.page);
    m_ora->setObjectName(QStringLiteral("ora"));
    // Added to `outer` rather than to the grid, because the grid lies above all texts and the
    // group belongs between the two.
    b.outer->addWidget(m_ora, 0, Qt::AlignLeft);
    b.text(tr("Az \"Automatikus kikapcsolás\" funkció felülbírálja az itt "
              "beállítottakat. A pontos időt egy másik programban lehet beállítani !"));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildUploadPage(QWidget* page) {
    PageBuilder b(page);
    // Starts empty; makePage fills it through showPorts when this method has returned.
    m_Comport_up = makeList(b.page, "Comport_up", {});
    b.row(tr("Soros port:"), m_Comport_up);

    m_verziogroup =
        new RadioGroup(tr(" Kijelző verzió "), ListItems(ValueList::DisplayVersion), b.page);
    m_verziogroup->setObjectName(QStringLiteral("verziogroup"));
    b.wide(m_verziogroup);

    auto* buttons = new QHBoxLayout;
    m_KijelzotesztButton = new QPushButton(tr("Kijelzőteszt"), b.page);
    m_KijelzotesztButton->setObjectName(QStringLiteral("KijelzotesztButton"));
    m_FeltoltesButton = new QPushButton(tr("Feltöltés [F9] !"), b.page);
    m_FeltoltesButton->setObjectName(QStringLiteral("FeltoltesButton"));
    for (QPushButton* button : {m_KijelzotesztButton, m_FeltoltesButton}) {
        button->setMinimumSize(160, 40);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    b.outer->addLayout(buttons);
    connect(m_FeltoltesButton, &QPushButton::clicked, this, &SettingsPages::uploadClicked);
    connect(m_KijelzotesztButton, &QPushButton::clicked, this, &SettingsPages::displayTestClicked);

    m_Panel3 = new QWidget(b.page);
    m_Panel3->setObjectName(QStringLiteral("Panel3"));
    // A child widget does not paint a background of its own unless told to. With this flag it
    // fills itself with the palette's window colour, set to white below to match the label's.
    m_Panel3->setAutoFillBackground(true);
    QPalette white = m_Panel3->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_Panel3->setPalette(white);
    // The panel grows and shrinks with the page's width; the label wraps to it and the
    // panel's height follows the label (at least its designed 97 pixels).
    m_Panel3->setMinimumSize(kNarrowWidth, 97);
    m_Panel3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_MDLabel3 = makeLabel(m_Panel3, "MDLabel3", UploadInstructionCaption(), m_labelFace, 11);
    m_MDLabel3->setAutoSizeWidth(false);
    m_MDLabel3->setAutoSizeHeight(true);
    m_MDLabel3->setCompressSpaces(false);
    m_MDLabel3->setMaxWidth(0);
    m_MDLabel3->setTabWidth(8);
    m_MDLabel3->setTextAlignment(Qt::AlignLeft);
    m_MDLabel3->move(0, 0);
    // Installed after the label exists, because eventFilter resizes the label on the panel's first
    // resize.
    m_Panel3->installEventFilter(this);
    // The second half of a loop: the panel's width goes to the label in eventFilter, and the
    // label's height comes back here. A label 60 high leaves the panel at 97, one of 130 makes it
    // 130. The resize this causes hands the label the size it already has, so the loop ends there.
    connect(m_MDLabel3, &TMDLabel::heightChanged, this,
            [this] { m_Panel3->setFixedHeight(qMax(97, m_MDLabel3->height())); });
    b.outer->addWidget(m_Panel3);
    b.outer->addStretch(1);
    return b.page;
}

// Laid out by hand instead of with PageBuilder, since this page has no labelled setting rows; the
// small grid at its end holds the version and support lines.
QWidget* SettingsPages::buildInfoPage(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    outer->setSpacing(10);

    m_MDLabel2 = makeLabel(page, "MDLabel2", PortListCaption(), m_labelFace, 13);
    m_MDLabel2->setAutoSizeWidth(true);
    m_MDLabel2->setAutoSizeHeight(true);
    outer->addWidget(m_MDLabel2, 0, Qt::AlignLeft);

    m_Memo1 = new SolidFramed(page);
    m_Memo1->setObjectName(QStringLiteral("Memo1"));
    m_Memo1->setReadOnly(true);
    // Grows and shrinks with the page's width; long lines wrap.
    m_Memo1->setMinimumSize(kNarrowWidth, 193);
    // Equal to the minimum height, so only the width follows the page; longer port lists scroll.
    m_Memo1->setMaximumHeight(193);
    m_Memo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    outer->addWidget(m_Memo1);

    m_MDLabel4 = makeLabel(page, "MDLabel4", InfoLinksCaption(), m_labelFace, 13);
    m_MDLabel4->setAutoSizeWidth(true);
    m_MDLabel4->setAutoSizeHeight(true);
    outer->addWidget(m_MDLabel4, 0, Qt::AlignLeft);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(new QLabel(tr("Programverzió:"), page), 0, 0);
    // QStringLiteral accepts nothing but a literal, so the build has to define LX40_VERSION as a
    // quoted string.
    auto* version = new QLabel(QStringLiteral(LX40_VERSION), page);
    version->setObjectName(QStringLiteral("VersionLabel"));
    grid->addWidget(version, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Terméktámogatás:"), page), 1, 0);
    m_MDLabel1 = makeLabel(page, "MDLabel1", SupportLinkCaption(SupportLinkText(supportAddress())),
                           m_labelFace, 11);
    m_MDLabel1->setAutoSizeWidth(true);
    m_MDLabel1->setAutoSizeHeight(true);
    grid->addWidget(m_MDLabel1, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The empty third column takes the spare width and keeps the values close to their captions.
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    connect(m_MDLabel2, &TMDLabel::linkClicked, this, &SettingsPages::portListLinkClicked);
    // The link's text is dropped; its index alone says which link was clicked, so the order of the
    // links in the caption matters to the receiver.
    connect(m_MDLabel4, &TMDLabel::linkClicked, this,
            [this](int index, const QString&) { emit infoLinkClicked(index); });
    connect(m_MDLabel1, &TMDLabel::linkClicked, this,
            [this](int index, const QString&) { emit supportLinkClicked(index); });
    return page;
}

bool SettingsPages::eventFilter(QObject* watched, QEvent* event) {
    // The instruction label follows its panel's width and lays itself out again.
    if (watched == m_Panel3 && event->type() == QEvent::Resize)
        m_MDLabel3->resize(m_Panel3->width(), m_MDLabel3->height());
    // The resize is observed, not consumed, so the panel still handles it itself.
    return QStackedWidget::eventFilter(watched, event);
}

DisplaySettings SettingsPages::settings() const {
    return m_values;
}

void SettingsPages::setSettings(const DisplaySettings& settings) {
    const std::string port = settings.Comport_up;
    m_values = shownSettings(settings);
    // A port found in neither list becomes no selection. With COM1 and COM3 listed, "com3" gives
    // index 1 and is stored in the list's spelling, "COM3"; "COM7" gives -1 and an empty name. The
    // port lists must therefore be set before the settings.
    const int index = portIndex(QString::fromStdString(port));
    m_values.Comport_up = portAt(index).toStdString();
    showValues();
    if (m_Comport_up) {
        // showValues leaves the port out, so its row is selected here. m_values already holds the
        // name, and the handler need not store it again.
        const QSignalBlocker block(m_Comport_up);
        m_Comport_up->setCurrentIndex(index);
    }
}

void SettingsPages::showValues() {
    const DisplaySettings& s = m_values;
    // Skips controls whose page is not built and silences the others during the update. Otherwise
    // the handlers from connectEdits would run on a load, and limitDescription could refuse a long
    // loaded description.
    const auto show = [](QWidget* control, const auto& update) {
        if (control) {
            const QSignalBlocker block(control);
            update();
        }
    };
    show(m_bd, [&] { showIndex(m_bd, s.bd); });
    show(m_pr, [&] { showIndex(m_pr, s.pr); });
    show(m_tm, [&] { showIndex(m_tm, s.tm); });
    show(m_kr, [&] { showIndex(m_kr, s.kr); });
    show(m_le, [&] { showIndex(m_le, s.le); });
    show(m_lh, [&] { showIndex(m_lh, s.lh); });
    show(m_nm, [&] { m_nm->setChecked(s.nm); });
    show(m_bt, [&] { showIndex(m_bt, s.bt); });
    show(m_fe, [&] { showIndex(m_fe, s.fe); });
    show(m_tp, [&] { showIndex(m_tp, s.tp); });
    show(m_au, [&] { m_au->setChecked(s.au); });
    show(m_hk, [&] { showIndex(m_hk, s.hk); });
    show(m_ht, [&] { m_ht->setText(fromUtf8(s.ht)); });
    // The blocker silences the group's itemIndexChanged but not the QButtonGroup inside it, so the
    // group still moves its tab stop to the newly checked item.
    show(m_ora, [&] { m_ora->setItemIndex(s.ora); });
    show(m_verziogroup, [&] { m_verziogroup->setItemIndex(s.verziogroup); });
    show(m_merlegnev, [&] { m_merlegnev->setText(fromUtf8(s.merlegnev)); });
    show(m_leiras, [&] {
        QString description = fromUtf8(s.leiras);
        description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // limitDescription does not run while signals are blocked, so the text a refused edit
        // falls back to has to be set here. It is kept with LF breaks, as the edit returns it.
        m_lastDescription = description;
        m_leiras->setPlainText(description);
    });
}

void SettingsPages::connectEdits(int page) {
    // These helpers take a pointer to the field, so one handler body serves the settings of the
    // same kind. An index of -1, no selection, is stored like any other.
    const auto index = [this](QComboBox* list, int DisplaySettings::*field) {
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, field](int chosen) { m_values.*field = chosen; });
    };
    const auto flag = [this](QCheckBox* box, bool DisplaySettings::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { m_values.*field = on; });
    };
    const auto text = [this](QLineEdit* edit, std::string DisplaySettings::*field) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& now) { m_values.*field = now.toStdString(); });
    };
    const auto radio = [this](RadioGroup* group, int DisplaySettings::*field) {
        // Going from item 0 to item 2 toggles two buttons, but RadioGroup emits for the one that
        // became checked, so the field is written once.
        connect(group, &RadioGroup::itemIndexChanged, this,
                [this, group, field] { m_values.*field = group->itemIndex(); });
    };
    switch (page) {
    case pgDisplay:
        text(m_merlegnev, &DisplaySettings::merlegnev);
        // The description has no plain text handler, because limitDescription must first decide
        // whether the edit is accepted before storing it.
        connect(m_leiras, &QPlainTextEdit::textChanged, this, &SettingsPages::limitDescription);
        break;
    case pgLine:
        index(m_bd, &DisplaySettings::bd);
        index(m_pr, &DisplaySettings::pr);
        break;
    case pgCharacters:
        index(m_tm, &DisplaySettings::tm);
        index(m_kr, &DisplaySettings::kr);
        break;
    case pgCut:
        index(m_le, &DisplaySettings::le);
        index(m_lh, &DisplaySettings::lh);
        flag(m_nm, &DisplaySettings::nm);
        break;
    case pgFont:
        index(m_bt, &DisplaySettings::bt);
        break;
    case pgBrightness:
        index(m_fe, &DisplaySettings::fe);
        break;
    case pgDecimalPoint:
        index(m_tp, &DisplaySettings::tp);
        break;
    case pgBlanking:
        flag(m_au, &DisplaySettings::au);
        break;
    case pgErrors:
        index(m_hk, &DisplaySettings::hk);
        text(m_ht, &DisplaySettings::ht);
        break;
    case pgClock:
        radio(m_ora, &DisplaySettings::ora);
        break;
    case pgUpload:
        radio(m_verziogroup, &DisplaySettings::verziogroup);
        // The name is stored, not the row, since the same row can mean another port after the
        // lists change.
        connect(m_Comport_up, &QComboBox::currentIndexChanged, this,
                [this](int chosen) { m_values.Comport_up = portAt(chosen).toStdString(); });
        break;
    // The Info page holds no setting.
    default:
        break;
    }
}

void SettingsPages::limitDescription() {
    const QString text = m_leiras->toPlainText();
    const qsizetype length = storedLength(text);
    // Both conditions are needed. If a loaded text is 50 over the limit, deleting a character
    // leaves it 49 over but shorter than before, which is accepted; typing one makes it 51 over
    // and longer, which is refused.
    if (length > kDescriptionLimit && length > storedLength(m_lastDescription)) {
        // Refuse the edit that went past the limit; a longer loaded text may still shrink.
        QTextCursor cursor = m_leiras->textCursor();
        // Moves the cursor back by what the edit added: after pasting 20 characters at position 5
        // it stands at 25, and 25 - 20 gives 5 again. When a selection was replaced the result can
        // fall outside the old text, hence the bound below.
        const int position =
            cursor.position() - static_cast<int>(text.size() - m_lastDescription.size());
        // Without the blocker, setPlainText would emit textChanged and enter this method again.
        const QSignalBlocker block(m_leiras);
        m_leiras->setPlainText(m_lastDescription);
        // setPlainText puts the cursor at the start, so a fresh one is fetched and moved back to
        // where the user was.
        cursor = m_leiras->textCursor();
        cursor.setPosition(qBound(0, position, static_cast<int>(m_lastDescription.size())));
        m_leiras->setTextCursor(cursor);
        return;
    }
    // The accepted text becomes the one the next refused edit returns to.
    m_lastDescription = text;
    QString stored = text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_values.leiras = stored.toStdString();
}

namespace {
// Item data of a port the list shows although this PC lacks it: the port's name.
constexpr int kMissingPortRole = Qt::UserRole + 1;
} // namespace

// One index runs over both lists, the present ports first. With COM1 and COM3 present and COM7
// missing, 1 gives COM3, 2 gives COM7, and -1 or 3 gives an empty name. showPortList adds its rows
// in the same order, so a row of the list can be passed here directly.
QString SettingsPages::portAt(int index) const {
    if (index < 0)
        return {};
    if (index < m_ports.size())
        return m_ports[index].name;
    return index - m_ports.size() < m_missingPorts.size() ? m_missingPorts[index - m_ports.size()]
                                                          : QString();
}

// The reverse of portAt, without regard to case. Present ports are searched first, so a name in
// both lists counts as present. An empty name means no selection and gives -1.
int SettingsPages::portIndex(const QString& name) const {
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_ports.size() + m_missingPorts.size(); ++i)
        if (portAt(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Adds the name unless one of the lists has it, so repeated calls make no duplicates, then selects
// it and fills the controls again. For a port that is present this is a plain selection.
void SettingsPages::showMissingPort(const QString& name) {
    if (portIndex(name) < 0)
        m_missingPorts << name;
    m_values.Comport_up = portAt(portIndex(name)).toStdString();
    showPorts();
}

bool SettingsPages::selectedPortMissing() const {
    // Missing ports start at index m_ports.size(): with two ports present, index 2 is the first
    // missing one. No selection gives -1 and so counts as not missing.
    return portIndex(selectedPort()) >= m_ports.size();
}

// Replaces the lists and, with them, the selection: missing ports are forgotten and the last port
// is chosen, COM3 for COM1 and COM3, or none when the list is empty. A caller that wants to keep
// the former port has to select it again afterwards.
void SettingsPages::setPortLists(const QList<ListedPort>& ports) {
    m_ports = ports;
    m_missingPorts.clear();
    m_values.Comport_up = ports.isEmpty() ? std::string() : ports.last().name.toStdString();
    showPorts();
}

void SettingsPages::showPortList(QComboBox* list) const {
    // clear() and the first addItem both change the current row. Unblocked, the upload page's
    // handler would overwrite m_values.Comport_up with those passing rows before the last line
    // reads it to restore the selection.
    const QSignalBlocker block(list);
    list->clear();
    for (const ListedPort& port : m_ports) {
        list->addItem(port.name); // the name stays the port's name
        if (port.console)
            list->setItemData(list->count() - 1, ConsoleMark(), Qt::ToolTipRole);
    }
    for (const QString& name : m_missingPorts) {
        list->addItem(tr("%1 (nincs ebben a gépben)").arg(name));
        // The visible text carries a translated remark, so the bare name is kept beside it for
        // listedPortName.
        list->setItemData(list->count() - 1, name, kMissingPortRole);
    }
    list->setCurrentIndex(portIndex(selectedPort()));
}

// Reads the name from the list itself: a row shown as "COM7 (nincs ebben a gépben)" gives "COM7"
// from its item data, an ordinary row its text. A row out of range gives an empty name.
QString SettingsPages::listedPortName(const QComboBox* list, int index) {
    if (index < 0 || index >= list->count())
        return {};
    const QVariant missing = list->itemData(index, kMissingPortRole);
    return missing.isValid() ? missing.toString() : list->itemText(index);
}

bool SettingsPages::listedPortMissing(const QComboBox* list, int index) {
    // The presence of the item data is the mark; showPortList sets it on missing ports alone.
    return index >= 0 && index < list->count() && list->itemData(index, kMissingPortRole).isValid();
}

void SettingsPages::showPorts() {
    if (m_Comport_up)
        showPortList(m_Comport_up);
    // The port list and the memo are on different pages, so either can exist without the other.
    if (!m_Memo1)
        return;
    QStringList lines;
    // Missing ports are left out here: the Info page lists what this PC has.
    for (const ListedPort& port : m_ports)
        lines << port.line;
    m_Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList SettingsPages::portNames() const {
    QStringList names;
    for (const ListedPort& port : m_ports)
        names << port.name;
    return names;
}

// Taken from m_values, not from the list, so it is right before the upload page is built.
QString SettingsPages::selectedPort() const {
    return QString::fromStdString(m_values.Comport_up);
}

} // namespace lx40
