#!/usr/bin/python3
"""Prints what an OpenDocument text (as LibreOffice writes it) holds, as JSON:

{"page": {"width": "11in", "height": "8.5in", "orientation": "landscape"},
 "headings": [text, ...],
 "tables": [[[{"text": ..., "bold": true/false, "align": "start"/"end"/...}, ...], ...], ...]}

A cell's paragraphs are joined by a line feed, as are its line breaks; tabs are tabs and counted
spaces are spaces. A cell is bold when its paragraph's or every one of its spans' style is.
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def styles_of(root):
    """Automatic styles by name: (bold, text-align)."""
    found = {}
    for style in root.iter(q("style:style")):
        text = style.find(q("style:text-properties"))
        paragraph = style.find(q("style:paragraph-properties"))
        bold = text is not None and text.get(q("fo:font-weight")) == "bold"
        align = paragraph.get(q("fo:text-align")) if paragraph is not None else None
        found[style.get(q("style:name"))] = (bold, align)
    return found


def text_of(element):
    """The text of a paragraph or span, its spacing elements as characters."""
    parts = [element.text or ""]
    for child in element:
        if child.tag == q("text:s"):
            parts.append(" " * int(child.get(q("text:c"), "1")))
        elif child.tag == q("text:tab"):
            parts.append("\t")
        elif child.tag == q("text:line-break"):
            parts.append("\n")
        else:
            parts.append(text_of(child))
        parts.append(child.tail or "")
    return "".join(parts)


def bold_of(paragraph, styles):
    if styles.get(paragraph.get(q("text:style-name")), (False, None))[0]:
        return True
    spans = [span for span in paragraph.iter(q("text:span")) if text_of(span).strip()]
    return bool(spans) and all(styles.get(span.get(q("text:style-name")), (False, None))[0] for span in spans)


def cell_of(cell, styles):
    paragraphs = cell.findall(q("text:p"))
    texts = [text_of(paragraph) for paragraph in paragraphs]
    bold = bool(paragraphs) and all(bold_of(paragraph, styles) for paragraph in paragraphs if text_of(paragraph))
    align = styles.get(paragraphs[0].get(q("text:style-name")), (False, None))[1] if paragraphs else None
    return {"text": "\n".join(texts), "bold": bold and any(texts), "align": align or "start"}


def page_of(styles_root):
    master = styles_root.find(".//" + q("style:master-page"))
    layout_name = master.get(q("style:page-layout-name"))
    for layout in styles_root.iter(q("style:page-layout")):
        if layout.get(q("style:name")) == layout_name:
            properties = layout.find(q("style:page-layout-properties"))
            return {"width": properties.get(q("fo:page-width")), "height": properties.get(q("fo:page-height")),
                    "orientation": properties.get(q("style:print-orientation"), "portrait")}
    return {}


def main(path):
    with zipfile.ZipFile(path) as document:
        content = ET.fromstring(document.read("content.xml"))
        styles_root = ET.fromstring(document.read("styles.xml"))
    styles = styles_of(content)
    body = content.find(q("office:body")).find(q("office:text"))
    headings = [text_of(heading) for heading in body.iter(q("text:h"))]
    tables = [[[cell_of(cell, styles) for cell in row.findall(q("table:table-cell"))]
               for row in table.iter(q("table:table-row"))]
              for table in body.iter(q("table:table"))]
    print(json.dumps({"page": page_of(styles_root), "headings": headings, "tables": tables}))


if __name__ == "__main__":
    main(sys.argv[1])
