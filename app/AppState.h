#pragma once

#include <QString>
#include <QStringList>

// The program-wide state: the command line and the file the text belongs to ("" for none).
struct AppState {
    QStringList CommandLineArgs;
    QString CurrentFileName;
};
