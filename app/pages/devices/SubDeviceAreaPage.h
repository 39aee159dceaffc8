#pragma once

#include "pages/devices/SubDeviceAreaPageState.h"
#include "ui/base/BasePage.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelto {

class BatteryView;
class QvImageView;
class RoundTextButton;
class SubDeviceAreaView;

// One row of the device list: a placed sub-device's picture over its area's
// label, its name, the battery indicator (52 x 52) and, right of the box,
// the device menu. The box is lit while a sub-device of its index is dragged.
class SubDeviceAreaRow : public QWidget {
    Q_OBJECT

public:
    // page: where the menu's dialogs open.
    SubDeviceAreaRow(SubDeviceAreaPageState& state, QWidget* page, QWidget* parent = nullptr);

    // The page's build: the row as the state lists it now.
    void setRow(const SubDeviceAreaPageState::DeviceRow& row);
    const SubDeviceAreaPageState::DeviceRow& row() const { return m_row; }

    QWidget* batterySlot() const { return m_batterySlot; }
    QWidget* menuSlot() const { return m_menuSlot; }
    // The battery indicator, or none for a type without one.
    BatteryView* battery() const { return m_battery; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fillSlots();

    SubDeviceAreaPageState& m_state;
    QWidget* m_page;
    SubDeviceAreaPageState::DeviceRow m_row;
    QString m_filledFor;  // the identity the slots were filled for
    BatteryView* m_battery = nullptr;
    QString m_name;
    QvImageView* m_picture;
    QWidget* m_batterySlot;
    QWidget* m_menuSlot;
};

// The wireless manager's page: the tip, the placement board, the scan and
// unbind buttons and the list of placed sub-devices. Every rule is in its
// state; the page shows it and forwards the taps and the board's moves.
class SubDeviceAreaPage : public StatefulPage<SubDeviceAreaPageState> {
    Q_OBJECT

public:
    explicit SubDeviceAreaPage(QWidget* parent = nullptr);

    SubDeviceAreaView* areaView() const { return m_areaView; }
    std::vector<SubDeviceAreaRow*> rows() const { return m_rows; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRows();
    void placeChildren();

    QLabel* m_tip;
    SubDeviceAreaView* m_areaView;
    RoundTextButton* m_scanButton;
    RoundTextButton* m_unbindButton;
    QScrollArea* m_infoView;
    QVBoxLayout* m_rowColumn;
    std::vector<SubDeviceAreaRow*> m_rows;
};

}  // namespace kelto
