#pragma once

#include "core/config/BaseConfigFileProxy.h"
#include "ui/base/ToastView.h"

#include <QSaveFile>
#include <QStringList>
#include <QWidget>

namespace kelto::test {

// From now on the store's writes are cancelled just before they commit: the
// file keeps what it held and the store reports the write as failed. (The
// tests may run as root, whom a read-only folder does not stop.)
inline void failWrites(BaseConfigFileProxy& store) {
    store.setBeforeCommitHook([](QSaveFile& file) { file.cancelWriting(); });
}
inline void allowWrites(BaseConfigFileProxy& store) {
    store.setBeforeCommitHook(nullptr);
}

// The English warning of a save that did not reach the file of that name.
inline QString notSavedText(const QString& fileName) {
    return QStringLiteral("Not saved: %1 could not be written.").arg(fileName);
}

// The messages of the toasts shown in window, oldest first.
inline QStringList toastMessages(const QWidget& window) {
    QStringList messages;
    for (const ToastView* toast : window.findChildren<ToastView*>()) {
        messages.append(toast->options().message);
    }
    return messages;
}

}  // namespace kelto::test
