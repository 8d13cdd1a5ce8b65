#pragma once

#include "bench/support/BenchSupport.h"
#include "platform/qt/SongTypeface.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The application a benchmark of the window runs in, made as the program makes its own: offscreen unless
// QT_QPA_PLATFORM says otherwise, with settings, runtime files, copies of unsaved text and the benchmark's
// files in a throw-away folder, and 宋体 mapped. Without that mapping fontconfig picks a Latin font and every
// hanzi is measured and drawn from a fallback, which measures a different thing.
class BenchApplication {
public:
    BenchApplication(int& argc, char** argv)
    {
        preferOffscreen();
        if (!m_folder.isValid()) {
            std::fprintf(stderr, "no temporary folder for the benchmark\n");
            std::exit(1);
        }
        usePrivateFolders(m_folder);
        m_application = std::make_unique<QApplication>(argc, argv);
        mapSongTypeface();
    }

    const QTemporaryDir& folder() const { return m_folder; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QApplication> m_application;
};
