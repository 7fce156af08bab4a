// The viewer's window and what the user does with it: its creation, its
// messages (close, size, keys) gathered as state the frame loop reads, and
// the script's stand-ins for the mouse (resize, minimise and restore). The
// window finds its own state through its user data, so nothing here is
// process-wide.
#pragma once

#include <windows.h>

#include <deque>

#include "viewer_keys.h"

namespace swell::viewer {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A window with a client area of width x height (as the desktop allows),
    // shown; false when it could not be made.
    bool create(int width, int height);

    HWND handle() const { return window_; }

    // Handles the waiting messages; false once the window was closed or the
    // program asked to quit.
    bool pump();

    // The client area as it is now, at least 1 x 1.
    void clientSize(UINT* width, UINT* height) const;

    // The script's mouse: from the size asked for to two thirds of it and
    // back; and minimised, then restored.
    void toggleSize(int width, int height);
    void minimiseAndRestore();

    bool closed = false;
    bool minimised = false;
    // A new client size the device has not followed yet.
    bool resizePending = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    std::deque<Action> typed;  // keyboard actions not yet performed

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

}  // namespace swell::viewer
