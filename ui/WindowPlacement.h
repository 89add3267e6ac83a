#pragma once
// Where a window of the module opens.

class QWidget;

// Moves `window` (not shown yet, or shown) so that it is centred over `over`
// when that is a visible window, else centred on its screen; it stays inside
// the screen's free area either way.
void centreWindow(QWidget *window, const QWidget *over = nullptr);
