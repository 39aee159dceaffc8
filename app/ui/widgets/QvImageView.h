#pragma once

#include "model/ProductEnums.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"
#include "ui/widgets/PictureCache.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace kelto {

// The one picture control: an asset of the application ("assets/images/...")
// or an image file on disk, drawn crisp at the window's pixel ratio. A missing
// file shows nothing but keeps its box, so a page's layout does not move.
// A tappable one is a control: Tab reaches it and Space or Enter taps it.
class QvImageView : public ControlWidget {
    Q_OBJECT

public:
    // size: the box in window pixels (already scaled); without one the box
    // is the picture's own size.
    QvImageView(const UiContext& ui, ImageSourceType sourceType, const QString& path,
                std::optional<QSizeF> size = std::nullopt, ImageFit fit = ImageFit::contain,
                QWidget* parent = nullptr);

    void setSource(ImageSourceType sourceType, const QString& path);
    void setBoxSize(std::optional<QSizeF> size);
    void setFit(ImageFit fit);
    // A tappable view emits tapped() on a click and shows a pointing hand.
    void setTappable(bool tappable);

    // The rebuild: a file picture is looked for again (a file created since
    // shows), then the box is sized.
    void refresh();

    ImageSourceType sourceType() const { return m_sourceType; }
    const QString& path() const { return m_path; }
    bool hasPicture() const { return m_picture != nullptr; }
    QSizeF boxSize() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;

private:
    UiContext m_ui;
    ImageSourceType m_sourceType;
    QString m_path;
    std::optional<QSizeF> m_size;
    ImageFit m_fit;
    std::shared_ptr<const Picture> m_picture;
    QImage m_rendered;  // m_picture at the current size and pixel ratio
};

}  // namespace kelto
