/*
 * Returns the two storage bases of the current server, or an empty string for either base whose
 * provider KXLinks has not set yet.
 */
#include "store/JSServerBases.h"

#include "foundation/KXLinks.h"

namespace JSServerBases {

QString qiniuServer() {
    const auto& link = KXLinks::server();
    return link.qiniuServer ? link.qiniuServer() : QString();
}

QString qiniuPubilc() {
    const auto& link = KXLinks::server();
    return link.qiniuPubilc ? link.qiniuPubilc() : QString();
}

} // namespace JSServerBases
