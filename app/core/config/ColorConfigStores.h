#pragma once

#include "core/ColorConfigJson.h"
#include "core/config/BaseConfigFileProxy.h"
#include "core/config/ListConfigFileProxy.h"

#include <memory>

namespace kelto {

// The colour configurations the user saved by name.
class UserColorConfigFileProxy : public ListConfigFileProxy<ColorModeModel> {
public:
    static constexpr const char* kListKey = "colors";
    explicit UserColorConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("colorConfig.json"), ConfigFolder::User,
                              kListKey) {}

    Expected<std::vector<ColorModeModel>> getColorConfigList() { return getList(); }
    // Upsert and delete by id. A write that fails is an error, and the store
    // keeps its list as it was before the call (the file holds that too).
    Expected<void> saveColorConfig(const ColorModeModel& model) { return saveRecord(model); }
    Expected<bool> deleteColorConfig(const ColorModeModel& model) { return deleteRecord(model); }
};

// The colours of one wireless sub-device for the AutoSave record.
struct AutoSaveSubdeviceColors {
    QString macKey;
    QString nickName;  // used only when the record has no entry for macKey yet
    ColorRgbList colors;
};

// The AutoSave record (id 0, "AutoSave"): the colours the colour page saves
// after every change. The installed colorConfig.json is shared by every user
// and often not writable, so this store works on a copy in the user folder
// that is seeded from the installed file while the copy is missing or empty.
// The record is found by its id, wherever it stands in the list.
class DefaultColorConfigFileProxy : public ListConfigFileProxy<ColorModeModel> {
public:
    static constexpr const char* kListKey = "colors";
    // The user-folder copy of the installed colorConfig.json.
    static constexpr const char* kFileName = "autoSaveColorConfig.json";

    explicit DefaultColorConfigFileProxy(ThreadContext& context);

    Expected<std::vector<ColorModeModel>> getColorConfigList() { return getList(); }
    Expected<void> saveColorConfig(const ColorModeModel& model) { return saveRecord(model); }

    // Parses the list anew and gives the record with id 0; fails when the
    // list does not parse or holds no such record.
    Expected<ColorModeModel> getAutoSaveColorModel();

    // Stores model as the AutoSave record (its id and name are set here).
    Expected<void> saveAutoSaveColorConfig(ColorModeModel model);
    // The same with each sub-device's colours put into the record first (an
    // entry of the same MAC key is replaced, its nickname kept): one write.
    Expected<void> saveAutoSaveColorConfig(ColorModeModel model,
                                           const std::vector<AutoSaveSubdeviceColors>& subdevices);

    // Puts entry into autoSave's sub-device list (replacing the entry with
    // the same subdeviceId) and saves autoSave.
    Expected<void> upsertAutoSaveSubdevice(ColorModeModel& autoSave,
                                           const SubdeviceConfigFileModel& entry);

    // Stores each sub-device's colours, in list order, in the stored AutoSave
    // record: one write for them all.
    Expected<void> saveAutoSubdeviceColors(const std::vector<AutoSaveSubdeviceColors>& subdevices);
};

// The two colorConfig.json stores that start-up makes (installed in group 1,
// user in group 2). They keep no records; their lasting effect is that the
// user file exists afterwards.
class StartupColorConfigFileProxies {
public:
    void createInstalled(ThreadContext& context) {
        m_installed = std::make_unique<BaseConfigFileProxy>(
            context, QStringLiteral("colorConfig.json"), ConfigFolder::Installed);
    }
    void createUser(ThreadContext& context) {
        m_user = std::make_unique<BaseConfigFileProxy>(context, QStringLiteral("colorConfig.json"),
                                                       ConfigFolder::User);
    }
    const BaseConfigFileProxy* installed() const { return m_installed.get(); }
    const BaseConfigFileProxy* user() const { return m_user.get(); }

private:
    std::unique_ptr<BaseConfigFileProxy> m_installed;
    std::unique_ptr<BaseConfigFileProxy> m_user;
};

}  // namespace kelto
