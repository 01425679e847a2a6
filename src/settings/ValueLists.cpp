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
        for (int i = 0; const auto f = frameFormat(i); ++i)
            items.push_back(frameName(*f));
        return items;
    }();
    return list;
}

const std::vector<std::string>& cutCounts() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> items{"0 (nincs levágás)"};
        for (int i = 1; i <= 20; ++i)
            items.push_back(std::to_string(i));
        return items;
    }();
    return list;
}

const std::vector<std::string>& fonts() {
    static const std::vector<std::string> list = {"Széles (5 karakter)", "Vékony (5 karakter)",
                                                  "Keskeny (6 karakter)"};
    return list;
}

const std::vector<std::string>& brightness() {
    static const std::vector<std::string> list = {"Automatikus (sötét)",
                                                  "Automatikus (közepes)",
                                                  "Automatikus (világos)",
                                                  "25%",
                                                  "50%",
                                                  "75%",
                                                  "100%"};
    return list;
}

const std::vector<std::string>& decimalPoints() {
    static const std::vector<std::string> list = {"0 - Nincs", "0.0", "0.00", "0.000", "0.0000"};
    return list;
}

const std::vector<std::string>& clockModes() {
    static const std::vector<std::string> list = {
        "Ne jelenítse meg az órát", "Megjelenítés, ha a mért tömeg 0",
        "Megjelenítés, ha a mérleg ki van kapcsolva",
        "Megjelenítés 0 tömegnél, és kikapcsolt állapotban is"};
    return list;
}

const std::vector<std::string>& displayVersions() {
    static const std::vector<std::string> list = {"1. régi verzió (~2020-2024)",
                                                  "2. új verzió (~2024-) és az összes rádiós"};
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
    return requested >= count ? count - 1 : requested;
}

std::string itemText(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

} // namespace lx40
