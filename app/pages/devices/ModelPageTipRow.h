#pragma once

#include "ui/base/UiContext.h"
#include "ui/widgets/PictureCache.h"

#include <QWidget>

class QLabel;

namespace kelto {

class QvImageView;

// The row under a model page's picture: the two tip lines, aligned to their
// end, and the button that swaps the product's left and right colours.
class ModelPageTipRow : public QWidget {
    Q_OBJECT

public:
    // pageName prefixes the element keys; rightGap is design width.
    ModelPageTipRow(const UiContext& ui, const QString& pageName, double rightGap,
                    QWidget* parent = nullptr);

    // The texts of the current language.
    void updateTexts();
    QvImageView* swapButton() const { return m_swap; }

Q_SIGNALS:
    void swapTapped();

private:
    QLabel* m_first;
    QLabel* m_second;
    QvImageView* m_swap;
};

// A picture of the product pictures folder in a box of design size.
QvImageView* modelPicture(const UiContext& ui, const QString& relativePath, double designWidth,
                          double designHeight, ImageFit fit, QWidget* parent);

}  // namespace kelto
