#pragma once

#include "pages/colour/ColorPageState.h"
#include "ui/base/BasePage.h"

#include <array>
#include <vector>

namespace kelto {

class ColorConfigButtons;
class ColorConfigListView;
class ColorCardSelectView;
class ColorLightView;
class HsvColorPanel;
class OperatedWirelessDeviceView;
class ProductCard;
class QvImageView;
class RoundTextButton;
class SegmentTabBar;

// A page of the COLOUR tab: the view its state chooses from the connected
// products (one product's LED outline, the product tiles, or the empty
// background), with the colour-mode switch and the colour picker.
class ColorPage final : public StatefulPage<ColorPageState> {
    Q_OBJECT

public:
    static inline const QString kBackgroundPicture =
        QStringLiteral("assets/images/color_background.jpg");
    static inline const QString kHalfPicture =
        QStringLiteral("nolva_tesk2_usb/nolva_tesk2_usb_item.dll");

    explicit ColorPage(ColorPageEnum pageMode, const QVariantMap& arguments = {},
                       QWidget* parent = nullptr);

    ColorLightView* outlineView() const { return m_outline; }
    HsvColorPanel* hsvPanel() const { return m_hsv; }
    const std::vector<ProductCard*>& productCards() const { return m_cards; }
    ColorConfigListView* configList() const { return m_configList; }
    ColorCardSelectView* colorCardSelectView() const { return m_cardSelect; }
    OperatedWirelessDeviceView* operatedDeviceView() const { return m_device; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Card {
        std::shared_ptr<KeltoColorModel> wired;
        std::shared_ptr<WirelessColorModel> wireless;
    };
    void updateOneKelto();
    void updateCards();
    void place();
    // The steps of place: the backgrounds over the page, then the views of
    // the one shown in area (what the saved colours' column leaves).
    void placeBackgrounds(QSize page);
    void placeOneKelto(QSize area);
    void placeOneWireless(QSize area);
    void placeCardList(QSize area, QSize page);
    void openChild(const QString& route, const QVariantMap& arguments, ColorRouteResult onResult);
    void installConfigHooks();
    void openConfigNameDialog(std::function<bool()> onConfirm);
    void placeSavedColors();

    QWidget* m_view;
    QWidget* m_plainBackground;
    QvImageView* m_background;
    SegmentTabBar* m_switch;
    ColorLightView* m_outline;
    RoundTextButton* m_cellSelectAll;
    QWidget* m_halvesRow;
    std::array<ProductCard*, 2> m_halves{};
    QWidget* m_listArea;
    std::vector<ProductCard*> m_cards;
    std::vector<Card> m_cardModels;
    RoundTextButton* m_listSelectAll;
    HsvColorPanel* m_hsv;
    ColorConfigListView* m_configList;
    ColorConfigButtons* m_configButtons;
    ColorCardSelectView* m_cardSelect;
    OperatedWirelessDeviceView* m_device;
};

}  // namespace kelto
