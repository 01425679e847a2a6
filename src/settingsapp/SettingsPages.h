// SettingsPages (`page1`): the twelve pages of the settings window with every setting control,
// its value list, labels and explanatory texts, in tree order. The controls are the only copy
// of the settings; settings() reads them into a DisplaySettings and setSettings() shows one.
// GUI thread only; converting cannot fail (indexes outside a list show as no selection).
#pragma once

#include "settings/DisplaySettings.h"

#include <QStackedWidget>
#include <QStringList>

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

    // Fills tm's list with the 127 characters and gives kr and hk copies; no selection.
    void fillCharacterLists();

    DisplaySettings settings() const;
    void setSettings(const DisplaySettings& settings);

    // The upload port list (plain names) and the Info page's memo (named lines). The port list
    // selects its last item, none when it is empty.
    void setPortLists(const QStringList& plainNames, const QStringList& namedLines);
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

    // Controls the window wires to its handlers.
    QComboBox* m_bd;
    QComboBox* m_pr;
    QComboBox* m_tm;
    QComboBox* m_kr;
    QComboBox* m_le;
    QComboBox* m_lh;
    QCheckBox* m_nm;
    QComboBox* m_bt;
    QComboBox* m_fe;
    QComboBox* m_tp;
    QCheckBox* m_au;
    QComboBox* m_hk;
    QLineEdit* m_ht;
    RadioGroup* m_ora;
    RadioGroup* m_verziogroup;
    QLineEdit* m_merlegnev;
    QPlainTextEdit* m_leiras;
    QComboBox* m_Comport_up;
    QPushButton* m_alapbutton;
    QPushButton* m_ElemzesButton; // the scale line's analyser, on "Adatkapcsolat"
    QPushButton* m_Button1;
    QToolButton* m_megnyitbutton;
    QToolButton* m_mentbutton;
    QPushButton* m_KijelzotesztButton;
    QPushButton* m_FeltoltesButton;
    QWidget* m_Panel3;
    TMDLabel* m_MDLabel1;
    TMDLabel* m_MDLabel2;
    TMDLabel* m_MDLabel3;
    TMDLabel* m_MDLabel4;
    QPlainTextEdit* m_Memo1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDisplayPage();
    QWidget* buildLinePage();
    QWidget* buildCharactersPage();
    QWidget* buildCutPage();
    QWidget* buildFontPage();
    QWidget* buildBrightnessPage();
    QWidget* buildDecimalPointPage();
    QWidget* buildBlankingPage();
    QWidget* buildErrorsPage();
    QWidget* buildClockPage();
    QWidget* buildUploadPage();
    QWidget* buildInfoPage();
    void limitDescription();
    // The port name of item `index` (a missing port's without its mark).
    QString portName(int index) const;
    // The item of port `name` (any case), -1 when none.
    int portIndex(const QString& name) const;

    QString m_labelFace;
    QString m_lastDescription; // the description as it was before the last edit
};

} // namespace lx40
