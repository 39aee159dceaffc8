#pragma once

#include "ui/base/UiContext.h"

#include <QWidget>

class QScrollArea;

namespace kelto {

class ColorLightView;
class ProductCard;
class RoundTextButton;
class SubdeviceConfigFileProxy;
class WirelessColorComponent;

// The view of the operated sub-device: its tile (not tappable: the picker
// beside it colours the device), or for the per-LED model a column of its
// LEDs, each picked on its own, under a select-all button. Reads the
// wireless component's viewed model and forwards the taps to it.
class OperatedWirelessDeviceView : public QWidget {
    Q_OBJECT

public:
    static inline const QString kKey = QStringLiteral("ColorPage-_buildChangeWirelessColorView");
    static inline const QString kPerLedKey =
        QStringLiteral("ColorPage-buildNolvaTesk4ColorWirelessProductView");

    OperatedWirelessDeviceView(const UiContext& ui, SubdeviceConfigFileProxy& devices,
                               WirelessColorComponent& component, QWidget* parent = nullptr);

    // The owner's rebuild; maxHeight bounds the LED column, which scrolls
    // beyond it.
    void updateView(int maxHeight);
    // The space above the view in design units: the column sits higher.
    double topGap() const;
    bool showsPerLedColumn() const;

    ProductCard* card() const { return m_card; }
    ColorLightView* ledColumn() const { return m_leds; }
    RoundTextButton* selectAllButton() const { return m_selectAll; }

private:
    SubdeviceConfigFileProxy& m_devices;
    WirelessColorComponent& m_component;
    ProductCard* m_card;
    QWidget* m_column;
    RoundTextButton* m_selectAll;
    QScrollArea* m_scroll;
    ColorLightView* m_leds;
};

}  // namespace kelto
