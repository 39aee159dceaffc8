#pragma once

#include "model/ProductImageSource.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QSizeF>
#include <QString>

#include <functional>

namespace kelto {

class QvImageView;

// What a product tile shows. Sizes are window pixels (already scaled).
struct ProductCardOptions {
    bool isSelected = false;
    ProductImageSource picture;
    QString name;
    std::function<void()> onTap;
    QSizeF size;
    QSizeF pictureSize;
    bool isTappable = true;  // false: no tap area, onTap is never called
};

// The product tile of the colour and device pages: a rounded box, filled
// when not selected and outlined in white when selected, holding the
// picture over the name. The parent keeps the selection and sets it anew.
class ProductCard : public ControlWidget {
    Q_OBJECT

public:
    ProductCard(const UiContext& ui, ProductCardOptions options, QWidget* parent = nullptr);

    // The parent's rebuild: new values, the same tile.
    void setOptions(ProductCardOptions options);
    const ProductCardOptions& options() const { return m_options; }
    QvImageView* pictureView() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void activate(const QPointF& position) override;

private:
    double nameHeight() const;
    QFont nameFont() const;
    void placePicture();

    UiContext m_ui;
    ProductCardOptions m_options;
    QvImageView* m_picture;
};

}  // namespace kelto
