/*
 * Looks up the GUI services of the stored thread context at each call and keeps none of them.
 */
#include "ui/base/UiContext.h"

#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/PictureCache.h"

namespace kelto {

TextSizes& UiContext::textSizes() const {
    // Qualified because the member of the same name would hide the free function.
    return kelto::textSizes(m_thread);
}

LayoutScaling& UiContext::layout() const {
    return layoutScaling(m_thread);
}

PictureCache& UiContext::pictures() const {
    return pictureCache(m_thread);
}

DialogManager& UiContext::dialogs() const {
    return dialogManager(m_thread);
}

void UiContext::dismissDialogs() const {
    dialogs().closeAllDialogs();
}

}  // namespace kelto
