#pragma once

#include "pages/devices/SelectProductHelper.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QLabel>
#include <QWidget>

#include <vector>

namespace kelto {

class AnimatedListView;
class QvImageView;
class ProductShowPanel;

// One row of the panel: the selected or hovered band, the product picture
// and its name in at most two lines. Hover and tap go to the panel's helper.
class ProductShowRow : public ControlWidget {
    Q_OBJECT

public:
    ProductShowRow(ProductShowPanel& panel, const ProductShowItem& item);

    void setItem(const ProductShowItem& item, ProductRowLook look);
    const ProductShowItem& item() const { return m_item; }
    ProductRowLook look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;

private:
    ProductShowPanel& m_panel;
    ProductShowItem m_item;
    ProductRowLook m_look = ProductRowLook::plain;
    QvImageView* m_picture;
};

// The left column of the home page in its product-list state: the title and
// the list of the helper's rows on the panel colour. The home page calls
// updatePanel() in every build; the helper reloads and animates its list.
class ProductShowPanel : public QWidget {
    Q_OBJECT

public:
    ProductShowPanel(const UiContext& ui, SelectProductHelper& helper, QWidget* parent = nullptr);

    // The rows as the helper built them last: updated in place, or made anew
    // when other products are listed.
    void updatePanel();
    // Makes the rows anew and replays the list's insertion.
    void reloadAllItems();
    void startAnimation();

    AnimatedListView* listView() const { return m_list; }
    std::vector<ProductShowRow*> rows() const;

    SelectProductHelper* helper() const { return m_helper; }
    const UiContext& ui() const { return m_ui; }
    // The helper is going: rows no longer forward input.
    void detachHelper() { m_helper = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeRows();
    bool rowsMatch() const;

    UiContext m_ui;
    SelectProductHelper* m_helper;
    QLabel* m_title;
    AnimatedListView* m_list;
};

}  // namespace kelto
