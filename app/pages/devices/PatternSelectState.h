#pragma once

#include "model/SubDeviceModel.h"
#include "model/TreeLampPictureModel.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <memory>
#include <vector>

namespace kelto {

// The rules of the tree-lamp pattern picker: the shapes of the lamp's type
// and the none-of-the-above choice as tiles, the tile chosen, and what
// confirming does. Made anew at every opening, on the lamp's stored shape
// (none of the above when none is stored).
class PatternSelectState {
public:
    explicit PatternSelectState(std::shared_ptr<SubDeviceModel> subDevice, ThreadContext& context);

    // The shapes of the type in list order, then the none-of-the-above entry.
    std::vector<TreeLampPictureModel> buildPatternTiles() const;
    int selectedIndex() const { return m_selectedIndex; }
    void selectTile(int index) { m_selectedIndex = index; }
    const std::shared_ptr<SubDeviceModel>& subDevice() const { return m_subDevice; }

    // Keeps the choice on the lamp, stores it under the lamp's MAC key, sends
    // its LED number and closes the dialogs. Returns what to tell the user
    // when it was not stored (the dialog then stays open): the file not
    // written, or the lamp's MAC not known yet (nothing kept or sent).
    QString confirmPattern();
    // Closes the dialogs; nothing is stored or sent.
    void cancel();

private:
    ThreadContext& m_context;
    std::shared_ptr<SubDeviceModel> m_subDevice;
    int m_selectedIndex = -1;
};

// The LED number of the lamp's chosen shape (the none-of-the-above count for
// -1 or an index past the list), sent to the lamp's own manager with its
// device index.
void sendPatternLedNumber(ThreadContext& context, const SubDeviceModel& subDevice);

}  // namespace kelto
