#pragma once

#include "pages/devices/SubDeviceSettings.h"
#include "ui/base/UiContext.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace kelto {

class BaseAlertDialog;
class DialogButton;
class QvImageView;
class SubDeviceAreaPageState;

// The battery indicator of a row: the level ring over 52 x 52 with the
// battery picture and the level as text over it. A level above 100 keeps
// its number; the ring is full.
class BatteryView : public QWidget {
    Q_OBJECT

public:
    BatteryView(const UiContext& ui, double value, QString text, QWidget* parent = nullptr);

    double value() const { return m_value; }
    const QString& text() const { return m_text; }
    void setBattery(double value, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeIcon();
    QFont batteryFont() const;

    UiContext m_ui;
    double m_value;
    QString m_text;
    QvImageView* m_icon;
};

// A BatteryView when show holds, else an empty space of the same size.
QWidget* buildBatteryView(const UiContext& ui, bool show, double value, const QString& text);

// The menu column beside a placed sub-device's row: rename, the settings
// (types with settings only) and unbind; an unplaced sub-device gets an
// empty space. context is the page the dialogs open over.
QWidget* buildDeviceMenu(SubDeviceAreaPageState& state, QWidget* context,
                         const std::shared_ptr<SubDeviceModel>& subDevice);

void showEditNameDialog(SubDeviceAreaPageState& state, QWidget* context,
                        const std::shared_ptr<SubDeviceModel>& subDevice);
// The tree lamps open the pattern picker, the single-colour lamps the lamp
// switch; any other type has no settings.
void onSettingsClick(ThreadContext& thread, LampSwitchDialogModel& model, QWidget* context,
                     const std::shared_ptr<SubDeviceModel>& subDevice);
void showTreeLampPatternDialog(ThreadContext& thread, QWidget* context,
                               const std::shared_ptr<SubDeviceModel>& subDevice);
void showLampSwitchDialog(ThreadContext& thread, LampSwitchDialogModel& model, QWidget* context,
                          const std::shared_ptr<SubDeviceModel>& subDevice);

// The cards that those dialogs show (the gallery shows them too).
BaseAlertDialog* createEditNameCard(SubDeviceAreaPageState& state, QWidget* context,
                                    const std::shared_ptr<SubDeviceModel>& subDevice);
BaseAlertDialog* createTreeLampPatternCard(ThreadContext& thread,
                                           const std::shared_ptr<SubDeviceModel>& subDevice);
// Shows the model as it stands (the show sets it to the spot lamp first).
BaseAlertDialog* createLampSwitchCard(ThreadContext& thread, LampSwitchDialogModel& model,
                                      QWidget* context,
                                      const std::shared_ptr<SubDeviceModel>& subDevice);

// The lamp switch dialog's content: the spot and ambient lamp tiles, ON,
// OFF and Cancel. It shows the page's model and rebuilds by itself.
class LampSwitchDialogContent : public QWidget {
    Q_OBJECT

public:
    LampSwitchDialogContent(ThreadContext& thread, LampSwitchDialogModel& model, QWidget* page,
                            std::shared_ptr<SubDeviceModel> subDevice, QWidget* parent = nullptr);

    void selectLamp(bool isSpot);
    void setSwitch(bool on);

private:
    void rebuild();
    bool isUsable() const { return m_page != nullptr && m_subDevice != nullptr; }

    ThreadContext& m_thread;
    LampSwitchDialogModel& m_model;
    QPointer<QWidget> m_page;  // the model lives as long as the page
    std::shared_ptr<SubDeviceModel> m_subDevice;
    QWidget* m_spotTile;
    QWidget* m_ambientTile;
    DialogButton* m_on;
    DialogButton* m_off;
};

}  // namespace kelto
