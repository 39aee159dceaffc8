#pragma once

#include "pages/colour/ColorCardComponent.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QWidget>

#include <vector>

class QScrollArea;

namespace kelto {

class ColorPageState;
class QvImageView;

// The add tile of the customize category: its round picture.
class ColorCardAddTile : public ControlWidget {
    Q_OBJECT

public:
    static inline const QString kPicture = QStringLiteral("assets/images/add_btn_3.png");

    ColorCardAddTile(const UiContext& ui, double size, std::function<void()> onTap,
                     QWidget* parent = nullptr);

protected:
    void activate(const QPointF& position) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    std::function<void()> m_onTap;
};

// The card select view of colour-card mode: the edit and delete buttons of
// the product's user card over a scrolling list of the six categories, each
// a titled grid of card tiles (and the add tile in customize). Reads the
// page's state and forwards the taps to it.
class ColorCardSelectView : public QWidget {
    Q_OBJECT

public:
    static inline const QString kKey =
        QStringLiteral("ColorPage-buildNolvaRosk1ColorCardSelectView");

    explicit ColorCardSelectView(ColorPageState& state, QWidget* parent = nullptr);

    // The owner's rebuild: the grids are made anew only when a card or the
    // selection changed, and keep their scroll position.
    void updateView();
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSections();
    void place();

    ColorPageState& m_state;
    QWidget* m_header;
    QvImageView* m_edit;
    QvImageView* m_delete;
    QScrollArea* m_scroll;
    std::vector<ColorCardComponent::Section> m_shownSections;
    int m_shownSelectedId = -1;
};

}  // namespace kelto
