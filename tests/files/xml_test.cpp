/*
 * Tests the XML reader from document text to a tree of CXmlNode objects, along with the number,
 * vector and color readers that work on its attributes. Most tests go through parsed, or through
 * errorOf when the exception message is the result of interest. The accepted language is narrower
 * than standard XML: entities stay unexpanded, values need double quotes and a document type is
 * refused. The last tests load files, directly by name or through a resource pack, under a scratch
 * root directory.
 */
#include "files/xml.h"

#include <string>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "files/resource_pack.h"
#include "scratch_dir.h"

namespace {

using Xml::CXmlException;
using Xml::CXmlNode;

// Hands over the exact length, so a zero byte inside the text does not end the document early.
CXmlNode parsed(const std::string& text) {
    CXmlNode node;
    node.parseDocument(text.data(), text.size());
    return node;
}

// Success gives a marker text and not an empty string, so a test can expect it like a message.
std::string errorOf(const std::string& text) {
    try {
        parsed(text);
    } catch (const CXmlException& e) {
        return e.message();
    }
    return "(no error)";
}

// Reading stops at the end tag of the root, so even a stray "<" behind it does no harm. The white
// space between the pages leaves no text on the root.
TEST(XmlParseTest, ElementsAttributesAndChildren) {
    const CXmlNode root = parsed(
        "<book title=\"Help\" pages=\"3\">\n"
        "  <page n=\"1\">First</page>\n"
        "  <page n=\"2\"/><image file=\"mui/a.png\"/>\n"
        "</book>\n"
        "trailing bytes after the root are ignored <");
    EXPECT_EQ(root.name(), "book");
    EXPECT_EQ(root.text(), "");
    EXPECT_EQ(root.getString("title", ""), "Help");
    EXPECT_EQ(root.getInt("pages", 0), 3);
    ASSERT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.children()[0]->text(), "First");
    EXPECT_EQ(root.children()[1]->getString("n", ""), "2");
    EXPECT_EQ(root.children()[2]->name(), "image");
    // child() returns the first child with that name as a plain pointer into the tree. The parent
    // keeps ownership, so the pointer must not outlive the root.
    EXPECT_EQ(root.child("page"), root.children()[0].get());
    EXPECT_EQ(root.child("image")->getString("file", ""), "mui/a.png");
    EXPECT_EQ(root.child("nothing"), nullptr);
}

// Comments and instructions may come in any order before the root, and the three-byte UTF-8 mark
// at the start is skipped.
TEST(XmlParseTest, CommentsAndProcessingInstructionsBeforeTheRoot) {
    for (const char* text : {"<!-- c --><?xml version=\"1.0\"?>\n<root a=\"1\"/>",
                             "<?xml version=\"1.0\"?><!-- one --><!-- two -->\n\n<root a=\"1\"/>",
                             "\xEF\xBB\xBF<?xml version=\"1.0\"?><root a=\"1\"/>"}) {
        const CXmlNode root = parsed(text);
        EXPECT_EQ(root.name(), "root") << text;
        EXPECT_EQ(root.getString("a", ""), "1") << text;
    }
}

TEST(XmlParseTest, TextContent) {
    struct Case {
        std::string document;
        std::string text;
    };
    // Text around children is joined on the parent while a child keeps its own: "one", "two" and "
    // three" give "onetwo three", and "in c" stays with c. A run of nothing but white space is
    // dropped, but spaces beside real text are kept. Entities come through as written, so a caller
    // sees "&amp;" and not the character.
    const Case cases[] = {
        {"<a/>", ""},
        {"<a></a>", ""},
        {"<a>   \n\t </a>", ""},
        {"<a> x </a>", " x "},
        {"<a>one<b/>two<c>in c</c> three</a>", "onetwo three"},
        {"<a>line 1\n  line 2</a>", "line 1\n  line 2"},
        {"<a>Tom &amp; Jerry &#65;</a>", "Tom &amp; Jerry &#65;"},
        {"<a>caf\xC3\xA9</a>", "caf\xC3\xA9"},
        {"<a>x<!-- note --><b/>y</a>", "xy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.document).text(), c.text) << c.document;
    }
    EXPECT_TRUE(parsed("<a/>").children().empty());
}

TEST(XmlParseTest, AttributeValuesAreKeptLiterally) {
    const CXmlNode node = parsed("<a  k = \"x\ny &lt; z\"  r=\"1\" r=\"2\" empty=\"\"></a>");
    // Line breaks and entities inside the quotes are kept, and spaces around the equals sign are
    // allowed.
    EXPECT_EQ(node.getString("k", ""), "x\ny &lt; z");
    // A repeated attribute does not raise an error. The later value replaces the earlier one,
    // which leaves three attributes in all.
    EXPECT_EQ(node.getString("r", ""), "2");
    // An attribute that is present but empty gives its empty value. The default is for absent
    // ones.
    EXPECT_EQ(node.getString("empty", "dflt"), "");
    EXPECT_EQ(node.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(node.attributes().size(), 3u);
}

TEST(XmlParseTest, SiblingsWithoutWhiteSpaceBetweenThem) {
    const CXmlNode root = parsed("<r><a/><b></b><c x=\"1\"/></r>");
    ASSERT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.children()[0]->name(), "a");
    EXPECT_EQ(root.children()[1]->name(), "b");
    EXPECT_EQ(root.children()[2]->name(), "c");
}

// A lone "<" counts as an empty document, while "<a" is an unexpected end of file. Callers must
// therefore check the name, since an empty document raises nothing.
TEST(XmlParseTest, EmptyDocumentsGiveAnEmptyNode) {
    for (const std::string text : {"", "  \n", "<!-- only a comment -->", "<"}) {
        const CXmlNode node = parsed(text);
        EXPECT_EQ(node.name(), "") << text;
        EXPECT_TRUE(node.children().empty()) << text;
    }
}

// One node can be reused for several documents: attributes, text and children of the first must
// not leak into the second.
TEST(XmlParseTest, ParsingAgainReplacesEverything) {
    CXmlNode node = parsed("<a x=\"1\">text<b/></a>");
    const std::string second = "<c/>";
    node.parseDocument(second.data(), second.size());
    EXPECT_EQ(node.name(), "c");
    EXPECT_EQ(node.text(), "");
    EXPECT_TRUE(node.attributes().empty());
    EXPECT_TRUE(node.children().empty());
}

TEST(XmlNumberTest, IntAndFloatAttributes) {
    const CXmlNode node = parsed(
        "<n digits=\"12px\" letters=\"px\" spaced=\" 2.5\" neg=\"-3\" plus=\"+4\" blank=\"\" half=\".5\"/>");
    EXPECT_EQ(node.getInt("digits", -1), 12);
    EXPECT_EQ(node.getInt("letters", -1), -1);
    EXPECT_EQ(node.getInt("neg", -1), -3);
    EXPECT_EQ(node.getInt("plus", -1), 4);
    EXPECT_EQ(node.getInt("blank", -1), -1);
    EXPECT_EQ(node.getInt("missing", -1), -1);
    EXPECT_EQ(node.getInt("spaced", -1), 2);
    EXPECT_FLOAT_EQ(node.getFloat("spaced", -1.0f), 2.5f);
    EXPECT_FLOAT_EQ(node.getFloat("half", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(node.getFloat("letters", -1.0f), -1.0f);
    EXPECT_FLOAT_EQ(node.getFloat("digits", -1.0f), 12.0f);
}

TEST(XmlVectorTest, ReadVectorAndReadColor) {
    const CXmlNode root = parsed(
        "<s><pos x=\"10\" y=\"-2.5\"/><col r=\"1\" g=\"0.5\" b=\"0.25\"/><full r=\"1\" a=\"0.75\"/></s>");
    const Vec4 pos = Xml::readVector(root.child("pos"));
    EXPECT_FLOAT_EQ(pos.x, 10.0f);
    EXPECT_FLOAT_EQ(pos.y, -2.5f);
    EXPECT_FLOAT_EQ(pos.z, 0.0f);
    EXPECT_FLOAT_EQ(pos.w, 1.0f);
    // child() gives null for an absent element, and that can be passed straight on. The result is
    // 0, 0, 0 with w at 1, the same values that fill in for missing attributes.
    const Vec4 none = Xml::readVector(root.child("absent"));
    EXPECT_FLOAT_EQ(none.x + none.y + none.z, 0.0f);
    EXPECT_FLOAT_EQ(none.w, 1.0f);

    const Color col = Xml::readColor(root.child("col"));
    EXPECT_FLOAT_EQ(col.r, 1.0f);
    EXPECT_FLOAT_EQ(col.g, 0.5f);
    EXPECT_FLOAT_EQ(col.b, 0.25f);
    EXPECT_FLOAT_EQ(col.a, 0.0f);  // alpha defaults to 0 like the others
    EXPECT_FLOAT_EQ(Xml::readColor(root.child("full")).a, 0.75f);
    const Color missing = Xml::readColor(nullptr);
    EXPECT_FLOAT_EQ(missing.r + missing.g + missing.b, 0.0f);
    // Alpha depends on which part is missing: a null node gives an opaque 1, whereas a node
    // without the attribute gives 0.
    EXPECT_FLOAT_EQ(missing.a, 1.0f);
}

struct ErrorCase {
    std::string document;
    std::string message;
};

TEST(XmlErrorTest, EveryMalformedShapeRaisesItsMessage) {
    // The message for an unclosed comment also covers an unclosed processing instruction. Tag
    // names are compared with case, so "a" is not closed by "A". The last two cases show that text
    // straight after a comment or an instruction inside an element is an error, although a comment
    // followed by a child element is accepted.
    const ErrorCase cases[] = {
        {"<a", "Unexpected end of file"},
        {"<a b", "Unexpected end of file"},
        {"<a b=", "Unexpected end of file"},
        {"<a b=\"1></a>", "Unexpected end of file"},
        {"<a>text", "Unexpected end of file"},
        {"<a><b/>", "Unexpected end of file"},
        {"<a><b></b>", "Unexpected end of file"},
        {"<a></a", "Unexpected end of file"},
        {"<a><", "Unexpected end of file"},
        {"<!-- never closed", "Ends of comment not found"},
        {"<!-- almost -", "Ends of comment not found"},
        {"<!-- almost --", "Ends of comment not found"},
        {"<?xml never closed", "Ends of comment not found"},
        {"<?xml almost ?", "Ends of comment not found"},
        {"<a><!-- inside -", "Ends of comment not found"},
        {"hello <a/>", "Expected <"},
        {"<!-- c --> x <a/>", "Expected <"},
        {"<a b c=\"1\"/>", "Expected ="},
        {"<a b/>", "Expected ="},
        {"<a b=1/>", "Expected \""},
        {"<a b='1'/>", "Expected \""},
        {"<a b=\"1\" !>", "Unexpected char"},
        {"<a/ >", "Unexpected char"},
        {"<!DOCTYPE page><a/>", "Unexpected char"},
        {"<a><b></c></a>", "Open and close tags didn't match"},
        {"<a></A>", "Open and close tags didn't match"},
        {"<a><!-- c --> x</a>", "Unexpected error"},
        {"<a>x<?pi?>y</a>", "Unexpected error"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(errorOf(c.document), c.message) << c.document;
    }
}

// Parsing is not undone on failure. The element c is already attached when its wrong end tag is
// met, so it shows up as the second child. After an exception the node may hold a partial tree and
// should not be used as a document.
TEST(XmlErrorTest, NodeKeepsWhatWasBuiltBeforeTheError) {
    CXmlNode node;
    const std::string text = "<a><b/><c></d></a>";
    EXPECT_THROW(node.parseDocument(text.data(), text.size()), CXmlException);
    EXPECT_EQ(node.name(), "a");
    ASSERT_EQ(node.children().size(), 2u);
    EXPECT_EQ(node.children()[1]->name(), "c");
}

// The nesting limit lies somewhere between these two depths. The small one must keep working, and
// the huge one must end in an ordinary exception and not in a crash.
TEST(XmlErrorTest, NestingDeeperThanAnyDocumentIsRefused) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    EXPECT_EQ(errorOf(nested(200)), "(no error)");
    EXPECT_EQ(errorOf(nested(100000)), "Unexpected error");
}

// Every prefix of a document, and a few mangled copies, either parse or raise
// CXmlException; nothing else escapes and nothing is read out of bounds.
TEST(XmlErrorTest, TruncatedAndGarbledDocumentsOnlyRaiseXmlErrors) {
    const std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- help -->\n"
        "<book a=\"1\"><page title=\"Rules\">Line up <b>three</b> balls.<img f=\"x.png\"/></page></book>";
    // The bound includes the full length, so the undamaged document is parsed last.
    for (size_t length = 0; length <= document.size(); ++length) {
        try {
            // There is nothing to compare here. An exception of another type would leave the loop
            // and fail the test.
            parsed(document.substr(0, length));
        } catch (const CXmlException&) {
        }
    }
    for (size_t i = 0; i < document.size(); ++i) {
        for (char replacement : {'<', '>', '"', '/', '-', '?', '=', '\0'}) {
            // Takes a fresh copy for a replacement, so one byte is wrong at a time.
            std::string mangled = document;
            mangled[i] = replacement;
            try {
                parsed(mangled);
            } catch (const CXmlException&) {
            }
        }
    }
}

// Makes names given to parse and loadXml resolve inside a scratch folder, and clears the shared
// root afterwards.
class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratchDir();
        Paths::setRootDirectory(dir.string());
    }
    void TearDown() override { Paths::setRootDirectory(""); }
    std::filesystem::path dir;
};

// A length of zero makes parse take its first argument as a file name and not as document text.
TEST_F(XmlFileTest, ParseWithLengthZeroReadsTheNamedFile) {
    writeBytes(dir / "mui" / "help.xml", "<help><page/></help>");
    CXmlNode node;
    node.parse("mui/help.xml", 0);
    EXPECT_EQ(node.name(), "help");
    EXPECT_EQ(node.children().size(), 1u);

    try {
        node.parse("mui/none.xml", 0);
        // Reached when parse returns normally, so a missing exception cannot pass unnoticed.
        FAIL() << "no exception";
    } catch (const CXmlException& e) {
        EXPECT_EQ(e.message(), "Can't open file");
    }
    EXPECT_THROW(node.parse(nullptr, 0), CXmlException);
}

TEST_F(XmlFileTest, LoadXmlReadsThroughThePack) {
    writeBytes(dir / "dat" / "hints" / "hints.xml", "<hints><hint x=\"3\"/></hints>");
    writeBytes(dir / "empty.xml", "");
    CResourcePack pack;
    CXmlNode node;
    // The pack has no archive open, so this reads the loose file under its lower-case name.
    Xml::loadXml(pack, "DAT/hints/hints.xml", node);
    EXPECT_EQ(node.child("hint")->getInt("x", 0), 3);

    // An empty file is an empty document, never a path to read.
    Xml::loadXml(pack, "empty.xml", node);
    // The node still held the hints from the load before, so an empty name also shows that it was
    // reset.
    EXPECT_EQ(node.name(), "");
    EXPECT_TRUE(node.children().empty());

    try {
        Xml::loadXml(pack, "dat/missing.xml", node);
        FAIL() << "no exception";
    } catch (const CXmlException& e) {
        EXPECT_EQ(e.message(), "Can't open file");
    }
}

}  // namespace
