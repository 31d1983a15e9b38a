#pragma once
// The files the test server serves as cloud storage beside the demo documents, drawn so that every
// picture and archive its fixtures name exists:
//   <demo>/public/  the cloud material packages the fixtures name (real archives with the seven tables
//                   and drawn pictures, at the named locations), every picture of them and of the
//                   built-in packages at its resource path, and a drawn picture for every other
//                   picture the fixtures name (covers, shop thumbnails, beauty parts, banners ...);
//   <demo>/user/    a drawn picture for every picture of users' uploads the fixtures name (avatars,
//                   comic and series titles, character thumbnails) that the demo documents lack.
#include <QList>
#include <QString>

namespace PublicContent {

struct CloudPackage {
    qint64 cloudId;   // the shop's package id; also the archive's package row id
    QString location; // the archive's path below the public file base
    qint64 resources; // how many resources (one atom each) it holds
};
// The drawn cloud packages, in the order they are written.
QList<CloudPackage> cloudPackages();

// Writes both folders; `resources` is the app resource folder with the built-in archives already in
// it. False with a message on failure.
bool write(const QString& resources, const QString& demoFolder, const QString& fixtures, QString* message);

} // namespace PublicContent
