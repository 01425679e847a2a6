// Caption -> parse -> layout with a fixed measurer -> paint -> pointer and button handling.
// The first bytes choose the label's settings; the rest is the caption as UTF-8 (and, read as
// UTF-16 units, once more through Caption so that invalid UTF-8 paths and surrogates both run).
#include "richlabel/FixedMeasurer.h"
#include "richlabel/MDLabelCore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Exercise(lx40::MDLabelCore& label) {
    if (label.BeginPaint()) {
        label.PaintItems(
            [](const lx40::TWordInfo& item, const lx40::LabelFont&) { (void)item.Bounds.Width(); });
    }
    const int w = label.Width();
    const int h = label.Height();
    const int points[][2] = {{0, 0}, {w / 2, h / 2}, {w, h}, {w / 3, 6}, {-1, 5}, {w + 1, h}};
    for (const auto& p : points) {
        label.PointerMove(p[0], p[1]);
        label.ButtonPress(lx40::MouseButton::Left, p[0], p[1]);
        label.ButtonRelease(lx40::MouseButton::Left, p[0], p[1]);
    }
    label.PointerLeave();
    (void)label.HeightForWidth(w / 2 + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    lx40::FixedMeasurer measurer;
    lx40::MDLabelCore label(measurer);
    const std::uint8_t flags = data[0];
    label.SetAutoSizeWidth((flags & 1) != 0);
    label.SetAutoSizeHeight((flags & 2) != 0);
    label.SetCompressSpaces((flags & 4) != 0);
    label.SetTextAlignment(static_cast<lx40::TextAlign>((flags >> 3) % 3));
    label.SetMaxWidth((flags & 0x20) != 0 ? data[1] : 0);
    label.SetTabWidth(data[2] % 17);
    label.SetBounds(data[3] * 2, 13);
    int clicks = 0;
    label.OnLinkClicked = [&clicks](int, const std::u16string&) { ++clicks; };
    if ((flags & 0x40) != 0) {
        label.OnGetLinkStyle = [](int index, const std::u16string&, lx40::LabelFont& normal,
                                  lx40::LabelFont& hover) {
            normal.Size = index % 40;
            hover.Size = 8 + index % 3;
        };
    }
    label.HandleCreated();

    const std::string caption(reinterpret_cast<const char*>(data + 4), size - 4);
    label.SetCaptionUTF8(caption);
    Exercise(label);

    std::u16string wide;
    for (std::size_t i = 4; i + 1 < size; i += 2) {
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    label.SetCaption(wide);
    Exercise(label);
    return 0;
}
