// The user guide's pages as HTML: structure, escaping, pictures, links and the language.
#include "manual/Html.h"

#include <gtest/gtest.h>

namespace lx40::manual {
namespace {

// A plain substring search. One long part therefore also checks the order and adjacency of
// everything in it, while separate calls say nothing about the order of their parts.
bool has(const std::string& html, const std::string& part) {
    return html.find(part) != std::string::npos;
}

TEST(Html, BlocksBecomeElementsAndListsAreGrouped) {
    const std::string html = toHtml(parsePage("% guide(7) | Kézikönyv\n"
                                              "# Első\n"
                                              "## Al\n"
                                              "text **bold** *it* `code`\n\n"
                                              "- a\n- b\n\n"
                                              "x\n:   y\n\n"
                                              "z\n:   w\n\n"
                                              "    code <line>\n\n"
                                              "# Második\n"
                                              "![A kép](../images/p.png)\n"),
                                    "hu");
    EXPECT_TRUE(has(html, "<html lang=\"hu\">"));
    EXPECT_TRUE(has(html, "<title>Kézikönyv</title>"));
    // Only the # headings are numbered and listed. "Al" stands between the two but gets neither an
    // id nor an entry, so "Második" is s2, not s3.
    EXPECT_TRUE(has(html, "<nav>\n<ol>\n<li><a href=\"#s1\">Első</a></li>\n"
                          "<li><a href=\"#s2\">Második</a></li>\n</ol>\n</nav>"));
    // One unbroken string from the first heading to the end of the body, so a stray element
    // between blocks fails too. The definitions of x and z are separated by a blank line in the
    // source and still share one dl.
    EXPECT_TRUE(has(html, "<h2 id=\"s1\">Első</h2>\n<h3>Al</h3>\n"
                          "<p>text <strong>bold</strong> <em>it</em> <code>code</code></p>\n"
                          "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n"
                          "<dl>\n<dt>x</dt>\n<dd>y</dd>\n<dt>z</dt>\n<dd>w</dd>\n</dl>\n"
                          "<pre>code &lt;line&gt;</pre>\n<h2 id=\"s2\">Második</h2>\n"
                          "<figure><img src=\"../images/p.png\" alt=\"A kép\">"
                          "<figcaption>A kép</figcaption></figure>\n</body>"));
    // This holds because the source above has no link; a link added there with a web address would
    // fail it.
    EXPECT_FALSE(has(html, "http")); // nothing outside the document and its pictures
    EXPECT_FALSE(has(html, "<script"));
}

TEST(Html, SourceTextCannotAddMarkup) {
    const std::string html = toHtml(parsePage("a <script> & \"q\"\n\n"
                                              "[x\"><b](y\" onclick=\"z)\n\n"
                                              "![\"><img](p\".png)\n"),
                                    "en\"");
    EXPECT_TRUE(has(html, "<html lang=\"en&quot;\">"));
    EXPECT_TRUE(has(html, "<p>a &lt;script&gt; &amp; &quot;q&quot;</p>"));
    // The quote in the target has to become an entity: left raw, it would close href and turn
    // onclick into an attribute of its own.
    EXPECT_TRUE(has(html, "<a href=\"y&quot; onclick=&quot;z\">x&quot;&gt;&lt;b</a>"));
    EXPECT_TRUE(has(html, "<img src=\"p&quot;.png\" alt=\"&quot;&gt;&lt;img\">"));
    EXPECT_FALSE(has(html, "<script>"));
}

TEST(Html, APageWithoutHeadingsHasNoContents) {
    const std::string html = toHtml(parsePage("just text\n"), "en");
    // With no heading to list, the whole nav element is left out, not printed with an empty list.
    EXPECT_FALSE(has(html, "<nav>"));
    EXPECT_TRUE(has(html, "<p>just text</p>\n</body>\n</html>\n"));
}

} // namespace
} // namespace lx40::manual
