// SettingsPages (`page1`): the twelve pages of the settings window with every setting control,
// its value list, labels and explanatory texts, in tree order. It owns the one copy of the
// settings (a DisplaySettings, the model's defaults until others are set) and of the port
// lists; the controls only show them and write every edit back. A page's widgets are made when
// it is first shown (or a control of it is asked for), so settings() and setSettings() work
// alike for pages never shown; the stack's size is that of the page shown, never of hidden ones.
// GUI thread only; converting cannot fail (indexes outside a list show as no selection).
#pragma once

#include "settings/DisplaySettings.h"
#include "settingsapp/PortLists.h"

#include <QStackedWidget>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TMDLabel;

namespace lx40 {

class RadioGroup;

// `text` as a page shows it: a closing "!" or "?" written after a blank is joined to the word
// before it by a no-break space, so that it never stands alone on a line. Other texts unchanged.
QString closingMarkKeptOnLine(const QString& text);

class SettingsPages : public QStackedWidget {
    Q_OBJECT
public:
    enum Page {
        pgDisplay = 0,
        pgLine,
        pgCharacters,
        pgCut,
        pgFont,
        pgBrightness,
        pgDecimalPoint,
        pgBlanking,
        pgErrors,
        pgClock,
        pgUpload,
        pgInfo,
        pgCount
    };

    // `labelFace` is the font face of the rich-text labels' links.
    explicit SettingsPages(const QString& labelFace, QWidget* parent = nullptr);

    // The settings as the controls show them (also those of pages not made yet).
    DisplaySettings settings() const;
    // Shows `settings`, each value as its control shows it (an index outside its list as no
    // selection, a text cut to its edit's limit).
    void setSettings(const DisplaySettings& settings);

    // The upload port list (the ports' names, the console's marked) and the Info page's memo
    // (their lines). The port list selects its last item, none when it is empty.
    void setPortLists(const QList<ListedPort>& ports);
    // The port names the upload list offers (this PC's ports).
    QStringList portNames() const;
    // The name of the upload port's selection, empty when none.
    QString selectedPort() const;
    // Selects `name`, a port this PC lacks (a settings file's from another PC), shown as
    // "COM7 (nincs ebben a gépben)"; its name stays the selection's and the file's. The next
    // refill of the port lists drops it.
    void showMissingPort(const QString& name);
    // The selection is such a port: nothing can be sent to it.
    bool selectedPortMissing() const;
    // Fills `list` with the upload port list as the Upload page shows it (console marks, ports
    // this PC lacks marked, the item data of each its port name) and selects its selection.
    void showPortList(QComboBox* list) const;
    // The port name of `list`'s item `index` as showPortList filled it, empty for none.
    static QString listedPortName(const QComboBox* list, int index);
    // That item is a port this PC lacks.
    static bool listedPortMissing(const QComboBox* list, int index);

    // The page has been made.
    bool pageMade(Page page) const { return m_made[page]; }
    // The control of settings key `key` ("bd", "ht", ...), its page made; null for none.
    QWidget* fieldControl(const QString& key);
    // The send buttons of the pages made (those a running send disables).
    QList<QWidget*> sendButtons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The controls, each made with its page at the first ask.
    QComboBox* bd();
    QComboBox* pr();
    QComboBox* tm();
    QComboBox* kr();
    QComboBox* le();
    QComboBox* lh();
    QCheckBox* nm();
    QComboBox* bt();
    QComboBox* fe();
    QComboBox* tp();
    QCheckBox* au();
    QComboBox* hk();
    QLineEdit* ht();
    RadioGroup* ora();
    RadioGroup* verziogroup();
    QLineEdit* merlegnev();
    QPlainTextEdit* leiras();
    QComboBox* Comport_up();
    QPushButton* alapbutton();
    QPushButton* ElemzesButton(); // the scale line's analyser, on "Adatkapcsolat"
    QPushButton* Button1();
    QToolButton* megnyitbutton();
    QToolButton* mentbutton();
    QPushButton* KijelzotesztButton();
    QPushButton* FeltoltesButton();
    QWidget* Panel3();
    TMDLabel* MDLabel1();
    TMDLabel* MDLabel2();
    TMDLabel* MDLabel3();
    TMDLabel* MDLabel4();
    QPlainTextEdit* Memo1();

public slots:
    // Makes page `page` where it is not made yet and shows it.
    void showPage(int page);

signals:
    // The pages' buttons and links, whichever page they are on.
    void uploadClicked();
    void displayTestClicked();
    void defaultsClicked();
    void copyTerminatorClicked();
    void analyseClicked();
    void openClicked();
    void saveClicked();
    void portListLinkClicked();
    void infoLinkClicked(int linkIndex);
    void supportLinkClicked(int linkIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes page `page` where it is not made yet.
    void makePage(int page);
    QWidget* buildDisplayPage(QWidget* holder);
    QWidget* buildLinePage(QWidget* holder);
    QWidget* buildCharactersPage(QWidget* holder);
    QWidget* buildCutPage(QWidget* holder);
    QWidget* buildFontPage(QWidget* holder);
    QWidget* buildBrightnessPage(QWidget* holder);
    QWidget* buildDecimalPointPage(QWidget* holder);
    QWidget* buildBlankingPage(QWidget* holder);
    QWidget* buildErrorsPage(QWidget* holder);
    QWidget* buildClockPage(QWidget* holder);
    QWidget* buildUploadPage(QWidget* holder);
    QWidget* buildInfoPage(QWidget* holder);
    // The controls of the pages made show the settings and the port lists.
    void showValues();
    void showPorts();
    // Every control writes its edits into m_values.
    void connectEdits(int page);
    void limitDescription();
    // The item of port `name` (any case) among the listed ports and the missing ones, -1 for
    // none; the listed ports come first.
    int portIndex(const QString& name) const;
    QString portAt(int index) const;
    template <class T> T* made(Page page, T* const& control) {
        makePage(page);
        return control;
    }

    QString m_labelFace;
    DisplaySettings m_values;     // the one copy of the settings the pages show
    QList<ListedPort> m_ports;    // this PC's ports: the upload list, the Info page's memo
    QStringList m_missingPorts;   // settings files' ports this PC lacks, listed after them
    QString m_lastDescription;    // the description as it was before the last edit
    std::array<QWidget*, pgCount> m_holders{};
    std::array<bool, pgCount> m_made{};

    QComboBox* m_bd = nullptr;
    QComboBox* m_pr = nullptr;
    QComboBox* m_tm = nullptr;
    QComboBox* m_kr = nullptr;
    QComboBox* m_le = nullptr;
    QComboBox* m_lh = nullptr;
    QCheckBox* m_nm = nullptr;
    QComboBox* m_bt = nullptr;
    QComboBox* m_fe = nullptr;
    QComboBox* m_tp = nullptr;
    QCheckBox* m_au = nullptr;
    QComboBox* m_hk = nullptr;
    QLineEdit* m_ht = nullptr;
    RadioGroup* m_ora = nullptr;
    RadioGroup* m_verziogroup = nullptr;
    QLineEdit* m_merlegnev = nullptr;
    QPlainTextEdit* m_leiras = nullptr;
    QComboBox* m_Comport_up = nullptr;
    QPushButton* m_alapbutton = nullptr;
    QPushButton* m_ElemzesButton = nullptr;
    QPushButton* m_Button1 = nullptr;
    QToolButton* m_megnyitbutton = nullptr;
    QToolButton* m_mentbutton = nullptr;
    QPushButton* m_KijelzotesztButton = nullptr;
    QPushButton* m_FeltoltesButton = nullptr;
    QWidget* m_Panel3 = nullptr;
    TMDLabel* m_MDLabel1 = nullptr;
    TMDLabel* m_MDLabel2 = nullptr;
    TMDLabel* m_MDLabel3 = nullptr;
    TMDLabel* m_MDLabel4 = nullptr;
    QPlainTextEdit* m_Memo1 = nullptr;
};

} // namespace lx40
