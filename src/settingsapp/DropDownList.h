// DropDownList: a drop-down list whose popup view is made when the list first opens, not with
// the list. An open list is a window of its own, which the window's shortcuts do not reach:
// while it is open, a key that triggers one of the window's actions (F9) closes it and
// triggers that action. GUI thread only.
#pragma once

#include <QComboBox>

namespace lx40 {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_watchingView = false;
};

} // namespace lx40
