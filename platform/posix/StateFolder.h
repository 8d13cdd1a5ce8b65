#pragma once

#include <QString>

// The program's own folder for state that outlives a run: $XDG_STATE_HOME/vantello/name, or
// ~/.local/state/vantello/name, made private to the user (mode 0700) along with any folder above it
// that is missing. "" when it cannot be made.
QString makeStateFolder(const QString& name);
