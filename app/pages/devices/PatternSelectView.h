#pragma once

#include "pages/devices/PatternSelectState.h"
#include "ui/base/UiContext.h"

#include <QWidget>

#include <vector>

namespace kelto {

// The tree-lamp pattern picker, the content of its dialog: the title, the
// shape tiles four to a row (scrolling when they do not fit) and Cancel and
// Confirm. Every rule is in PatternSelectState.
class PatternSelectView : public QWidget {
    Q_OBJECT

public:
    PatternSelectView(ThreadContext& thread, std::shared_ptr<SubDeviceModel> subDevice,
                      QWidget* parent = nullptr);

    PatternSelectState& state() { return m_state; }
    void onTileTap(int index);

private:
    void buildPatternTiles(QWidget* grid);
    QWidget* buildPatternTile(const TreeLampPictureModel& picture);
    void rebuild();

    UiContext m_ui;
    PatternSelectState m_state;
    std::vector<QWidget*> m_tiles;
};

}  // namespace kelto
