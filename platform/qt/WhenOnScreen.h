#pragma once

#include <functional>

class QWidget;

// Calls `call` from the event loop once the shown window `window` is first on screen, so that what the call
// paints is seen as it is painted; or after a short wait, for a window that is never exposed (one started
// minimised), so that the call always runs.
void callWhenOnScreen(QWidget& window, std::function<void()> call);
