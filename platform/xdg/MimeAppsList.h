#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A user's mimeapps.list (freedesktop.org MIME Applications Associations Specification), edited as
// text so that every line this program does not own stays as the user or another program wrote it.
class MimeAppsList {
public:
    // The file with desktopId as the default application of mimeType: every "mimeType=..." line of
    // [Default Applications] is replaced, or one is added at the end of that group, or the group is
    // added at the end of the file.
    static QByteArray withDefaultApplication(QByteArrayView file, QByteArrayView mimeType, QByteArrayView desktopId);
};
