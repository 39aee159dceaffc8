#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QScrollArea>

#include <vector>

class QVariantAnimation;

namespace kelto {

enum class ListViewAnimationEnum { none, rightToCenter };

// Rows of a grid: how many, and how many items the last one holds when it is
// not full (0 when every row is full).
struct GridShape {
    int rows = 0;
    int last = 0;
};
GridShape gridShape(int count, int crossAxisCount);
// The item indexes of one row.
std::vector<int> gridRowItems(int row, int count, int crossAxisCount);

// Where an item of the entry animation stands at progress t (0..1): its
// offset to the right in item widths, and its opacity.
struct EntryPose {
    double offset = 0;
    double opacity = 1;
};
EntryPose entryPose(int index, double t, bool running, ListViewAnimationEnum kind,
                    bool isAnimation);
// The entry curve (fast out, slow in).
QEasingCurve entryCurve();

struct AnimatedListOptions {
    bool isAnimation = true;
    double itemSpacing = 0;  // before every item but the first, window pixels
    bool isGrid = false;
    int crossAxisCount = 3;  // grid items per row, at least 1
    Qt::Orientation scrollDirection = Qt::Vertical;
};

// The count of a list's inner animated list, which follows the item list only
// through removals and reloads (the owner calls reloadAllItems after
// changing its items).
class AnimatedListModel {
public:
    explicit AnimatedListModel(int count) : m_count(count) {}
    int count() const { return m_count; }
    // A removal of index starts (true) only within both lists.
    bool removeAt(int index, int itemCount);
    void reload(int itemCount) { m_count = itemCount; }

private:
    int m_count;
};

// The list and grid control of the pages: ready-made item widgets (the view
// takes them over), an entry animation that slides them in from the right,
// an animated removal and a reload.
class AnimatedListView : public QScrollArea {
    Q_OBJECT

public:
    AnimatedListView(std::vector<QWidget*> items, ListViewAnimationEnum animationKind,
                     double mainAxisSpacing, double crossAxisSpacing,
                     AnimatedListOptions options = {}, QWidget* parent = nullptr);
    ~AnimatedListView() override;

    // Replays the entry animation (350 ms).
    void startAnimation();
    // Takes item index out with an 80 ms shrink and fade; nothing for an index
    // off the list or in grid mode.
    void removeItemAt(int index);
    // The list shows the current items again (list mode only).
    void reloadAllItems();
    // The owner's new items; widgets no longer listed are deleted. A grid
    // shows them at once, a list after reloadAllItems.
    void setItems(std::vector<QWidget*> items);

    const std::vector<QPointer<QWidget>>& items() const { return m_items; }
    int shownCount() const;
    bool isEntryRunning() const;
    // The entry animation's progress, 0 until startAnimation.
    double entryProgress() const { return m_entryT; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Ghost;
    void relayout();
    void adopt(QWidget* item);
    QSize itemSize(const QWidget* item) const;
    void applyPose(QWidget* item, int index, const QPoint& place);

    ListViewAnimationEnum m_kind;
    double m_mainAxisSpacing;
    double m_crossAxisSpacing;
    AnimatedListOptions m_options;
    std::vector<QPointer<QWidget>> m_items;
    AnimatedListModel m_model;
    QWidget* m_content;
    QVariantAnimation* m_entry;
    QVariantAnimation* m_fadeIn;  // the reload's insertion
    double m_entryT = 0;
    double m_fadeT = 1;
    struct Removal {
        QPointer<Ghost> ghost;
        int index;  // the slot it holds while it shrinks
    };
    std::vector<Removal> m_removals;
};

}  // namespace kelto
