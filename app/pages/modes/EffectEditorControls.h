#pragma once

#include "ui/widgets/ControlPainting.h"
#include "ui/widgets/MySlider.h"

#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kelto {

class BaseAlertDialog;
class EffectEditorBase;

// The shared controls of the effect editors: the template pickers and the
// speed slider.

// The names in the current language (a name the table lacks as it stands).
QStringList templateTexts(std::span<const std::string_view> names);

// One entry of a template picker: its text, in a box of the accent colour
// while it is the highlighted one.
class TemplatePickerRow : public ControlWidget {
    Q_OBJECT

public:
    TemplatePickerRow(const UiContext& ui, QString text, std::function<void()> onTap,
                      QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    const QString& text() const { return m_text; }
    // The divider above the row (every row but the first).
    void setDivider(bool divider);

protected:
    void activate(const QPointF& position) override;
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovered) override;

private:
    UiContext m_ui;
    QString m_text;
    std::function<void()> m_onTap;
    bool m_highlighted = false;
    bool m_divider = false;
};

// The scrolling list of a template picker, 400 design units high, showing
// its top first. A tap on an entry highlights it, reports it to onPick and
// closes the dialogs.
class TemplatePickerList : public QScrollArea {
    Q_OBJECT

public:
    TemplatePickerList(const UiContext& ui, const QStringList& texts, int selectedIndex,
                       std::function<void(int)> onPick, QWidget* parent = nullptr);

    int highlightedIndex() const { return m_highlighted; }
    const std::vector<TemplatePickerRow*>& rows() const { return m_rows; }

private:
    void pick(int index);

    UiContext m_ui;
    std::vector<TemplatePickerRow*> m_rows;
    int m_highlighted;
    std::function<void(int)> m_onPick;
};

// The picker's card: the title over the list of texts, selectedIndex
// highlighted, and a cancel button.
BaseAlertDialog* createTemplatePicker(const UiContext& ui, int selectedIndex, const QString& title,
                                      const QStringList& texts, std::function<void(int)> onPick);
// The picker through the dialog manager: it replaces the open dialogs and
// shows 100 ms later over context's window.
void showTemplatePicker(const UiContext& ui, QWidget* context, int selectedIndex,
                        const QString& title, const QStringList& texts,
                        std::function<void(int)> onPick);
// The picker of the fifteen colour templates, titled "colorChange".
void showColorTemplatePicker(const UiContext& ui, QWidget* context, int selectedIndex,
                             std::function<void(int)> onPick);

// An editor's two template buttons: the picker of its record's template,
// over owner (the widget that owns editor), whose pick goes to editor while
// owner is there.
void openColourTemplatePicker(QWidget* owner, EffectEditorBase& editor);
void openEffectTemplatePicker(QWidget* owner, EffectEditorBase& editor);
// An editor's colour chip row, in parent: its taps select, add and remove
// colours of editor while owner is there.
QWidget* buildEditorChipRow(QWidget* owner, EffectEditorBase& editor, QWidget* parent);

// The speed slider (speed.png, 320 x 20, 1..100): a speed s stands at
// 0.99 s + 1 and reads s %. Drags change nothing; the release reports the
// slider's value to onSpeed (the caller keeps its whole part).
MySlider* buildSpeedSlider(const UiContext& ui, double speed, std::function<void(double)> onSpeed,
                           QWidget* parent = nullptr);

}  // namespace kelto
