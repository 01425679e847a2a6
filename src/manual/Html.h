// A page of the manual's markdown subset (Manual.h) written as one HTML document that needs
// nothing but itself and its pictures: styles inside, no script, no address outside. The user
// guide is made with it at build time. Pure function over values; any thread.
#pragma once

#include "manual/Manual.h"

#include <string>
#include <string_view>

namespace lx40::manual {

// `language` goes into the document's lang attribute ("hu", "en"). Headings get ids (s1, s2, ...)
// and a table of contents after the title; consecutive bullets make one list, consecutive
// definitions one definition list; text is escaped, so the source cannot add markup.
std::string toHtml(const Page& page, std::string_view language);

// Text with &, <, > and " written as entities.
std::string htmlEscape(std::string_view text);

} // namespace lx40::manual
