#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// The application, with a guard around every event it delivers. Scintilla reports a broken invariant, and
// any allocation can report a lack of memory, by throwing; an exception that reaches Qt's event loop ends
// the program at once, and with it any unsaved text. Here it stops at the event that raised it: the fault
// handler is told, and the program goes on, as Scintilla's own platform layers go on after such a fault.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Told of each exception stopped, with what it says of itself.
    void setFaultHandler(std::function<void(const QString& what)> handler) { m_faultHandler = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void reportFault(const char* what) noexcept;

    std::function<void(const QString&)> m_faultHandler;
};
