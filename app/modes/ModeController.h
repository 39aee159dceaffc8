#pragma once

#include "core/BaseController.h"
#include "model/ModeAttribute.h"

#include <QString>

namespace kelto {

class RunTimeProductVariable;
class RunTimeSelectionState;

// A mode controller of the registry: what the pages call to change a
// product's mode and its running effects. Main thread only; every operation
// does less, never fails, when the linked group, the current product or an
// effect is missing.
class ModeController : public ModeControllerListener {
public:
    // The thread's product registry and selection state: whose mode and
    // effects the linkage steps change.
    ModeController(RunTimeProductVariable& registry, const RunTimeSelectionState& selection)
        : m_registry(registry), m_selection(selection) {}
    ModeController(const ModeController&) = delete;
    ModeController& operator=(const ModeController&) = delete;
    ~ModeController() override = default;

    // A result of a controller this one listens to; nothing by default.
    void callBackColorRgbList(const QString&, const MessageValue&) override {}

    // After linkage was switched off: the linked group's and the current
    // product's effects stopped, then this mode's effects started again
    // (startEffectsAfterLinkage).
    void restartEffects();
    // The second half of restartEffects; nothing by default.
    virtual void startEffectsAfterLinkage() {}

    // The linked group's mode key with linkage on (when the group exists),
    // else the current product's (when there is one).
    void setProductModeKey(ModeKey key);
    // The key, scene and music effects of one attribute, stopped and kept.
    static void stopModeEffects(ModeAttribute& attribute) { attribute.stopEffects(); }
    // The linked group's effects, then the current product's, whatever the
    // linkage flag.
    void stopLinkedAndBoundEffects();

protected:
    RunTimeProductVariable& m_registry;
    const RunTimeSelectionState& m_selection;
};

}  // namespace kelto
