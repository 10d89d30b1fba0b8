/*
 * Feeds small XML texts to a SAXParser and compares what it reports with what was expected. A
 * Recorder delegate turns each callback into one string, so order, nesting and text are checked
 * with a single list comparison. The failing inputs check the return value and, for buffers, the
 * error text as well.
 */
#include "engine/SAXParser.h"

#include <gtest/gtest.h>

namespace {

struct Recorder : eng::SAXDelegate {
    std::vector<std::string> events;
    void startElement(std::string_view name, const Attributes& attributes) override {
        // The closing bracket is left off, so a start event reads "<a x=1 y=two" and an end event
        // "</a".
        std::string event = "<" + std::string(name);
        for (auto& [key, value] : attributes) event += " " + std::string(key) + "=" + std::string(value);
        events.push_back(event);
    }
    void endElement(std::string_view name) override { events.push_back("</" + std::string(name)); }
    void textHandler(std::string_view text) override { events.push_back("'" + std::string(text) + "'"); }
};

TEST(SAXParser, DeliversElementsAttributesAndText) {
    Recorder recorder;
    eng::SAXParser parser(&recorder);
    ASSERT_TRUE(parser.parseBuffer("<a x=\"1\" y=\"two\"><b>text &amp; more</b></a>"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"<a x=1 y=two", "<b", "'text & more'", "</b", "</a"}));
}

TEST(SAXParser, TextSplitAcrossExpatChunksArrivesWhole) {
    // Entities and line ends make expat deliver the run in several pieces.
    Recorder recorder;
    eng::SAXParser parser(&recorder);
    std::string body(5000, 'x');
    // XML turns \r\n into a single \n, and the reference &#x5468; becomes three UTF-8 bytes. Three
    // events in total mean the text came as one call between the two tags.
    ASSERT_TRUE(parser.parseBuffer("<a>one&lt;two\r\nthree" + body + "&#x5468;</a>"));
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[1], "'one<two\nthree" + body + "\xE5\x91\xA8'");
}

TEST(SAXParser, MalformedXmlIsAFailureWithALine) {
    // In order: crossed tags, a tag cut short, empty input, an unquoted attribute value and a
    // second root element.
    const char* bad[] = {"<a><b></a>", "<a", "", "<a x=1/>", "<a></a><b/>"};
    for (const char* xml : bad) {
        Recorder recorder;
        eng::SAXParser parser(&recorder);
        EXPECT_FALSE(parser.parseBuffer(xml)) << xml;
        EXPECT_FALSE(parser.errorText().empty()) << xml;
    }
}

TEST(SAXParser, EntityDeclarationsAreRefused) {
    Recorder recorder;
    eng::SAXParser parser(&recorder);
    // Entity f would expand to three times the ten characters of e. The declaration itself is
    // enough for the refusal, whatever the size.
    EXPECT_FALSE(parser.parseBuffer("<!DOCTYPE a [<!ENTITY e \"eeeeeeeeee\"><!ENTITY f \"&e;&e;&e;\">]><a>&f;</a>"));
    EXPECT_EQ(parser.errorText(), "entity declarations are not allowed");
}

TEST(SAXParser, MissingFileFails) {
    Recorder recorder;
    eng::SAXParser parser(&recorder);
    EXPECT_FALSE(parser.parseFile("/nonexistent/file.xml"));
}

}  // namespace
