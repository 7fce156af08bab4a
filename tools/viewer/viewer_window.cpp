/*
 * Creates a Win32 window and turns its messages into plain fields for a frame loop to read. create
 * hands the object's address to CreateWindowA, procedure stores it with the window and forwards
 * messages to onMessage, which records closing, size changes and keys. Queued messages wait for
 * pump, so the loop has to call it regularly; toggleSize and minimiseAndRestore call it
 * themselves.
 */
#include "viewer_window.h"

#include <algorithm>
#include <cstdio>

namespace swell::viewer {
namespace {

constexpr char kWindowClass[] = "swell-viewer";

}  // namespace

Window::~Window() {
    // DestroyWindow sends its last messages through procedure while this object still exists. The
    // handle is null if create never ran or failed.
    if (window_ != nullptr) DestroyWindow(window_);
}

bool Window::create(int width, int height) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);

    // Grows the wanted client area by borders and title bar. The left and top edges become
    // negative, which is why the outer size is taken as a difference.
    RECT frame = {0, 0, width, height};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowA(kWindowClass, "swell viewer", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            windowClass.hInstance, this);
    if (window_ == nullptr) return false;
    ShowWindow(window_, SW_SHOWNORMAL);
    return true;
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's state rides in its user data, set from the creation's
    // parameter before any message that needs it.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE, when no object is attached yet; they get the
    // default handling.
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    const LRESULT handled = self->onMessage(message, wParam, lParam);
    return handled != 0 ? DefWindowProcA(window, message, wParam, lParam) : 0;
}

// 0 when the message is handled here, 1 for the default handling.
LRESULT Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Not passed on to DefWindowProc, which would destroy the window at once. The handle stays
    // valid until the destructor.
    case WM_CLOSE: closed = true; return 0;
    case WM_SIZE:
        if ((wParam == SIZE_MINIMIZED) != minimised) {
            minimised = wParam == SIZE_MINIMIZED;
            std::printf("window %s\n", minimised ? "minimised" : "restored");
            std::fflush(stdout);
        }
        // A minimised window reports no usable size, so the last pending one is kept. Later sizes
        // overwrite earlier ones, leaving one resize to follow.
        if (!minimised && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
            resizePending = true;
            pendingWidth = LOWORD(lParam);
            pendingHeight = HIWORD(lParam);
        }
        return 0;
    case WM_KEYDOWN: {
        const Action action = actionForVirtualKey(static_cast<unsigned>(wParam));
        if (action != Action::None) typed.push_back(action);
        return 0;
    }
    case WM_CHAR: {
        char c = static_cast<char>(wParam);
        // Folds capitals, so N works as n. The script-only keys W and M therefore cannot be typed
        // as such.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const Action action = actionForChar(c);
        if (action != Action::None) typed.push_back(action);
        return 0;
    }
    default: return 1;
    }
}

bool Window::pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) closed = true;
        // Posts a WM_CHAR for a key press that yields a character; this same loop then picks it
        // up.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return !closed;
}

void Window::clientSize(UINT* width, UINT* height) const {
    RECT client;
    GetClientRect(window_, &client);
    *width = static_cast<UINT>(std::max<LONG>(1, client.right - client.left));
    *height = static_cast<UINT>(std::max<LONG>(1, client.bottom - client.top));
}

void Window::toggleSize(int width, int height) {
    UINT nowWidth, nowHeight;
    clientSize(&nowWidth, &nowHeight);
    // At 960 x 540 this asks for 640 x 360. From any other size, including one the desktop chose,
    // it asks for the full size again.
    const bool atFirstSize = static_cast<int>(nowWidth) == width && static_cast<int>(nowHeight) == height;
    RECT frame = {0, 0, atFirstSize ? width * 2 / 3 : width, atFirstSize ? height * 2 / 3 : height};
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    pump();
}

void Window::minimiseAndRestore() {
    ShowWindow(window_, SW_MINIMIZE);
    // Handles what the minimising queued before the window is restored.
    pump();
    ShowWindow(window_, SW_RESTORE);
    pump();
}

}  // namespace swell::viewer
