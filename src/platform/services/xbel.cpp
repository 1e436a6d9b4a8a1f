/*
 * Turns XBEL bytes into plain bookmark records with a verdict, and such records back into XBEL
 * bytes. Reading is one forward pass: Reader goes from the root through folders into bookmarks and
 * their metadata, gathering records and lowering the verdict to kForeign for content that is not
 * the viewer's. An XML error ends the loops early, and the last step then sets kDamaged while the
 * records gathered so far stay. Writing leaves out empty optional parts and characters XML cannot
 * hold, so that the result can be read again.
 */
#include "platform/services/xbel.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr QLatin1StringView kOwner("tomelens");
// The colon is part of the prefix, so a longer scheme that begins with the same letters does not
// match.
constexpr QLatin1StringView kAddressScheme("tomelens:");

std::string Utf8(QStringView text) { return text.toString().toStdString(); }

// Characters XML 1.0 can hold: tab, line feed, carriage return and from the
// space on, but for the surrogates' halves alone and U+FFFE, U+FFFF.
QString XmlText(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character above U+FFFF is two units in a QString: U+1F600 is D83D DE00. Both halves
        // are copied together and the index steps over the second, which would otherwise be
        // dropped as a lone half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            continue;
        } else if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') {
            out += c;
        }
    }
    return out;
}

class Reader {
public:
    // The byte array borrows the caller's memory without copying it, so the bytes must outlive the
    // reader.
    explicit Reader(std::string_view bytes)
        : xml_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))) {}

    XbelDocument Read() {
        // This return and the next go round Finish, so an XML error before the first element gives
        // kNotXbel, not kDamaged.
        if (!xml_.readNextStartElement()) {
            // No element at all: no XML, or nothing but a prologue and comments.
            doc_.verdict = XbelVerdict::kNotXbel;
            doc_.problem = xml_.hasError() ? Problem() : "the file holds no XML element";
            return doc_;
        }
        if (xml_.name() != u"xbel") {
            doc_.problem = "the file's element is <" + Utf8(xml_.name()) + ">, not <xbel>";
            doc_.verdict = XbelVerdict::kNotXbel;
            return doc_;
        }
        for (const QXmlStreamAttribute& a : xml_.attributes())
            if (a.name() != u"version" || a.value() != u"1.0") Foreign();
        ReadFolder(0);
        // Nothing may follow the document's element but comments and blanks.
        while (!xml_.atEnd()) xml_.readNext();
        return Finish(doc_.verdict);
    }

private:
    // The inside of <xbel> or of a <folder>; `depth` counts the folders.
    void ReadFolder(int depth) {
        // False at the end tag of the element being read, or on an error. Each branch must use up
        // its child to the child's end tag, or the loop would go on at the wrong level.
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == u"bookmark") {
                ReadBookmark();
            } else if (name == u"folder" && depth < 64) {
                // Depths 0 to 63 come here, so 64 nested folders are read and a 65th is skipped
                // with all it holds. This bounds the recursion.
                Foreign();
                ReadFolder(depth + 1);
            } else {
                // A title of the whole file, separators, aliases, info:
                // nothing the viewer writes.
                Foreign();
                xml_.skipCurrentElement();
            }
        }
    }

    void ReadBookmark() {
        XbelBookmark b;
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            if (a.name() == u"href")
                b.href = Utf8(a.value());
            else if (a.name() == u"id")
                b.id = Utf8(a.value());
            else
                Foreign();
        }
        bool titled = false;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"title" && !titled) {
                b.title = Utf8(xml_.readElementText(QXmlStreamReader::SkipChildElements));
                // A title cut short by an error does not count, and the test after the loop then
                // drops the bookmark. Damage after a whole title, say inside its info, still keeps
                // it.
                titled = !xml_.hasError();
            } else if (xml_.name() == u"info") {
                ReadInfo(&b);
            } else {
                Foreign();
                xml_.skipCurrentElement();
            }
        }
        // Broken off inside: kept when its address and name were read whole.
        if (xml_.hasError() && !titled) return;
        // A bookmark without an href has an empty one here, fails the comparison and is left out
        // as well.
        if (b.href.compare(0, static_cast<std::size_t>(kAddressScheme.size()), kAddressScheme.data()) != 0) {
            Foreign();  // a bookmark of another program: not the viewer's to show
            return;
        }
        doc_.bookmarks.push_back(std::move(b));
    }

    void ReadInfo(XbelBookmark* b) {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"metadata" || xml_.attributes().value(QStringLiteral("owner")) != kOwner) {
                Foreign();
                xml_.skipCurrentElement();
                continue;
            }
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"guide") {
                    b->guideTitle = Utf8(xml_.readElementText(QXmlStreamReader::SkipChildElements));
                } else {
                    Foreign();
                    xml_.skipCurrentElement();
                }
            }
        }
    }

    // Goes one way: nothing turns kForeign back into kOurs, so a single find marks the whole file.
    void Foreign() {
        if (doc_.verdict == XbelVerdict::kOurs) doc_.verdict = XbelVerdict::kForeign;
    }

    std::string Problem() const {
        return Utf8(xml_.errorString()) + " (line " + std::to_string(xml_.lineNumber()) + ")";
    }

    XbelDocument Finish(XbelVerdict verdict) {
        doc_.verdict = verdict;
        // An error outranks the verdict so far, kForeign included.
        if (xml_.hasError()) {
            doc_.verdict = XbelVerdict::kDamaged;
            doc_.problem = Problem();
        }
        return doc_;
    }

    QXmlStreamReader xml_;
    XbelDocument doc_;
};

}  // namespace

XbelDocument ReadXbel(std::string_view bytes) {
    // An empty file is an empty list of the viewer's, as a new one would be.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return XbelDocument{};
    return Reader(bytes).Read();
}

std::string WriteXbel(const std::vector<XbelBookmark>& bookmarks) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("xbel"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    for (const XbelBookmark& b : bookmarks) {
        xml.writeStartElement(QStringLiteral("bookmark"));
        xml.writeAttribute(QStringLiteral("href"), XmlText(b.href));
        // An empty id is left out and reads back as the empty string; the guide's title below is
        // treated the same way.
        if (!b.id.empty()) xml.writeAttribute(QStringLiteral("id"), XmlText(b.id));
        xml.writeTextElement(QStringLiteral("title"), XmlText(b.title));
        if (!b.guideTitle.empty()) {
            xml.writeStartElement(QStringLiteral("info"));
            xml.writeStartElement(QStringLiteral("metadata"));
            xml.writeAttribute(QStringLiteral("owner"), QString(kOwner));
            xml.writeTextElement(QStringLiteral("guide"), XmlText(b.guideTitle));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.toStdString();
}
