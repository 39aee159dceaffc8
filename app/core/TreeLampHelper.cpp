/*
 * Moves a tree lamp's chosen picture between the model and the JSON store, with the lamp's MAC key
 * as the link. Reading also derives the LED count from the picture list instead of taking it from
 * the record. Each entry point tests isTreeLampModel() first, because the casts that follow are
 * static and would be undefined on another model.
 */
#include "core/TreeLampHelper.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "model/SubDeviceModel.h"

namespace kelto {

TreeLampHelper::TreeLampHelper(ThreadContext& context)
    : m_store(context.service<TreeLampUserConfigFileProxy>()),
      m_typeIds(productIdLists().treeLamp) {}

void TreeLampHelper::readHandler(ProductModel& lamp) {
    if (!isTreeLampModel(lamp)) {
        return;
    }
    auto& treeLamp = static_cast<TreeLampModel&>(lamp);
    // Before its MAC comes the key is all zeros, which names no one lamp: an
    // older record under it must not shape every lamp not known yet.
    if (!treeLamp.hasKnownMac()) {
        return;
    }
    const std::optional<TreeLampConfigModel> record = m_store.getConfigDevice(treeLamp.getMacKey());
    if (!record) {
        return;
    }
    treeLamp.selectPicIndex = record->index;
    // A negative index is restored as it is, but picLedNum keeps the value the model already had.
    if (record->index < 0) {
        return;
    }
    const auto& pictures = getTreeLampPictureList(treeLamp.pid);
    if (static_cast<std::size_t>(record->index) < pictures.size()) {
        treeLamp.picLedNum = pictures[static_cast<std::size_t>(record->index)].ledNum;
        return;
    }
    // With 5 pictures, a stored index of 5 is already past the end: selectPicIndex stays 5,
    // picLedNum becomes 41 and the error is logged.
    treeLamp.picLedNum = getTreeLampPictureLedNum(record->index, treeLamp.pid);
    reportError(QStringLiteral("RangeError: stored picture %1 of tree lamp %2 is past its %3 "
                               "pictures (%4)")
                    .arg(record->index)
                    .arg(treeLamp.getMacKey())
                    .arg(pictures.size())
                    .arg(m_store.path()));
}

std::optional<int> TreeLampHelper::storedIndex(const ProductModel& lamp) const {
    if (!isTreeLampModel(lamp)) {
        return std::nullopt;
    }
    const auto& treeLamp = static_cast<const TreeLampModel&>(lamp);
    if (!treeLamp.hasKnownMac()) {
        return std::nullopt;
    }
    const std::optional<TreeLampConfigModel> record = m_store.getConfigDevice(treeLamp.getMacKey());
    return record ? std::optional<int>(record->index) : std::nullopt;
}

Expected<void> TreeLampHelper::save(const ProductModel& product) {
    if (!isTreeLampModel(product)) {
        return {};
    }
    const auto& lamp = static_cast<const TreeLampModel&>(product);
    const QString key = lamp.getMacKey();
    // Starting from the existing record keeps whatever else it holds; without one, a default
    // record is filled in.
    TreeLampConfigModel record = m_store.getConfigDevice(key).value_or(TreeLampConfigModel{});
    record.id = key;
    record.index = lamp.selectPicIndex;
    return m_store.saveTreeLamp(record);
}

}  // namespace kelto
