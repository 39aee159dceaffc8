#pragma once

#include "shell/home/HomePageModel.h"
#include "ui/base/UiContext.h"

class QWidget;

namespace kelto {

class BaseAlertDialog;

// The tip that a wireless manager has no sub-device in the colour zone yet:
// the drag picture, the text and "cancel" (and "goToSetting" when asked);
// every button first dismisses the dialogs.
BaseAlertDialog* createWirelessZeroTipDialog(const UiContext& ui, const WirelessZeroTip& tip);
void showWirelessZeroTipDialog(const UiContext& ui, QWidget* context, const WirelessZeroTip& tip);

}  // namespace kelto
