/*
 * Builds the blank page with the current thread's context, named after elementKey.
 */
#include "ui/base/EmptyPage.h"

namespace kelto {

EmptyPage::EmptyPage(const QString& elementKey, QWidget* parent)
    : StatefulPage(std::make_unique<EmptyPageState>(ThreadContext::current()), parent) {
    setObjectName(elementKey);
}

}  // namespace kelto
