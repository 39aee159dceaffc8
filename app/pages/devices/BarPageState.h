#pragma once

#include "model/ColorRgbModel.h"
#include "model/ProductModel.h"
#include "model/SceneModel.h"
#include "pages/devices/SpecialViewModel.h"
#include "runtime/Expected.h"
#include "ui/base/BasePageState.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kelto {

class SceneModeController;

// The rules every model page of the special tab shares: it marks its target
// "SPECIAL_DEVICE_SCENE" when shown, runs a scene on the product so that the
// user sees how its sides are laid out, and takes the product's view model
// from its route ({"specialViewModel": SpecialViewModel}) about 100 ms after
// its first build. Leaving the page keeps the scene running.
class BarPageState : public BasePageState {
public:
    static constexpr int kSceneDelayMs = 100;       // after a show
    static constexpr int kArgumentsDelayMs = 100;   // after a build
    static constexpr int kSpecialModeDelayMs = 10;  // after a scene start, past its 5 ms
    static constexpr int kSceneGateMs = 100;
    // Shared with the scene editor: one scene start per 100 ms.
    static inline const QString kSceneGateKey = QStringLiteral("SceneDiyPageState");
    static constexpr ColorRgbModel kBlue{33, 182, 246};
    static constexpr ColorRgbModel kRed{240, 24, 30};

    // arguments: the route's; none keeps the page waiting for them.
    BarPageState(QString pageName, std::optional<QVariantMap> arguments, ThreadContext& context);

    QString typeName() const override { return m_pageName; }
    const QString& pageName() const { return m_pageName; }

    void onPageShow() override;
    // The scene runs on until another page or mode replaces it.
    void onPageClose() override {}

    // The start of every build: while the arguments are not taken, each
    // build asks for them 100 ms later.
    void readRouteArguments();
    // The mode key only (the linked group's with linkage on, else the
    // current product's): nothing is stopped, started, saved or sent.
    void setSpecialDeviceSceneMode();

    const std::optional<SpecialViewModel>& specialViewModel() const { return m_specialViewModel; }
    bool isWaitingForArguments() const { return m_isWaitingForArguments; }
    const SceneModel& sceneModel() const { return m_sceneModel; }

protected:
    // The scene the page starts 100 ms after each show.
    virtual void startSceneAfterShow() = 0;
    // Inside the rebuild that takes the view model.
    virtual void onArgumentsTaken() = 0;

    // The identification scene: blue then red, both sides rising.
    void startIdentifySceneModel();
    // sceneModel anew: one static colour template with these colours.
    void fillSceneModel(int id, const QString& name, ColorRgbList colors,
                        const QString& effectTemplate, int speed);
    // Starts sceneModel when the gate lets it (then the mode key 10 ms
    // later); false when the gate refused it.
    bool startSceneModel();
    // A choice the user made that did not reach its file: the page says so;
    // the product and the page keep the choice.
    void tellIfNotSaved(const Expected<void>& saved, const QString& storePath);
    // The shown product, when it is connected and drives LEDs.
    std::shared_ptr<LedProductModel> shownLedProduct() const;

    SceneModel m_sceneModel;

private:
    void takeRouteArguments();

    QString m_pageName;
    std::optional<QVariantMap> m_arguments;
    SceneModeController* m_sceneModeController;
    std::optional<SpecialViewModel> m_specialViewModel;
    bool m_isWaitingForArguments = true;
};

}  // namespace kelto
