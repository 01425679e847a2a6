/*
 * Builds the item texts of the setting lists and answers how long each list is and which of its
 * items are worded elsewhere. The rate, frame and character lists are built once, on first call,
 * and handed out by reference. shapeOf is the one table of sizes and named counts; listSize,
 * isNamedItem and plainItemText all rest on it, so a list that grows must be changed there too
 * unless its size is already derived.
 */
#include "settings/ValueLists.h"

#include "settings/PacketFields.h"

namespace lx40 {

const std::vector<std::string>& baudRates() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> items;
        for (const unsigned rate : kBaudRates)
            items.push_back(std::to_string(rate));
        return items;
    }();
    return list;
}

const std::vector<std::string>& frameFormats() {
    // Each item reads as its frame's name ("8N1").
    static const std::vector<std::string> list = [] {
        std::vector<std::string> items;
        // The list ends at the first index for which frameFormat gives nothing, so its length
        // follows that function.
        for (int i = 0; const auto f = frameFormat(i); ++i)
            items.push_back(frameName(*f));
        return items;
    }();
    return list;
}

const std::vector<std::string>& characterList() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> items;
        items.reserve(kCharacterCount);
        for (int code = 0; code < kCharacterCount; ++code) {
            if (code < static_cast<int>(ControlCharNames.size()))
                items.push_back("#" + std::to_string(code) + " (" +
                                std::string(ControlCharNames[code]) + ")");
            else
                items.push_back(std::string(1, static_cast<char>(code)));
        }
        return items;
    }();
    return list;
}

std::string withControlNames(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xE1 is negative; without the cast it would pass
        // the test below and index outside the name table.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32)
            out.append("<").append(ControlCharNames[u]).append(">");
        else
            out += c;
    }
    return out;
}

int dropDownIndex(int requested, int count) {
    return requested >= 0 && requested < count ? requested : -1;
}

int radioIndex(int requested, int count) {
    if (requested < -1 || count <= 0)
        return -1;
    // With four items, 7 gives 3, while -1 passes through as no selection.
    return requested >= count ? count - 1 : requested;
}

namespace {

// Items 0 .. named-1 of these lists are named in words; the rest read as `plain` gives them.
struct ListShape {
    int size;
    int named; // the first `named` items
};

ListShape shapeOf(ValueList list) {
    switch (list) {
    case ValueList::BaudRate:
        return {static_cast<int>(kBaudRates.size()), 0};
    case ValueList::FrameFormat:
        return {static_cast<int>(frameFormats().size()), 0};
    case ValueList::Character:
        return {kCharacterCount, 0};
    case ValueList::CutCount:
        return {21, 1};
    case ValueList::Font:
        return {3, 3};
    case ValueList::Brightness:
        return {7, 3};
    case ValueList::DecimalPoint:
        return {5, 1};
    case ValueList::ClockMode:
        return {4, 4};
    case ValueList::DisplayVersion:
        return {2, 2};
    }
    return {0, 0};
}

std::string fromList(const std::vector<std::string>& items, int index) {
    return items[static_cast<std::size_t>(index)];
}

} // namespace

int listSize(ValueList list) {
    return shapeOf(list).size;
}

bool isNamedItem(ValueList list, int index) {
    return index >= 0 && index < shapeOf(list).named;
}

std::string plainItemText(ValueList list, int index) {
    // This range check is what lets fromList index its vector unchecked.
    if (index < 0 || index >= listSize(list) || isNamedItem(list, index))
        return {};
    switch (list) {
    case ValueList::BaudRate:
        return fromList(baudRates(), index);
    case ValueList::FrameFormat:
        return fromList(frameFormats(), index);
    case ValueList::Character:
        return fromList(characterList(), index);
    case ValueList::CutCount:
        return std::to_string(index);
    case ValueList::Brightness:
        // Indexes 3 to 6 get here: 3 gives 25 * 1 = "25%", 6 gives 25 * 4 = "100%".
        return std::to_string(25 * (index - 2)) + "%";
    case ValueList::DecimalPoint:
        // The index is the number of decimals: 1 gives "0.0", 4 gives "0.0000".
        return "0." + std::string(static_cast<std::size_t>(index), '0');
    case ValueList::Font:
    case ValueList::ClockMode:
    case ValueList::DisplayVersion:
        break;
    }
    return {};
}

} // namespace lx40
