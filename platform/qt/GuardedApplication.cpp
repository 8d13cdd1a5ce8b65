#include "platform/qt/GuardedApplication.h"

#include <cstdio>
#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportFault(error.what());
    } catch (...) {
        reportFault("unknown exception");
    }
    return false;
}

void GuardedApplication::reportFault(const char* what) noexcept
{
    std::fprintf(stderr, "vantello: an event ended in an exception: %s\n", what);
    if (!m_faultHandler)
        return;
    // The handler keeps the text; a second fault while it does so, even for want of memory, must not end
    // the program either.
    try {
        m_faultHandler(QString::fromLocal8Bit(what));
    } catch (...) {
        std::fputs("vantello: keeping the text after that fault failed too\n", stderr);
    }
}
