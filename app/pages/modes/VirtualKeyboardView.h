#pragma once

#include "pages/modes/VirtualKeys.h"
#include "ui/base/UiContext.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace kelto {

class KeyCapView;
struct KeyCapOptions;

// The shared base of the two views: the host's list of chosen codes, which
// both views of a host get (so the limit counts keys and buttons together),
// the limit and the host's callback after every change of the list.
class VirtualInputView : public QWidget {
    Q_OBJECT

public:
    using OnChanged = std::function<void(std::vector<int>& pressList)>;

    std::vector<int>& pressList() const { return m_pressList; }
    int maxKeyCount() const { return m_maxKeyCount; }
    bool isFull() const { return m_isFull; }
    // The host's rebuild: every cap shows the list and the limit again.
    void refresh();
    // The cap of a code (keyboard keys, -10 and -11), none when absent.
    KeyCapView* capOf(int code) const;

protected:
    VirtualInputView(const UiContext& ui, std::vector<int>& pressList, int maxKeyCount,
                     OnChanged onChanged, QWidget* parent);

    struct Cap {
        KeyCapView* view = nullptr;
        int code = -1;
        bool enabled = true;
        int place = 0;  // the view's own index of the cap
    };
    // A cap of the view, shown with capOptions; its taps change the list
    // with choose.
    KeyCapView* addCap(Cap cap, void (*choose)(std::vector<int>&, int, bool));
    virtual KeyCapOptions capOptions(const Cap& cap) const = 0;
    // The options every enabled cap shares: font, limit and its text.
    void applyShared(KeyCapOptions& options, int code) const;

    std::vector<Cap> m_caps;

private:
    UiContext m_ui;
    std::vector<int>& m_pressList;
    int m_maxKeyCount;
    OnChanged m_onChanged;
    bool m_isFull = false;
};

// The on-screen keyboard (720 x 180 design units in the key item editor):
// one key cap per place of virtualKeyboardRows.
class VirtualKeyboardView final : public VirtualInputView {
    Q_OBJECT

public:
    VirtualKeyboardView(const UiContext& ui, std::vector<int>& pressList, int maxKeyCount,
                        OnChanged onChanged, QWidget* parent = nullptr);

protected:
    KeyCapOptions capOptions(const Cap& cap) const override;
    void resizeEvent(QResizeEvent* event) override;
};

// The on-screen mouse seen from above (80 x 125 design units): the left
// and the right button over the body.
class VirtualMouseView final : public VirtualInputView {
    Q_OBJECT

public:
    VirtualMouseView(const UiContext& ui, std::vector<int>& pressList, int maxKeyCount,
                     OnChanged onChanged, QWidget* parent = nullptr);

protected:
    KeyCapOptions capOptions(const Cap& cap) const override;
    void resizeEvent(QResizeEvent* event) override;
};

// A combination as the key item's header shows it: each label in a small
// white-framed box, "+" between two.
class CombinationLabelView final : public QWidget {
    Q_OBJECT

public:
    explicit CombinationLabelView(const UiContext& ui, QWidget* parent = nullptr);

    void setLabels(const QStringList& labels);
    const QStringList& labels() const { return m_labels; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    QStringList m_labels;
};

}  // namespace kelto
