// AnalyserDialog (`AnalyserDialog`): "A mérleg vonalának elemzése", opened from the page
// "Adatkapcsolat". The user picks a port of the window's port list and starts; the analysis runs
// on a LineAnalysisRunner (never on the GUI thread) with its progress shown, and can be
// cancelled. It ends with a proposal (what it would set, how sure it is, the frames a receiver
// cannot tell apart and the records it read) or with why there is none ("does not fit": the
// records heard and why no settings show them). Where no error state came with the records, it
// asks for one ("Most terhelje túl a mérleget...") and listens on until one comes or the user
// skips. "Beállítások kitöltése" sets the fields of proposedFieldKeys() (hk only when an error
// state was heard) in the window's controls, from the window's current settings; nothing else
// changes. Closing the dialog
// cancels the run and waits for its thread. GUI thread only.
#pragma once

#include "gui/LineAnalysisRunner.h"
#include "settings/DisplaySettings.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace lx40 {

class SettingsPages;

class AnalyserDialog : public QDialog {
    Q_OBJECT
public:
    // `pages` are the window's controls, which the dialog reads (port list, current settings)
    // and fills in; `factory` makes the listener of the chosen port.
    AnalyserDialog(SettingsPages& pages, LineListenerFactory factory, QWidget* parent = nullptr);
    ~AnalyserDialog() override;

    LineAnalysisRunner& runner() { return *m_runner; }

    void done(int result) override;

public slots:
    void startClicked();
    void cancelClicked();
    void fillClicked();
    void skipClicked();

private:
    void showProgress(const QString& setting, double secondsSoFar);
    void showOutcome(const LineAnalysisOutcome& outcome);
    void showProposal(const LineAnalysis& analysis);
    void showNoProposal(const QString& why, const QString& reason);
    void showDoesNotFit(const LineAnalysis& analysis);
    void showRecords(const LineAnalysis& analysis);
    void showErrorStep();
    void clearResult();
    void showResultArea(bool shown);
    void setRunning(bool running);
    // The chosen port is a settings file's port this PC lacks, which is not listened to.
    bool chosenPortMissing() const;
    // The status line says why there is nothing to listen to, where there is not.
    void showPortChoice();
    // The name of the frame as the window's frame list shows it ("8N1").
    QString frameText(const LineFrame& frame) const;

    SettingsPages& m_pages;
    LineAnalysisRunner* m_runner;
    double m_bound;
    std::optional<LineAnalysis> m_proposal;

    QComboBox* m_port;
    QPushButton* m_start;
    QPushButton* m_cancel;
    QPushButton* m_skip; // ends the error-state step
    QProgressBar* m_progress;
    QLabel* m_status;
    QLabel* m_verdict;
    QLabel* m_reason;
    QWidget* m_result; // the proposal's table, frames and records
    int m_space;       // the layout's item below the texts, which takes the height without them
    QTableWidget* m_table;
    QLabel* m_sameFrames;
    QLabel* m_recordsCaption;
    QPlainTextEdit* m_records;
    QPushButton* m_fill;
    QPushButton* m_close;
};

} // namespace lx40
