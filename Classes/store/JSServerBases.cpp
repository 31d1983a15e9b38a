#include "store/JSServerBases.h"

#include "foundation/KXLinks.h"

namespace {

// The link gains these two entries with the server configuration; until then there is no base.
template <class L> QString serverBase(const L& link) {
    if constexpr (requires { link.qiniuServer(); })
        return link.qiniuServer ? link.qiniuServer() : QString();
    else
        return QString();
}

template <class L> QString publicBase(const L& link) {
    if constexpr (requires { link.qiniuPubilc(); })
        return link.qiniuPubilc ? link.qiniuPubilc() : QString();
    else
        return QString();
}

} // namespace

namespace JSServerBases {

QString qiniuServer() { return serverBase(KXLinks::server()); }
QString qiniuPubilc() { return publicBase(KXLinks::server()); }

} // namespace JSServerBases
