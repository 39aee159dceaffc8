#pragma once

#include "ui/base/BasePage.h"

#include <vector>

class QLabel;

namespace kelto {

enum class PageHook { show, close };

// The state of a page that is not built yet: it remembers the hooks its
// hosts called, in order.
class StandInPageState final : public BasePageState {
public:
    explicit StandInPageState(QString name, ThreadContext& context = ThreadContext::current())
        : BasePageState(context), m_name(std::move(name)) {}
    QString typeName() const override { return QStringLiteral("StandInPageState"); }

    const QString& name() const { return m_name; }
    const std::vector<PageHook>& hooks() const { return m_hooks; }
    int count(PageHook hook) const;
    void clearHooks() { m_hooks.clear(); }

    void onPageShow() override { m_hooks.push_back(PageHook::show); }
    void onPageClose() override { m_hooks.push_back(PageHook::close); }

private:
    QString m_name;
    std::vector<PageHook> m_hooks;
};

// A page that is not built yet: its name (a translation key) in the middle of
// an empty page.
class StandInPage final : public StatefulPage<StandInPageState> {
    Q_OBJECT
public:
    StandInPage(const QString& name, const QString& elementKey, QWidget* parent = nullptr);

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
};

}  // namespace kelto
