#pragma once

#include "runtime/Expected.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

namespace kelto {

// Checks a detached Ed25519 signature (64 bytes) of data against a raw 32-byte
// public key.
Expected<void> verifyEd25519(QByteArrayView data, QByteArrayView signature,
                             QByteArrayView publicKey);

}  // namespace kelto
