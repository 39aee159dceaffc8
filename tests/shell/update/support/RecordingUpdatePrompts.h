#pragma once

#include "shell/update/UpdatePrompts.h"

#include <vector>

namespace kelto::test {

// Keeps what the update flow asked to show; a test presses the buttons.
class RecordingUpdatePrompts final : public UpdatePrompts {
public:
    void showUpdatePrompt(const UpdatePrompt& prompt) override { prompts.push_back(prompt); }
    void showDownloadProgress() override { ++downloadDialogs; }
    void showLoading() override { ++loadingDialogs; }
    void showAlreadyUpdate() override { ++alreadyUpdateDialogs; }
    void dismissAll() override { ++dismissals; }

    std::vector<UpdatePrompt> prompts;
    int downloadDialogs = 0;
    int loadingDialogs = 0;
    int alreadyUpdateDialogs = 0;
    int dismissals = 0;
};

}  // namespace kelto::test
