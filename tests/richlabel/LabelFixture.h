// A label core over the fixed measurer (7 px a character, 13 px high, descent 3 at 8 pt),
// ready to parse and lay out, with helpers to find items by text.
#pragma once

#include "TestText.h"
#include "richlabel/FixedMeasurer.h"
#include "richlabel/MDLabelCore.h"

#include <gtest/gtest.h>

#include <string>

namespace lx40::test {

class LabelFixture {
public:
    LabelFixture() {
        LabelFont font;
        font.Family = "Fixed";
        font.Size = 8;
        font.Color = 0x000000;
        label.SetFont(font);
        LabelFont normal = font;
        normal.Color = 0xFF0000;
        label.SetLinkFontNormal(normal);
        LabelFont hover = font;
        hover.Color = 0x0000FF;
        hover.Style = fsUnderline;
        label.SetLinkFontHover(hover);
        label.HandleCreated();
    }

    void Caption(const std::string& utf8) { label.SetCaption(U(utf8)); }

    // The first item whose text is `utf8`, or null.
    const TWordInfo* Item(const std::string& utf8) const {
        const std::u16string text = U(utf8);
        for (const auto& w : label.Words()) {
            if (w->Text == text) {
                return w.get();
            }
        }
        return nullptr;
    }
    // The item, failing the test when it does not exist.
    const TWordInfo& At(const std::string& utf8) const {
        const TWordInfo* item = Item(utf8);
        EXPECT_NE(item, nullptr) << "no item " << utf8;
        static const TWordInfo none(u"", fsNone, 0, 0, clNone, 0);
        return item != nullptr ? *item : none;
    }
    // Runs a paint without drawing, which hands the hit rectangles out.
    void Paint() {
        if (label.BeginPaint()) {
            label.PaintItems({});
        }
    }
    // The centre of the item `utf8`.
    int CenterX(const std::string& utf8) const {
        const auto& b = At(utf8).Bounds;
        return (b.Left + b.Right) / 2;
    }
    int CenterY(const std::string& utf8) const {
        const auto& b = At(utf8).Bounds;
        return (b.Top + b.Bottom) / 2;
    }

    FixedMeasurer measurer;
    MDLabelCore label{measurer};
};

} // namespace lx40::test
