#pragma once

#include "pages/devices/SpecialProductHomePageState.h"
#include "ui/base/BasePage.h"
#include "ui/widgets/ControlPainting.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace kelto {

class QvImageView;
class SpecialProductPageNavigation;

// One driven special product in the tab's bar: its picture over its name,
// filled by whether it is chosen or under the mouse.
class SpecialBarItem : public ControlWidget {
    Q_OBJECT

public:
    SpecialBarItem(SpecialProductHomePageState& state, QWidget* parent = nullptr);

    // shownName: the model's name as the bar shows it (numbered when
    // another item has the same one).
    void setModel(const SpecialViewModel& model, const QString& shownName);
    const SpecialViewModel& model() const { return m_model; }
    QString shownName() const;
    QRgb fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;

private:
    SpecialProductHomePageState& m_state;
    SpecialViewModel m_model;
    QvImageView* m_picture;
    QLabel* m_name;
};

// Tab 7: the nested navigator with the chosen special product's page. With
// two or more special products driven their bar items stand in a column at
// the left, over the page.
class SpecialProductHomePage : public StatefulPage<SpecialProductHomePageState> {
    Q_OBJECT

public:
    explicit SpecialProductHomePage(QWidget* parent = nullptr);
    ~SpecialProductHomePage() override;

    SpecialProductPageNavigation* navigation() const { return m_navigation; }
    const std::vector<SpecialBarItem*>& barItems() const { return m_items; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBar();

    SpecialProductPageNavigation* m_navigation;
    QWidget* m_bar;
    QVBoxLayout* m_barColumn;
    std::vector<SpecialBarItem*> m_items;
};

}  // namespace kelto
