/*
 * Turns the table of detected ports into display rows and shows them in a read-only table with a
 * summary line below. The constructor stores the row source, builds the widgets and ends with a
 * call of refresh(), which the refresh button calls again. Each refresh calls the source anew and
 * rewrites every cell, so no row survives from an earlier reading.
 */
#include "gui/PortDetailsView.h"

#include "gui/SystemReasons.h"
#include "portlist/PortDetect.h"
#include "seriallink/PortNames.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx40 {

namespace {

// The enumerators index both the header list and the cells array in refresh(), so a new column
// needs an entry in each; colCount must stay last because it sizes them.
enum Column {
    colPort,
    colDevice,
    colAccess,
    colName,
    colDriver,
    colUsb,
    colIo,
    colIrq,
    colById,
    colCount
};

} // namespace

QList<PortDetailsRow> detectPortDetails() {
    TDetectedPortTable table;
    DetectPorts(table, kHighestComNumber - 1, SystemRoot());
    QList<PortDetailsRow> rows;
    // Index i stands for COM number i + 1: index 2 is COM3. An entry with an empty Name holds no
    // port and gives no row.
    for (int i = 0; i < kHighestComNumber; ++i) {
        const TDetectedPort& port = table[static_cast<std::size_t>(i)];
        if (port.Name.empty())
            continue;
        PortDetailsRow row;
        row.port = QString::fromStdString(ComName(i + 1));
        row.devicePath = QString::fromStdString(port.DevicePath);
        row.displayName = PortDisplayName(port);
        row.driver = QString::fromStdString(port.Driver);
        row.usbIds = QString::fromStdString(port.UsbId);
        row.byIdLink = QString::fromStdString(port.ByIdLink);
        // The end address is inclusive: base 0x3F8 with length 8 gives 0x3F8 + 8 - 1 = 0x3FF.
        // toUpper() raises the hex digits but also the prefix, so replace() turns "0X" back into
        // "0x". A length of 0 leaves the text empty.
        if (port.IOLength > 0)
            row.io = QStringLiteral("0x%1-0x%2")
                         .arg(port.IOBase, 0, 16)
                         .arg(port.IOBase + port.IOLength - 1, 0, 16)
                         .toUpper()
                         .replace(QStringLiteral("0X"), QStringLiteral("0x"));
        // The flag decides, not the number, so an IRQ of 0 would still be shown.
        if (port.HasIRQ)
            row.irq = QString::number(port.IRQ);
        row.canOpen = port.MayOpen;
        row.reason = AccessText(port.Access);
        rows << row;
    }
    return rows;
}

// An empty std::function tests as false, so leaving out `source` selects detectPortDetails, and
// refresh() has something to call.
PortDetailsView::PortDetailsView(QWidget* parent, Source source)
    : QDialog(parent), m_source(source ? std::move(source) : Source(detectPortDetails)),
      m_table(new QTableWidget(this)), m_summary(new QLabel(this)) {
    setObjectName(QStringLiteral("PortDetailsView"));
    setWindowTitle(tr("Soros portok"));
    setSizeGripEnabled(true);
    resize(1100, 380);

    m_table->setObjectName(QStringLiteral("PortTable"));
    m_table->setColumnCount(colCount);
    QStringList headers(colCount);
    headers[colPort] = tr("Port");
    headers[colDevice] = tr("Eszköz");
    headers[colAccess] = tr("Megnyitható");
    headers[colName] = tr("Név");
    headers[colDriver] = tr("Meghajtó");
    headers[colUsb] = tr("USB azonosító");
    headers[colIo] = QStringLiteral("I/O");
    headers[colIrq] = QStringLiteral("IRQ");
    headers[colById] = tr("by-id hivatkozás");
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);

    m_summary->setObjectName(QStringLiteral("PortSummary"));
    m_summary->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Bezárás"), QDialogButtonBox::RejectRole);
    QPushButton* again = buttons->addButton(tr("Frissítés"), QDialogButtonBox::ActionRole);
    // A button with ActionRole triggers neither accepted nor rejected of the box, so it needs a
    // connection of its own.
    connect(again, &QPushButton::clicked, this, &PortDetailsView::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    refresh();
}

void PortDetailsView::refresh() {
    const QList<PortDetailsRow> rows = m_source();
    // Drops surplus rows when fewer ports are found than last time.
    m_table->setRowCount(static_cast<int>(rows.size()));
    int blocked = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const PortDetailsRow& row = rows[r];
        const QString access = row.canOpen ? tr("igen") : tr("nem");
        QString cells[colCount];
        cells[colPort] = row.port;
        cells[colDevice] = row.devicePath;
        // A reason is shown whether or not the port can be opened, since it may be a mere note.
        cells[colAccess] =
            row.reason.isEmpty() ? access : access + QStringLiteral(": ") + row.reason;
        cells[colName] = row.displayName;
        cells[colDriver] = row.driver;
        cells[colUsb] = row.usbIds;
        cells[colIo] = row.io;
        cells[colIrq] = row.irq;
        cells[colById] = row.byIdLink;
        for (int c = 0; c < colCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            if (c == colAccess && !row.canOpen)
                item->setForeground(Qt::red);
            // The table takes ownership of the item and deletes the one it replaces. Row r stays
            // in place only while sorting is off, which is the default.
            m_table->setItem(r, c, item);
        }
        if (!row.canOpen)
            ++blocked;
    }
    m_table->resizeColumnsToContents();
    // Every branch sets the text, so a message from an earlier reading never remains.
    if (rows.isEmpty())
        m_summary->setText(tr("Nem található soros port."));
    else if (blocked > 0)
        m_summary->setText(
            tr("A pirossal jelölt portokat ez a felhasználó nem nyithatja meg; a "
               "\"Megnyitható\" oszlop írja, miért, és mi segít."));
    else
        m_summary->setText(QString());
}

} // namespace lx40
