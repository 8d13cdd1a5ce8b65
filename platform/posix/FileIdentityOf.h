#pragma once

#include "platform/FileIdentity.h"

#include <QString>
#include <optional>

// The identity of the file at path, after symlinks, as the file a read or a save there reaches;
// nothing when there is no file there, or it cannot be looked at.
std::optional<FileIdentity> fileIdentityOf(const QString& path);
