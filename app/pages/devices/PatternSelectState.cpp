/*
 * Holds the shape chosen in the tree-lamp picker and, on confirm, writes it to the lamp, saves it
 * and sends its LED number. The index counts into getTreeLampPictureList, and -1 stands for none
 * of the above. sendPatternLedNumber reads the index from the lamp and not from this class, so the
 * lamp has to be updated before the command is sent.
 */
#include "pages/devices/PatternSelectState.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductModelFactory.h"
#include "core/TreeLampHelper.h"
#include "core/config/DeviceConfigStores.h"
#include "pages/devices/SubDeviceAreaPageState.h"
#include "pages/devices/SubDeviceSettings.h"
#include "ui/AppText.h"
#include "ui/base/DialogManager.h"

namespace kelto {

PatternSelectState::PatternSelectState(std::shared_ptr<SubDeviceModel> subDevice,
                                       ThreadContext& context)
    : m_context(context), m_subDevice(std::move(subDevice)) {
    // Opens on the stored shape, so a confirm without a new choice keeps it.
    if (!m_subDevice) {
        return;
    }
    const std::optional<int> stored = treeLampHelper(m_context).storedIndex(*m_subDevice);
    const std::size_t shapes = getTreeLampPictureList(m_subDevice->pid).size();
    // A stored index outside the list leaves the default of -1. With four shapes, 0 to 3 are taken
    // over and 4 is not.
    if (stored && *stored >= 0 && static_cast<std::size_t>(*stored) < shapes) {
        m_selectedIndex = *stored;
    }
}

std::vector<TreeLampPictureModel> PatternSelectState::buildPatternTiles() const {
    if (!m_subDevice) {
        return {};
    }
    std::vector<TreeLampPictureModel> tiles = getTreeLampPictureList(m_subDevice->pid);
    // Added last so that tile positions match shape indexes. With four shapes this tile is at
    // position 4, which sendPatternLedNumber treats like -1.
    tiles.push_back(getTreeLampAbovePicture(m_subDevice->pid));
    return tiles;
}

QString PatternSelectState::confirmPattern() {
    if (m_subDevice) {
        if (!m_subDevice->hasKnownMac()) {
            return macNotKnownYet("confirmPattern", *m_subDevice);
        }
        // Done before saving and sending, since both are given only the sub-device and not
        // m_selectedIndex.
        if (auto* lamp = dynamic_cast<TreeLampModel*>(m_subDevice.get())) {
            lamp->selectPicIndex = m_selectedIndex;
        }
        QString failure;
        if (Expected<void> saved = treeLampHelper(m_context).save(*m_subDevice); !saved) {
            reportError(QStringLiteral("saveTreeLamp--%1--%2")
                            .arg(m_subDevice->getMacKey(), saved.error().message));
            failure = saveFailedText(m_context.service<TreeLampUserConfigFileProxy>().path());
        }
        // The lamp shows the shape either way; the dialog stays for a retry.
        sendPatternLedNumber(m_context, *m_subDevice);
        if (!failure.isEmpty()) {
            return failure;
        }
    }
    // Also reached without a sub-device: the dialogs just close, and the empty text tells the
    // caller that there is nothing to report.
    dialogManager(m_context).closeAllDialogs();
    return {};
}

void PatternSelectState::cancel() {
    dialogManager(m_context).closeAllDialogs();
}

void sendPatternLedNumber(ThreadContext& context, const SubDeviceModel& subDevice) {
    const auto* lamp = dynamic_cast<const TreeLampModel*>(&subDevice);
    // A sub-device that is not a tree lamp counts as -1 and so gets the none-of-the-above LED
    // number.
    const int index = lamp != nullptr ? lamp->selectPicIndex : -1;
    const auto& pictures = getTreeLampPictureList(subDevice.pid);
    const int ledNumber = index >= 0 && static_cast<std::size_t>(index) < pictures.size()
                              ? pictures[static_cast<std::size_t>(index)].ledNum
                              : getTreeLampAbovePicture(subDevice.pid).ledNum;
    postSubDeviceCommand(context, subDevice, ExtraSendCommandEnum::wirelessManagerSendLedNumber,
                         std::vector<int>{subDevice.deviceIndex, ledNumber});
}

}  // namespace kelto
