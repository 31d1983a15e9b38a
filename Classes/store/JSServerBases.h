#pragma once
// The cloud-storage bases that models put in front of relative paths. They come from the server
// configuration in force, reached through KXLinks::server(); no value until the API client
// installs them.
#include <QString>

namespace JSServerBases {

QString qiniuServer(); // base URL of user files (avatars, comic documents)
QString qiniuPubilc(); // base URL of public resource files (package archives)

} // namespace JSServerBases
