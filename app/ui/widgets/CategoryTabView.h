#pragma once

#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace kelto {

// One tab: its name is a translation key.
struct MyTabModel {
    QString name;
    QString selectedPicture;
    QString unselectedPicture;
};

// The tab controller of a category view, without painting. Lengths are
// window pixels.
class CategoryTabState {
public:
    CategoryTabState(const QString& initialName, std::vector<MyTabModel> tabs);

    const std::vector<MyTabModel>& tabs() const { return m_tabs; }
    int index() const { return m_index; }
    int refreshCounter() const { return m_refreshCounter; }
    // true when the index changed (the page area is then built anew).
    bool select(int index);

    double iconSize() const { return m_iconSize; }
    double tabSpacing() const { return m_tabSpacing; }
    double indicatorWeight() const { return m_indicatorWeight; }
    double tabBarHeight() const { return 2 * (m_tabSpacing + m_iconSize); }

    // Bottom inset of the underline; negative puts it below the tab.
    // scaleFactor: the smaller of the screen's width and height ratios to 1920 x 1080.
    double calculateBottomInset(double scaleFactor, int screenHeight) const;

    QString pageKey() const;
    static QString tabKey(const QString& name);

private:
    std::vector<MyTabModel> m_tabs;
    int m_index = 0;
    int m_refreshCounter = 0;
    double m_iconSize;
    double m_tabSpacing;
    double m_indicatorWeight;
};

class CategoryTabRow;

// A row of picture-and-text tabs with a sliding underline over the page of
// the selected tab. The page is made anew at every change of tab.
class CategoryTabView : public QWidget {
    Q_OBJECT

public:
    using PageFactory = std::function<QWidget*()>;

    CategoryTabView(const UiContext& ui, const QString& initialName, std::vector<MyTabModel> tabs,
                    std::vector<PageFactory> pages, QWidget* parent = nullptr);

    const UiContext& ui() const { return m_ui; }
    const CategoryTabState& state() const { return m_state; }
    void selectTab(int index);
    // The selected tab's page made anew (its owner's data changed).
    void refresh();
    // The page area of the selected tab (its objectName is the page key).
    QWidget* pageView() const { return m_pageView; }

private:
    void rebuildPage();

    UiContext m_ui;
    CategoryTabState m_state;
    std::vector<PageFactory> m_pages;
    CategoryTabRow* m_row;
    QScrollArea* m_rowScroll;
    QVBoxLayout* m_pageLayout;
    QWidget* m_pageView = nullptr;
};

}  // namespace kelto
