// Lines of text drawn with GDI into a bitmap and copied into a managed
// A8R8G8B8 texture, for drawOverlay. White text on a half-dark backing.
// A managed texture survives a device Reset, so the overlay is kept across it.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <string>
#include <vector>

namespace swell::viewer {

class TextOverlay {
public:
    TextOverlay() = default;
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;
    ~TextOverlay() { release(); }

    bool create(IDirect3DDevice9* device, int width, int height, std::string* error);
    void release();

    // Redraws the texture when the lines differ from the last ones.
    void setLines(const std::vector<std::string>& lines);

    // The width in pixels that `text` takes in the overlay's font, and the
    // room a line has (the texture's width less the margins).
    int textWidth(const std::string& text) const;
    int lineRoom() const;

    IDirect3DTexture9* texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    IDirect3DTexture9* texture_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace swell::viewer
