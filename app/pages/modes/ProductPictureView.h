#pragma once

#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/base/UiContext.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QVariantAnimation;

namespace kelto {

class Picture;

// The large product picture of the screen-sync and white pages: the base
// pair over the whole widget, stretched, and the model overlays in a band at
// the top. The normal pictures are drawn with the page's opacity; while the
// page blinks the dark pictures lie fully opaque beneath them. Opacity
// changes fade over the page's duration. A missing picture leaves its box
// empty.
class ProductPictureView : public QWidget {
    Q_OBJECT

public:
    explicit ProductPictureView(const UiContext& ui, QWidget* parent = nullptr);

    // The page's rebuild; unchanged pictures keep their drawings.
    void setPictures(const ProductPictureChoice& choice);
    // The overlays' band in window pixels: its top (negative above the
    // widget's top) and height.
    void setOverlayBand(double top, double height);
    // The page's opacity of the normal pictures; a new value fades to it over
    // fadeMs (at once for 0).
    void setOpacity(double opacity, bool showDark, int fadeMs);

    const ProductPictureChoice& pictures() const { return m_choice; }
    double shownOpacity() const { return m_shownOpacity; }
    double targetOpacity() const { return m_targetOpacity; }
    bool showsDark() const { return m_showDark; }
    // How many of the chosen pictures (normal and dark) were found.
    int foundPictureCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layer {
        ProductImageSource source;
        std::shared_ptr<const Picture> picture;
        QImage rendered;
        bool isDark = false;
        bool isOverlay = false;
    };
    Layer loadLayer(const ProductImageSource& source, bool isDark, bool isOverlay) const;
    void draw(class QPainter& painter, Layer& layer, const QRectF& box);

    UiContext m_ui;
    ProductPictureChoice m_choice;
    std::vector<Layer> m_layers;
    double m_overlayTop = 0;
    double m_overlayHeight = 0;
    double m_shownOpacity = 1.0;
    double m_targetOpacity = 1.0;
    bool m_showDark = false;
    QVariantAnimation* m_fade;
};

}  // namespace kelto
