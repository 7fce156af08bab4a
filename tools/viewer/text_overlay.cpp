/*
 * Renders text in two passes: GDI draws white on black into a memory bitmap, then a loop turns
 * each pixel into ARGB in a locked Direct3D texture of the same size. create has to succeed first,
 * since setLines returns at once while there is no texture. The last lines drawn are kept, so
 * passing the same non-empty list again costs only a comparison. release sets every handle back to
 * null and can be called repeatedly, which create and the destructor rely on.
 */
#include "text_overlay.h"

#include <cstdint>
#include <cstring>

namespace swell::viewer {
namespace {

constexpr int kLineHeight = 16;
constexpr int kMargin = 4;
// The backing darkens what lies below it to this share of its alpha.
constexpr int kBackingAlpha = 150;

}  // namespace

bool TextOverlay::create(IDirect3DDevice9* device, int width, int height, std::string* error) {
    release();
    width_ = width;
    height_ = height;
    if (FAILED(device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture_, nullptr))) {
        *error = "the text texture could not be created";
        texture_ = nullptr;
        return false;
    }
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    // The negative height asks for 13-pixel characters rather than 13-pixel cells. Greyscale
    // antialiasing, unlike ClearType, keeps red, green and blue equal, so a single channel can
    // serve as the coverage.
    font_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    if (dc_ == nullptr || bitmap_ == nullptr || bits_ == nullptr || font_ == nullptr) {
        *error = "the GDI bitmap for the text could not be created";
        // Works on a half-made set too, because release tests each handle before it frees it.
        release();
        return false;
    }
    oldBitmap_ = SelectObject(dc_, bitmap_);
    oldFont_ = SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    lines_.clear();
    // Writes a fully transparent picture, so the texture has defined contents before the first
    // text. An empty list is exempt from the shortcut in setLines, otherwise it would equal the
    // lines just cleared.
    setLines({});
    return true;
}

void TextOverlay::release() {
    if (texture_ != nullptr) texture_->Release();
    texture_ = nullptr;
    if (dc_ != nullptr) {
        // The old objects go back first: GDI does not properly delete a font or bitmap that is
        // still selected into a device context.
        if (oldFont_ != nullptr) SelectObject(dc_, oldFont_);
        if (oldBitmap_ != nullptr) SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (font_ != nullptr) DeleteObject(font_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    dc_ = nullptr;
    font_ = nullptr;
    bitmap_ = nullptr;
    oldFont_ = oldBitmap_ = nullptr;
    bits_ = nullptr;
}

int TextOverlay::textWidth(const std::string& text) const {
    SIZE size{};
    // Without a usable context the width is estimated at 8 pixels a character, so 5 characters
    // count as 40.
    if (dc_ == nullptr || !GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size))
        return static_cast<int>(text.size()) * 8;
    return size.cx;
}

int TextOverlay::lineRoom() const { return width_ - 2 * kMargin; }

void TextOverlay::setLines(const std::vector<std::string>& lines) {
    if (texture_ == nullptr || (lines == lines_ && !lines.empty())) return;
    lines_ = lines;

    // White text on black; the red channel is then the text's coverage.
    std::memset(bits_, 0, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    int y = kMargin;
    for (const std::string& line : lines) {
        TextOutA(dc_, kMargin, y, line.c_str(), static_cast<int>(line.size()));
        y += kLineHeight;
    }
    // GDI may batch its drawing; the flush completes it before the loop reads bits_ directly.
    GdiFlush();

    D3DLOCKED_RECT rect;
    if (FAILED(texture_->LockRect(0, &rect, nullptr, 0))) return;
    // Three lines leave y at 4 + 3 * 16 = 52, so rows 0 to 55 get the backing. With no lines no
    // row does.
    const int usedHeight = lines.empty() ? 0 : y + kMargin;
    for (int row = 0; row < height_; ++row) {
        const auto* source = static_cast<const std::uint8_t*>(bits_) + static_cast<std::size_t>(row) * width_ * 4;
        // Rows are found through Pitch, which may exceed width * 4.
        auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.pBits) +
                                                        static_cast<std::ptrdiff_t>(row) * rect.Pitch);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t coverage = source[4 * x + 2];
            const std::uint32_t backing = row < usedHeight ? kBackingAlpha : 0;
            // Coverage fills what the backing leaves: 0 gives 150, 128 gives 150 + 105 * 128 / 255
            // = 202, and 255 gives 255. Below the backing alpha equals the coverage.
            const std::uint32_t alpha = backing + (255 - backing) * coverage / 255;
            target[x] = (alpha << 24) | (coverage << 16) | (coverage << 8) | coverage;
        }
    }
    texture_->UnlockRect(0);
}

}  // namespace swell::viewer
