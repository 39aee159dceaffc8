#pragma once

#include "pages/modes/WhitePageState.h"
#include "ui/base/BasePage.h"

#include <array>

class QBoxLayout;

namespace kelto {

class MySlider;
class ProductPictureView;
class WhitePresetButton;

// The WHITE tab: the product in front of its computer, and over it the
// colour temperature (a slider for the RGBW product, three presets for every
// other target) and the brightness slider.
class WhitePage : public StatefulPage<WhitePageState> {
public:
    explicit WhitePage(QWidget* parent = nullptr);

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updatePictures();
    void placeControls();

    ProductPictureView* m_picture;
    QWidget* m_controls;
    QWidget* m_presetRow;
    std::array<WhitePresetButton*, WhitePageState::kPresetCount> m_presets{};
    QWidget* m_temperatureRow;
    MySlider* m_temperature;
    MySlider* m_brightness;
};

}  // namespace kelto
