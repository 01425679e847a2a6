#include "settingsapp/SettingsPages.h"

#include "gui/LabelCaptions.h"
#include "gui/SystemReasons.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "settings/ValueLists.h"
#include "settingsapp/AppArtwork.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace lx40 {

namespace {

constexpr int kComboWidth = 260;  // a list's width where the page has room
constexpr int kNarrowWidth = 150; // the least a list or an edit shrinks to
constexpr int kPageMargin = 16;

// A value list's items as the controls show them, in the installed language.
QStringList toQt(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
        list << ListText(item);
    return list;
}

// A control that asks for `widest` pixels and narrows with the page down to kNarrowWidth.
template <class Base> class Narrowable : public Base {
public:
    Narrowable(int widest, QWidget* parent) : Base(parent), m_widest(widest) {
        this->setMinimumWidth(kNarrowWidth);
        this->setMaximumWidth(widest);
        this->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(m_widest, Base::sizeHint().height()); }

private:
    int m_widest;
};

} // namespace

QString closingMarkKeptOnLine(const QString& text) {
    // A no-break space joins the closing "!" or "?" written after a blank to the word before
    // it, so that wrapping never leaves the mark alone on a line.
    if (text.size() >= 2 && (text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'))) &&
        text[text.size() - 2] == QLatin1Char(' ')) {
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
    QWidget* page;
    QVBoxLayout* outer;
    QGridLayout* grid;

    explicit PageBuilder(const char* name) {
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        outer = new QVBoxLayout(page);
        outer->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
        outer->setSpacing(12);
        grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        grid->setColumnStretch(1, 1);
        outer->addLayout(grid);
    }

    void row(const QString& label, QWidget* control, Qt::Alignment along = Qt::AlignVCenter) {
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

    void wide(QWidget* control) { grid->addWidget(control, grid->rowCount(), 0, 1, 2); }

    QLabel* text(const QString& text, bool bold = false) {
        auto* label = new QLabel(closingMarkKeptOnLine(text), page);
        label->setWordWrap(true);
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
    box->setAccessibleName(caption);
    auto* label = new CheckBoxCaption(caption, box, row);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    layout->addWidget(box, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    b.wide(row);
    return box;
}

// A frame line drawn as a filled border, so that it shows at every scale factor.
void solidFrame(QPlainTextEdit* edit) {
    edit->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgb(160, 160, 160); }"));
}

QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new Narrowable<QComboBox>(kComboWidth, parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->addItems(items);
    // Long items do not widen the list; its popup shows them whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->setMaxVisibleItems(20);
    return combo;
}

// A labelled row holding a new drop-down list with item `chosen` selected.
QComboBox* listRow(PageBuilder& b, const QString& label, const char* name, const QStringList& items,
                   int chosen) {
    QComboBox* combo = makeList(b.page, name, items);
    combo->setCurrentIndex(chosen);
    b.row(label, combo);
    return combo;
}

void showIndex(QComboBox* combo, int index) {
    combo->setCurrentIndex(dropDownIndex(index, combo->count()));
}

TMDLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QString& face,
                    int linkPixels) {
    auto* label = new TMDLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont normal(face);
    normal.setPixelSize(linkPixels);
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

constexpr int kDescriptionLimit = kLeirasMaxChars;

// Length of the description as the settings file stores it (line breaks as CR LF).
qsizetype storedLength(const QString& text) {
    return text.size() + text.count(QLatin1Char('\n'));
}

} // namespace

SettingsPages::SettingsPages(const QString& labelFace, QWidget* parent)
    : QStackedWidget(parent), m_labelFace(labelFace) {
    setObjectName(QStringLiteral("page1"));
    addWidget(buildDisplayPage());
    addWidget(buildLinePage());
    addWidget(buildCharactersPage());
    addWidget(buildCutPage());
    addWidget(buildFontPage());
    addWidget(buildBrightnessPage());
    addWidget(buildDecimalPointPage());
    addWidget(buildBlankingPage());
    addWidget(buildErrorsPage());
    addWidget(buildClockPage());
    addWidget(buildUploadPage());
    addWidget(buildInfoPage());
}

QWidget* SettingsPages::buildDisplayPage() {
    PageBuilder b("TabSheet1");
    m_merlegnev = new Narrowable<QLineEdit>(360, b.page);
    m_merlegnev->setText(fromUtf8(defaults().merlegnev));
    m_merlegnev->setObjectName(QStringLiteral("merlegnev"));
    m_merlegnev->setMaxLength(kMerlegnevMaxChars);
    b.row(tr("Mérleg elnevezése:"), m_merlegnev);

    m_leiras = new Narrowable<QPlainTextEdit>(360, b.page);
    m_leiras->setObjectName(QStringLiteral("leiras"));
    m_leiras->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_leiras->setFixedHeight(120);
    // Tab and Shift+Tab move on to the next control as in every other field; a TAB character
    // never gets into the description by the keyboard.
    m_leiras->setTabChangesFocus(true);
    solidFrame(m_leiras);
    b.row(tr("Leírás:"), m_leiras, Qt::AlignTop);
    connect(m_leiras, &QPlainTextEdit::textChanged, this, &SettingsPages::limitDescription);

    m_alapbutton = new QPushButton(tr("Alapértelmezett beállítások betöltése"), b.page);
    m_alapbutton->setObjectName(QStringLiteral("alapbutton"));
    b.grid->addWidget(m_alapbutton, b.grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
    b.outer->addStretch(1);

    auto* bar = new QToolBar(b.page);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    bar->setFloatable(false);
    auto makeToolButton = [&](const char* name, const QString& text, const QPixmap& picture) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setMinimumSize(64, 55);
        bar->addWidget(button);
        return button;
    };
    m_megnyitbutton = makeToolButton("megnyitbutton", tr("Megnyitás"), AppArtwork::openPicture());
    m_mentbutton = makeToolButton("mentbutton", tr("Mentés"), AppArtwork::savePicture());
    b.outer->addWidget(bar, 0, Qt::AlignLeft | Qt::AlignBottom);
    return b.page;
}

QWidget* SettingsPages::buildLinePage() {
    PageBuilder b("TabSheet6");
    m_bd = listRow(b, tr("Baudrate:"), "bd", toQt(baudRates()), defaults().bd);
    m_pr = listRow(b, tr("Formátum:"), "pr", toQt(frameFormats()), defaults().pr);
    b.text(tr("A kijelző és a mérleg közötti kommunikáció tulajdonságainak beállítása. "
              "A mérleg kijelzőjében beállítottaknak megfelelően kell beállítani."));
    b.text(tr("Rádiós adatkapcsolat esetén csak 9600, 8N1 lehet!"), true)
        ->setObjectName(QStringLiteral("RadioNote"));
    // Where the scale's settings are not known: listen to its line and fill the fields in.
    m_ElemzesButton = new QPushButton(tr("A mérleg vonalának elemzése..."), b.page);
    m_ElemzesButton->setObjectName(QStringLiteral("ElemzesButton"));
    b.outer->addWidget(m_ElemzesButton, 0, Qt::AlignLeft);
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildCharactersPage() {
    PageBuilder b("TabSheet7");
    m_tm = makeList(b.page, "tm", {});
    m_kr = makeList(b.page, "kr", {});
    m_Button1 = new QPushButton(QStringLiteral(">"), b.page);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Button1->setFixedWidth(40);
    // ">" stands between the two lists, and the Tab key reaches it between them too.
    b.row(tr("Zárókarakter: "), m_tm);
    b.under(m_Button1);
    b.row(tr("Kötelező karakter:"), m_kr);
    setTabOrder(m_tm, m_Button1);
    setTabOrder(m_Button1, m_kr);
    b.text(
        tr("A mérleg által küldött adat záró karaktere, illetve akkor tekinthető érvényesnek a "
           "kapott adat, ha tartalmazza az itt beállított karaktert. Általában megeggyezik a záró "
           "karakterrel."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildCutPage() {
    PageBuilder b("TabSheet9");
    m_le = listRow(b, tr("Levágás (elejéről):"), "le", toQt(cutCounts()), defaults().le);
    m_lh = listRow(b, tr("Levágás (hátulról):"), "lh", toQt(cutCounts()), defaults().lh);
    m_nm = wrappingCheckBox(b, "nm", tr("0 maszkolás levágása (pl. 000123 -> 123)"));
    m_nm->setChecked(defaults().nm);
    b.text(tr("A mérleg által küldött adat elejéről vagy végéről levágandó karakterek száma."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildFontPage() {
    PageBuilder b("TabSheet10");
    m_bt = listRow(b, tr("Betűtípus:"), "bt", toQt(fonts()), defaults().bt);
    b.text(tr("A kijelzőn megjelenített betűtípus."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildBrightnessPage() {
    PageBuilder b("TabSheet11");
    m_fe = listRow(b, tr("Fényerő: "), "fe", toQt(brightness()), defaults().fe);
    b.text(tr("A kijelző fényerejének automatikus, vagy kézi beállítása."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildDecimalPointPage() {
    PageBuilder b("TabSheet12");
    m_tp = listRow(b, tr("Tizedespont helye: "), "tp", toQt(decimalPoints()), defaults().tp);
    b.text(tr("A kijelzőn megjelenítendő tizedespont helye."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildBlankingPage() {
    PageBuilder b("TabSheet13");
    m_au = wrappingCheckBox(
        b, "au", tr("Automatikus kikapcsolás, ha nincs bejövő érvényes adat (5 másodperc)"));
    m_au->setChecked(defaults().au);
    b.text(tr("A kijelző elsötétül ha nincs érvényes bejövő adat, vagy az utolsó érvényeset "
              "megjelenítve hagyja. Érvényes adat érkezésekor (pl a mérleg bekapcsolásakor) "
              "automatikusan folytatja a megjelenítést."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildErrorsPage() {
    PageBuilder b("TabSheet14");
    m_hk = makeList(b.page, "hk", {});
    b.row(tr("Hibát jelző karakter:"), m_hk);
    m_ht = new Narrowable<QLineEdit>(kComboWidth, b.page);
    m_ht->setText(fromUtf8(defaults().ht));
    m_ht->setObjectName(QStringLiteral("ht"));
    m_ht->setMaxLength(kHtMaxChars);
    m_ht->setValidator(new ErrorTextValidator(m_ht));
    b.row(tr("Megjelenítendő szöveg:"), m_ht);
    b.text(tr(
        "Amennyiben az itt megadott karakter szerepel a kapott adatban, megjeleníti a szöveget."));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildClockPage() {
    PageBuilder b("TabSheet3");
    b.text(tr("Óra (pontos idő) megjelenítése a kijelzőn"));
    m_ora = new RadioGroup(QString(), toQt(clockModes()), b.page);
    m_ora->setObjectName(QStringLiteral("ora"));
    m_ora->setItemIndex(defaults().ora);
    b.outer->addWidget(m_ora, 0, Qt::AlignLeft);
    b.text(tr("Az \"Automatikus kikapcsolás\" funkció felülbírálja az itt "
              "beállítottakat. A pontos időt egy másik programban lehet beállítani !"));
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildUploadPage() {
    PageBuilder b("TabSheet15");
    m_Comport_up = makeList(b.page, "Comport_up", {});
    b.row(tr("Soros port:"), m_Comport_up);

    m_verziogroup = new RadioGroup(tr(" Kijelző verzió "), toQt(displayVersions()), b.page);
    m_verziogroup->setObjectName(QStringLiteral("verziogroup"));
    m_verziogroup->setItemIndex(defaults().verziogroup);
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

    m_Panel3 = new QWidget(b.page);
    m_Panel3->setObjectName(QStringLiteral("Panel3"));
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
    m_Panel3->installEventFilter(this);
    connect(m_MDLabel3, &TMDLabel::heightChanged, this,
            [this] { m_Panel3->setFixedHeight(qMax(97, m_MDLabel3->height())); });
    b.outer->addWidget(m_Panel3);
    b.outer->addStretch(1);
    return b.page;
}

QWidget* SettingsPages::buildInfoPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    outer->setSpacing(10);

    m_MDLabel2 = makeLabel(page, "MDLabel2", PortListCaption(), m_labelFace, 13);
    m_MDLabel2->setAutoSizeWidth(true);
    m_MDLabel2->setAutoSizeHeight(true);
    outer->addWidget(m_MDLabel2, 0, Qt::AlignLeft);

    m_Memo1 = new QPlainTextEdit(page);
    m_Memo1->setObjectName(QStringLiteral("Memo1"));
    m_Memo1->setReadOnly(true);
    // Grows and shrinks with the page's width; long lines wrap.
    m_Memo1->setMinimumSize(kNarrowWidth, 193);
    m_Memo1->setMaximumHeight(193);
    m_Memo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    solidFrame(m_Memo1);
    outer->addWidget(m_Memo1);

    m_MDLabel4 = makeLabel(page, "MDLabel4", InfoLinksCaption(), m_labelFace, 13);
    m_MDLabel4->setAutoSizeWidth(true);
    m_MDLabel4->setAutoSizeHeight(true);
    outer->addWidget(m_MDLabel4, 0, Qt::AlignLeft);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(new QLabel(tr("Programverzió:"), page), 0, 0);
    auto* version = new QLabel(QStringLiteral(LX40_VERSION), page);
    version->setObjectName(QStringLiteral("VersionLabel"));
    grid->addWidget(version, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Terméktámogatás:"), page), 1, 0);
    m_MDLabel1 = makeLabel(page, "MDLabel1", SupportLinkCaption(SupportLinkText(supportAddress())),
                           m_labelFace, 11);
    m_MDLabel1->setAutoSizeWidth(true);
    m_MDLabel1->setAutoSizeHeight(true);
    grid->addWidget(m_MDLabel1, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    return page;
}

bool SettingsPages::eventFilter(QObject* watched, QEvent* event) {
    // The instruction label follows its panel's width and lays itself out again.
    if (watched == m_Panel3 && event->type() == QEvent::Resize)
        m_MDLabel3->resize(m_Panel3->width(), m_MDLabel3->height());
    return QStackedWidget::eventFilter(watched, event);
}

void SettingsPages::limitDescription() {
    const QString text = m_leiras->toPlainText();
    const qsizetype length = storedLength(text);
    if (length > kDescriptionLimit && length > storedLength(m_lastDescription)) {
        // Refuse the edit that went past the limit; a longer loaded text may still shrink.
        QTextCursor cursor = m_leiras->textCursor();
        const int position =
            cursor.position() - static_cast<int>(text.size() - m_lastDescription.size());
        const QSignalBlocker block(m_leiras);
        m_leiras->setPlainText(m_lastDescription);
        cursor = m_leiras->textCursor();
        cursor.setPosition(qBound(0, position, static_cast<int>(m_lastDescription.size())));
        m_leiras->setTextCursor(cursor);
        return;
    }
    m_lastDescription = text;
}

void SettingsPages::fillCharacterLists() {
    const QStringList characters = toQt(characterList());
    {
        const QSignalBlocker block(m_tm);
        m_tm->setUpdatesEnabled(false);
        m_tm->clear();
        m_tm->addItems(characters);
        m_tm->setCurrentIndex(-1);
        m_tm->setUpdatesEnabled(true);
    }
    for (QComboBox* copy : {m_kr, m_hk}) {
        const QSignalBlocker block(copy);
        copy->clear();
        for (int i = 0; i < m_tm->count(); ++i)
            copy->addItem(m_tm->itemText(i));
        copy->setCurrentIndex(-1);
    }
}

DisplaySettings SettingsPages::settings() const {
    DisplaySettings s;
    s.bd = m_bd->currentIndex();
    s.pr = m_pr->currentIndex();
    s.tm = m_tm->currentIndex();
    s.kr = m_kr->currentIndex();
    s.le = m_le->currentIndex();
    s.lh = m_lh->currentIndex();
    s.nm = m_nm->isChecked();
    s.bt = m_bt->currentIndex();
    s.fe = m_fe->currentIndex();
    s.tp = m_tp->currentIndex();
    s.au = m_au->isChecked();
    s.hk = m_hk->currentIndex();
    s.ht = m_ht->text().toStdString();
    s.ora = m_ora->itemIndex();
    s.verziogroup = m_verziogroup->itemIndex();
    s.merlegnev = m_merlegnev->text().toStdString();
    QString description = m_leiras->toPlainText();
    description.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    s.leiras = description.toStdString();
    s.Comport_up = selectedPort().toStdString();
    return s;
}

void SettingsPages::setSettings(const DisplaySettings& s) {
    showIndex(m_bd, s.bd);
    showIndex(m_pr, s.pr);
    showIndex(m_tm, s.tm);
    showIndex(m_kr, s.kr);
    showIndex(m_le, s.le);
    showIndex(m_lh, s.lh);
    m_nm->setChecked(s.nm);
    showIndex(m_bt, s.bt);
    showIndex(m_fe, s.fe);
    showIndex(m_tp, s.tp);
    m_au->setChecked(s.au);
    showIndex(m_hk, s.hk);
    m_ht->setText(fromUtf8(s.ht));
    m_ora->setItemIndex(s.ora);
    m_verziogroup->setItemIndex(s.verziogroup);
    m_merlegnev->setText(fromUtf8(s.merlegnev));
    QString description = fromUtf8(s.leiras);
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lastDescription = description;
    {
        const QSignalBlocker block(m_leiras);
        m_leiras->setPlainText(description);
    }
    m_Comport_up->setCurrentIndex(portIndex(fromUtf8(s.Comport_up)));
}

namespace {
// Item data of a port the list shows although this PC lacks it: the port's name.
constexpr int kMissingPortRole = Qt::UserRole + 1;
} // namespace

QString SettingsPages::portName(int index) const {
    const QVariant missing = m_Comport_up->itemData(index, kMissingPortRole);
    return missing.isValid() ? missing.toString() : m_Comport_up->itemText(index);
}

int SettingsPages::portIndex(const QString& name) const {
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_Comport_up->count(); ++i)
        if (portName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SettingsPages::showMissingPort(const QString& name) {
    int index = portIndex(name);
    if (index < 0) {
        m_Comport_up->addItem(tr("%1 (nincs ebben a gépben)").arg(name));
        index = m_Comport_up->count() - 1;
        m_Comport_up->setItemData(index, name, kMissingPortRole);
    }
    m_Comport_up->setCurrentIndex(index);
}

bool SettingsPages::selectedPortMissing() const {
    const int index = m_Comport_up->currentIndex();
    return index >= 0 && m_Comport_up->itemData(index, kMissingPortRole).isValid();
}

void SettingsPages::setPortLists(const QStringList& plainNames, const QStringList& namedLines) {
    m_Comport_up->clear();
    m_Comport_up->addItems(plainNames);
    for (int i = 0; i < m_Comport_up->count(); ++i) // the name stays the port's name
        if (IsConsolePortName(m_Comport_up->itemText(i)))
            m_Comport_up->setItemData(i, ConsoleMark(), Qt::ToolTipRole);
    m_Comport_up->setCurrentIndex(static_cast<int>(plainNames.size()) - 1);
    m_Memo1->setPlainText(namedLines.join(QLatin1Char('\n')));
}

QStringList SettingsPages::portNames() const {
    QStringList names;
    for (int i = 0; i < m_Comport_up->count(); ++i)
        if (!m_Comport_up->itemData(i, kMissingPortRole).isValid())
            names << m_Comport_up->itemText(i);
    return names;
}

QString SettingsPages::selectedPort() const {
    const int index = m_Comport_up->currentIndex();
    return index >= 0 ? portName(index) : QString();
}

} // namespace lx40
