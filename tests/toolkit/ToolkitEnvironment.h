#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>

#include <functional>

namespace zav {
class Window;
}

namespace zav::test {

// Every GUI test runs inside one QApplication with the toolkit started (see
// ToolkitEnvironment.cpp); these helpers drive it.

// Handles pending events and requests for up to ms milliseconds.
void pump(int ms = 0);
// Handles events until the condition holds or the time is up; answers the condition.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// What the window's client area shows now.
QImage grab(const Window& window);
// The colour 0x00RRGGBB of the pixel at bottom-up (x, y) of an image.
int pixelAt(const QImage& image, int x, int y);

}  // namespace zav::test
