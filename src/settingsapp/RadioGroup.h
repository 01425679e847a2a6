// RadioGroup: a captioned group of radio buttons whose value is the index of the checked item
// (-1 for none). GUI thread only. Setting an index clamps it the way the settings require:
// below -1 gives -1, at or above the item count gives the last item. The Tab key lands on the
// checked item.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace lx40 {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QRadioButton* button(int index) const;

signals:
    void itemIndexChanged(int index);

private:
    void updateTabStop();

    QButtonGroup* m_group;
};

} // namespace lx40
