#include "platform/qt/WhenOnScreen.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>

namespace {
using namespace std::chrono_literals;

// Under a window manager the first expose comes within tens of milliseconds of showing the window.
constexpr auto longestWait = 500ms;

// Runs the call on the first of the window's expose and the wait's end, once, and then deletes itself.
class OnScreenWatch : public QObject {
public:
    OnScreenWatch(QWindow& window, std::function<void()> call)
        : QObject(&window)
        , m_call(std::move(call))
    {
        window.installEventFilter(this);
        m_wait.setSingleShot(true);
        QObject::connect(&m_wait, &QTimer::timeout, this, [this] { run(); });
        m_wait.start(longestWait);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The expose event paints the window once it has passed this filter; the queued call runs after that.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        if (!m_call)
            return;
        const std::function<void()> call = std::move(m_call);
        m_call = nullptr;
        // A wait left running woke the program half a second after it started, long after its use.
        m_wait.stop();
        deleteLater();
        call();
    }

    std::function<void()> m_call;
    QTimer m_wait;
};
} // namespace

void callWhenOnScreen(QWidget& window, std::function<void()> call)
{
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->isExposed()) {
        QTimer::singleShot(0, &window, std::move(call));
        return;
    }
    new OnScreenWatch(*handle, std::move(call));
}
