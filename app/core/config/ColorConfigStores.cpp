/*
 * Keeps the automatically saved colour record, found by a fixed id, in a JSON list in the user
 * folder. The constructor seeds that file from the installed one while working out the name it
 * passes to the list base class, so the copy is made before the base starts. Sub-device colours
 * are merged by MAC key into a record in memory, and the whole record then goes through
 * saveColorConfig. Failed reads come back as Expected errors, while a failed seeding write is just
 * reported.
 */
#include "core/config/ColorConfigStores.h"

#include "core/AppConfig.h"
#include "core/AtomicFile.h"
#include "core/ErrorLogHandler.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kelto {

namespace {

// Copies the installed colorConfig.json to the user folder while the copy is
// missing or empty; the store reads the copy right after.
QString seededAutoSaveFile(ThreadContext& context) {
    const QString name = QString::fromLatin1(DefaultColorConfigFileProxy::kFileName);
    const AppPaths& paths = context.service<AppConfig>().paths();
    const QString copyPath = paths.userFile(name);
    // size() gives 0 for a file that does not exist, so this one test covers both the missing and
    // the empty copy.
    if (QFileInfo(copyPath).size() > 0) {
        return name;
    }
    QFile installed(paths.installedConfigFile(QStringLiteral("colorConfig.json")));
    if (!installed.open(QIODevice::ReadOnly)) {
        return name;
    }
    if (!ensureFileExists(copyPath)) {
        return name;
    }
    if (const Expected<void> written = writeFileAtomically(copyPath, installed.readAll());
        !written) {
        // The failure does not stop the construction: the base class needs the name in either
        // case.
        reportError(written.error().message);
    }
    return name;
}

// Each sub-device's colours into the record's entry of its MAC key, or a new
// entry named by its nickname.
void putSubdeviceColors(ColorModeModel& record,
                        const std::vector<AutoSaveSubdeviceColors>& subdevices) {
    auto& entries = record.subdeviceConfigFileModelList;
    for (const AutoSaveSubdeviceColors& subdevice : subdevices) {
        // The search runs anew for each item and sees entries added by earlier ones, so a macKey
        // given twice ends as one entry with the later colours.
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.subdeviceId == subdevice.macKey;
        });
        if (same != entries.end()) {
            same->colorRgbList = subdevice.colors;
            continue;
        }
        SubdeviceConfigFileModel entry;
        entry.subdeviceId = subdevice.macKey;
        entry.nikeName = subdevice.nickName;
        entry.colorRgbList = subdevice.colors;
        entries.push_back(std::move(entry));
    }
}

}  // namespace

DefaultColorConfigFileProxy::DefaultColorConfigFileProxy(ThreadContext& context)
    : ListConfigFileProxy(context, seededAutoSaveFile(context), ConfigFolder::User, kListKey) {}

Expected<ColorModeModel> DefaultColorConfigFileProxy::getAutoSaveColorModel() {
    Expected<std::vector<ColorModeModel>> list = getList();
    if (!list) {
        return list.error();
    }
    for (ColorModeModel& model : *list) {
        if (model.id == ColorModeModel::kAutoSaveId) {
            return std::move(model);
        }
    }
    return Error{QStringLiteral("RangeError: %1 holds no AutoSave record").arg(path())};
}

Expected<void> DefaultColorConfigFileProxy::saveAutoSaveColorConfig(ColorModeModel model) {
    model.id = ColorModeModel::kAutoSaveId;
    model.name = QStringLiteral("AutoSave");
    return saveColorConfig(model);
}

Expected<void> DefaultColorConfigFileProxy::upsertAutoSaveSubdevice(
    ColorModeModel& autoSave, const SubdeviceConfigFileModel& entry) {
    // Loading comes before the merge, so a list that does not parse returns its error with the
    // caller's autoSave unchanged.
    if (configDeviceList().empty()) {
        if (Expected<std::vector<ColorModeModel>> loaded = getList(); !loaded) {
            return loaded.error();
        }
    }
    auto& entries = autoSave.subdeviceConfigFileModelList;
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& existing) {
        return existing.subdeviceId == entry.subdeviceId;
    });
    if (same != entries.end()) {
        *same = entry;
    } else {
        entries.push_back(entry);
    }
    // The record is saved under the id it already carries; kAutoSaveId is not set here. The
    // caller's autoSave keeps the merged entry even if this save fails.
    return saveColorConfig(autoSave);
}

Expected<void> DefaultColorConfigFileProxy::saveAutoSaveColorConfig(
    ColorModeModel model, const std::vector<AutoSaveSubdeviceColors>& subdevices) {
    putSubdeviceColors(model, subdevices);
    return saveAutoSaveColorConfig(std::move(model));
}

Expected<void> DefaultColorConfigFileProxy::saveAutoSubdeviceColors(
    const std::vector<AutoSaveSubdeviceColors>& subdevices) {
    // Starting from the stored record keeps its other fields and the sub-devices that are not in
    // the argument.
    Expected<ColorModeModel> autoSave = getAutoSaveColorModel();
    if (!autoSave) {
        return autoSave.error();
    }
    putSubdeviceColors(*autoSave, subdevices);
    return saveColorConfig(*autoSave);
}

}  // namespace kelto
